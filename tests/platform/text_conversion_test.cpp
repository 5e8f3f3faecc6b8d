#include "platform/text_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace Dravlin::Platform {
namespace {

TEST(WideToUtf8, ConvertsEveryPlaneAndReplacesLoneSurrogates)
{
    struct Case
    {
        std::u16string wide;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"/tmp/plain", "/tmp/plain"},
        {u"\u00fc\u20ac", "\xc3\xbc\xe2\x82\xac"},
        {u"\U0001F3B9 keys", "\xf0\x9f\x8e\xb9 keys"},                             // a surrogate pair
        {std::u16string{0xD83C}, "\xef\xbf\xbd"},                                  // a high surrogate alone
        {std::u16string{0xDFB9, u'a'}, std::string("\xef\xbf\xbd") + "a"},         // a low surrogate alone
        {std::u16string{0xD83C, 0xD83C, 0xDFB9}, "\xef\xbf\xbd\xf0\x9f\x8e\xb9"},  // a high one before a pair
        {std::u16string{u'a', 0, u'b'}, std::string("a\0b", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wideToUtf8(c.wide), c.utf8);
}

}  // namespace
}  // namespace Dravlin::Platform
