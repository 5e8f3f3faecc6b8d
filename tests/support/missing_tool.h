#pragma once

// Tools and packages that a test needs from the machine (an X server, Ardour, midicsv, mido).
// The test command installs every one of them first, so there (TONQUIL_REQUIRE_TOOLS=1) and on
// CI (CI set) a missing one is a broken machine and fails the test; run by hand elsewhere, the
// test is skipped.

#include <string>

namespace Dravlin::Testing {

bool missingToolsFail();

// The program's full path from PATH, or empty when no directory there holds it.
std::string findOnPath(const std::string& program);

}  // namespace Dravlin::Testing

// Ends the test: a failure naming what is missing where tools are required, else a skip. For
// test bodies and fixtures' SetUp, which include GoogleTest themselves.
#define TONQUIL_MISSING_TOOL(what)                                                                           \
    do                                                                                                       \
    {                                                                                                        \
        if (::Dravlin::Testing::missingToolsFail())                                                          \
            GTEST_FAIL() << "missing: " << what << " (tools/install-packages.sh installs it)";               \
        else                                                                                                 \
            GTEST_SKIP() << "missing: " << what;                                                             \
    } while (false)
