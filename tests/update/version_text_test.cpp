#include "update/version_text.h"

#include "tonquil_version.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Dravlin {
namespace {

TEST(ParseVersion, ReadsFourDecimalComponents)
{
    struct Case
    {
        std::string text;
        Version version;
    };
    const Case cases[] = {
        {"1.0.1.1", {1, 0, 1, 1}},
        {"0.0.0.0", {0, 0, 0, 0}},
        {"01.002.3.4", {1, 2, 3, 4}},
        {"007.0.10.0", {7, 0, 10, 0}},
        {"2147483647.2147483647.2147483647.2147483647", {2147483647, 2147483647, 2147483647, 2147483647}},
        {"0002147483647.1.2.3", {2147483647, 1, 2, 3}},
        {std::string(57, '0') + "1.0.0.0", {1, 0, 0, 0}},  // 64 characters: the longest text read
    };
    for (const Case& c : cases)
    {
        Version version{9, 9, 9, 9};
        EXPECT_TRUE(parseVersion(c.text, version)) << c.text;
        EXPECT_EQ(version, c.version) << c.text;
    }
}

TEST(ParseVersion, RejectsEverythingElse)
{
    const std::string rejected[] = {
        "",
        "1",
        "1.0.2",
        "1.0.2.0.5",
        "1..0.2",
        ".1.0.2",
        "1.0.2.",
        "1.0.2.0.",
        " 1.0.2.0",
        "1.0.2.0 ",
        "1.0.2.0\t",
        "1.0.2.0\n",
        "1.0.2.0\r",
        "v1.0.2.0",
        "1.0.2.0a",
        "+1.0.2.0",
        "-1.0.2.0",
        "1.-0.2.0",
        "1,0,2,0",
        "1.0.2.0\n1.0.3.0",
        "1. 0.2.0",
        "\xEF\xBB\xBF"
        "1.0.2.0",         // byte-order mark
        "\xD9\xA1.0.2.0",  // a digit outside 0-9 (Arabic-Indic one)
        std::string("1.0.2.0\0", 8),
        std::string("1.0\0.2.0", 8),
        "1.0.1.2147483648",
        "2147483648.0.0.0",
        "99999999999999999999.0.0.0",
        "1.0.1.4294967297",                // would wrap to 1 in 32 bits
        std::string(58, '0') + "1.0.0.0",  // 65 characters
    };
    for (const std::string& text : rejected)
    {
        Version version;
        EXPECT_FALSE(parseVersion(text, version)) << '"' << text << '"';
    }
}

TEST(ParseVersion, ZeroesTheComponentsOfANonVersion)
{
    Version version{5, 6, 7, 8};
    EXPECT_FALSE(parseVersion("not a version", version));
    EXPECT_EQ(version, (Version{0, 0, 0, 0}));
}

TEST(ParseVersion, HugeTextsAreRejectedWithoutExhaustingTheStack)
{
    // Shaped like a version, but long enough to overflow the stack of a recursive matcher.
    const std::string digits(1 << 20, '1');
    Version version;
    EXPECT_FALSE(parseVersion(digits, version));
    EXPECT_FALSE(parseVersion(digits + ".0.0.0", version));
    EXPECT_FALSE(parseVersion(std::string(1 << 20, '0') + "1.0.0.0", version));
}

TEST(ParseVersion, ConcurrentFirstUsesAgree)
{
    std::vector<std::thread> threads;
    std::vector<int> good(8, 0);
    for (size_t i = 0; i < good.size(); ++i)
        threads.emplace_back([&, i] {
            Version version;
            for (int round = 0; round < 200; ++round)
                good[i] += parseVersion("1.2.3." + std::to_string(round), version) && version[3] == round;
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int count : good)
        EXPECT_EQ(count, 200);
}

TEST(CompareVersions, FirstDifferingComponentDecidesAsANumber)
{
    struct Case
    {
        Version a, b;
        int result;
    };
    const Case cases[] = {
        {{1, 0, 1, 1}, {1, 0, 1, 1}, 0},           {{1, 0, 2, 0}, {1, 0, 1, 1}, 1},
        {{1, 0, 1, 0}, {1, 0, 1, 1}, -1},          {{0, 9, 9, 9}, {1, 0, 1, 1}, -1},
        {{2, 0, 0, 0}, {1, 9, 9, 9}, 1},           {{1, 0, 10, 0}, {1, 0, 9, 0}, 1},
        {{1, 0, 1, 2}, {1, 0, 1, 1}, 1},           {{1, 2, 3, 4}, {1, 0, 1, 1}, 1},
        {{0, 0, 0, 0}, {2147483647, 0, 0, 0}, -1}, {{1, 0, 0, 2147483647}, {1, 0, 1, 0}, -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(compareVersions(c.a, c.b), c.result);
        EXPECT_EQ(compareVersions(c.b, c.a), -c.result);
    }
}

TEST(TrimTrailingNewlines, RemovesOnlyTrailingCarriageReturnsAndLineFeeds)
{
    struct Case
    {
        std::string text, trimmed;
    };
    const Case cases[] = {
        {"1.0.2.0\r\n", "1.0.2.0"},
        {"1.0.2.0\n\r\n\r\r", "1.0.2.0"},
        {"1.0.2.0", "1.0.2.0"},
        {"", ""},
        {"\r\n\n", ""},
        {"1.0.2.0 \r\n", "1.0.2.0 "},
        {"1.0.2.0\t\n", "1.0.2.0\t"},
        {"\r\n1.0.2.0", "\r\n1.0.2.0"},
        {"1.0.2.0\r\n1.0.3.0\n", "1.0.2.0\r\n1.0.3.0"},
        {std::string("1.0.2.0\0\n", 9), std::string("1.0.2.0\0", 8)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trimTrailingNewlines(c.text), c.trimmed);
}

// The product's own version is one that the update check reads, as the numbers the build gives.
TEST(ProductVersion, TextReadsAsItsFourNumbers)
{
    Version version{};
    EXPECT_TRUE(parseVersion(kVersionText, version)) << kVersionText;
    EXPECT_EQ(version, (Version{kVersionMajor, kVersionMinor, kVersionPatch, kVersionTweak})) << kVersionText;
}

}  // namespace
}  // namespace Dravlin
