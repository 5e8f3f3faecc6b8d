#include "sdk/module_entry.h"

#include <gtest/gtest.h>

extern "C" bool ModuleEntry(void* sharedLibraryHandle);
extern "C" bool ModuleExit();

namespace {

TEST(ModuleEntry, NestsAndRefusesAnExitWithoutEntry)
{
    int token = 0;
    EXPECT_FALSE(ModuleExit());
    EXPECT_EQ(Steinberg::moduleHandle(), nullptr);

    EXPECT_TRUE(ModuleEntry(&token));
    EXPECT_EQ(Steinberg::moduleHandle(), &token);
    EXPECT_TRUE(ModuleEntry(nullptr));  // a nested entry keeps the first handle
    EXPECT_EQ(Steinberg::moduleHandle(), &token);
    EXPECT_TRUE(ModuleExit());
    EXPECT_EQ(Steinberg::moduleHandle(), &token);
    EXPECT_TRUE(ModuleExit());
    EXPECT_EQ(Steinberg::moduleHandle(), nullptr);
    EXPECT_FALSE(ModuleExit());

    // The module can be entered again after its last exit.
    EXPECT_TRUE(ModuleEntry(&token));
    EXPECT_TRUE(ModuleExit());
}

}  // namespace
