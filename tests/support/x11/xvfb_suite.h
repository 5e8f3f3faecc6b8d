#pragma once

// A test suite with an Xvfb of its own, started once for all its tests and named in DISPLAY
// for what the tests open in this process; each test ends as a missing tool when none could be
// started. A fixture that sets up more calls XvfbSuite::SetUp first and stops when IsSkipped()
// or HasFatalFailure().

#include "tests/support/missing_tool.h"
#include "tests/support/x11/xvfb_server.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Dravlin::Testing {

class XvfbSuite : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new XvfbServer();
        if (!server->display().empty())
            ::setenv("DISPLAY", server->display().c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        if (server->display().empty())
            TONQUIL_MISSING_TOOL("an X server (Xvfb): " << server->problem());
    }

    static inline XvfbServer* server = nullptr;
};

}  // namespace Dravlin::Testing
