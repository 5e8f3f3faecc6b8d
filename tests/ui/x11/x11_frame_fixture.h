#pragma once

// A CFrame in an X11 window under an Xvfb of the test's own: the window a child of a
// top-level window of the test, its events and timer on the test's poll loop, input made
// with XTEST.

#include "tests/support/x11/poll_loop.h"
#include "tests/support/x11/ui_run_loop.h"
#include "tests/support/x11/x_test_client.h"
#include "tests/support/x11/xvfb_suite.h"
#include "tests/ui/probe_view.h"
#include "ui/base/ccolor.h"
#include "ui/drawing/cdrawcontext.h"
#include "ui/views/cframe.h"
#include "ui/x11/x11platformframe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Ui::Testing {

using Dravlin::Testing::PollLoop;
using Dravlin::Testing::UiRunLoop;
using Dravlin::Testing::XTestClient;
using Dravlin::Testing::XvfbServer;

class X11FrameTest : public Dravlin::Testing::XvfbSuite
{
protected:
    void SetUp() override
    {
        Dravlin::Testing::XvfbSuite::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        client = std::make_unique<XTestClient>(server->display());
        ASSERT_TRUE(client->ok()) << "no connection with XTEST to " << server->display();
    }
    void TearDown() override
    {
        for (CFrame* frame : frames)
            frame->close();
        frames.clear();
        for (xcb_window_t parent : parents)
            client->destroyWindow(parent);
    }

    // A frame of the size in points at the zoom, open in a new top-level window at (x, y).
    CFrame* openFrame(const CRect& size, double zoom = 1, int16_t x = 0, int16_t y = 0)
    {
        auto* frame = new CFrame(size);
        frame->setZoom(zoom);
        const xcb_window_t parent = client->createWindow(x, y, static_cast<uint16_t>(size.getWidth() * zoom),
                                                         static_cast<uint16_t>(size.getHeight() * zoom));
        parents.push_back(parent);
        PlatformFrameConfig config;
        config.runLoop = &runLoop;
        if (!frame->open(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)),
                         PlatformType::X11EmbedWindowID, config))
        {
            frame->forget();
            return nullptr;
        }
        frames.push_back(frame);
        return frame;
    }
    static X11PlatformFrame& window(CFrame* frame)
    {
        return *static_cast<X11PlatformFrame*>(frame->getPlatformFrame());
    }

    // Runs the loop until the window has drawn everything that waits and the server has it.
    void settle(CFrame* frame)
    {
        loop.runUntil([&] { return !frame->platformHasInvalidRects(); }, std::chrono::seconds(5));
        loop.runFor(std::chrono::milliseconds(40));
        window(frame).sync();
        client->sync();
    }
    // Runs the loop until the probe heard n events.
    bool waitForEvents(const ProbeView* probe, size_t n)
    {
        return loop.runUntil([&] { return probe->events.size() >= n; }, std::chrono::seconds(5));
    }

    // The pixel of the window's picture at (x, y), read back from the server.
    CColor pixelAt(CFrame* frame, int x, int y)
    {
        const uint32_t p = client->pixel(window(frame).window(), x, y);
        return CColor(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                      255);
    }

    std::unique_ptr<XTestClient> client;
    PollLoop loop;
    UiRunLoop runLoop{loop};
    std::vector<CFrame*> frames;
    std::vector<xcb_window_t> parents;
};

}  // namespace Ui::Testing
