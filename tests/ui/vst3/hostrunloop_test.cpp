// The host's Linux run loop behind the toolkit's: what reaches the host, what comes back,
// and that a handler the host still holds after unregistering calls nothing.

#include "ui/vst3/hostrunloop.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace Steinberg;

namespace Ui {
namespace {

// A host's run loop that keeps a reference on each handler, for ever if told to.
class FakeHostLoop : public Linux::IRunLoop
{
public:
    ~FakeHostLoop()
    {
        for (auto* handler : kept)
            handler->release();
    }
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (refuse)
            return kResultFalse;
        handler->addRef();
        events[handler] = fd;
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        if (!events.erase(handler))
            return kInvalidArgument;
        keepOrRelease(handler);
        return kResultTrue;
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
    {
        if (refuse)
            return kResultFalse;
        handler->addRef();
        timers[handler] = ms;
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
    {
        if (!timers.erase(handler))
            return kInvalidArgument;
        keepOrRelease(handler);
        return kResultTrue;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override { return --references; }

    void keepOrRelease(FUnknown* handler)
    {
        if (keepAfterUnregister)
            kept.push_back(handler);
        else
            handler->release();
    }

    std::map<Linux::IEventHandler*, int> events;
    std::map<Linux::ITimerHandler*, uint64> timers;
    std::vector<FUnknown*> kept;
    bool refuse = false;
    bool keepAfterUnregister = false;
    uint32 references = 1;
};

struct Counter : IRunLoop::EventHandler, IRunLoop::TimerHandler
{
    void onEvent() override { ++events; }
    void onTimer() override { ++timers; }
    int events = 0;
    int timers = 0;
};

// A plug frame that answers the run loop, or not.
class FakePlugFrame : public IPlugFrame
{
public:
    explicit FakePlugFrame(Linux::IRunLoop* loop)
    : loop(loop)
    {
    }
    tresult PLUGIN_API resizeView(IPlugView*, ViewRect*) override { return kResultFalse; }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (loop && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
        {
            loop->addRef();
            *obj = loop;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    Linux::IRunLoop* loop;
};

TEST(HostRunLoop, HandlersReachTheHostAndComeBack)
{
    FakeHostLoop host;
    Counter counter;
    {
        HostRunLoop loop(&host);
        EXPECT_EQ(host.references, 2u) << "held while in use";
        ASSERT_TRUE(loop.registerEventHandler(7, &counter));
        ASSERT_TRUE(loop.registerTimer(16, &counter));
        ASSERT_EQ(host.events.size(), 1u);
        ASSERT_EQ(host.timers.size(), 1u);
        EXPECT_EQ(host.events.begin()->second, 7);
        EXPECT_EQ(host.timers.begin()->second, 16u);
        host.events.begin()->first->onFDIsSet(7);
        host.timers.begin()->first->onTimer();
        host.timers.begin()->first->onTimer();
        EXPECT_EQ(counter.events, 1);
        EXPECT_EQ(counter.timers, 2);

        host.keepAfterUnregister = true;
        EXPECT_TRUE(loop.unregisterEventHandler(&counter));
        EXPECT_FALSE(loop.unregisterEventHandler(&counter));
        EXPECT_TRUE(host.events.empty());
        ASSERT_EQ(host.kept.size(), 1u);
        // The host calls a handler it still holds: nothing happens.
        static_cast<Linux::IEventHandler*>(host.kept[0])->onFDIsSet(7);
        EXPECT_EQ(counter.events, 1);
    }
    EXPECT_TRUE(host.timers.empty()) << "the timer left registered is taken back at the end";
    EXPECT_EQ(host.references, 1u);
}

TEST(HostRunLoop, ARefusingHostOrABadArgumentGivesFalse)
{
    FakeHostLoop host;
    Counter counter;
    HostRunLoop loop(&host);
    EXPECT_FALSE(loop.registerEventHandler(-1, &counter));
    EXPECT_FALSE(loop.registerEventHandler(3, nullptr));
    host.refuse = true;
    EXPECT_FALSE(loop.registerEventHandler(3, &counter));
    EXPECT_FALSE(loop.registerTimer(10, &counter));
    EXPECT_FALSE(loop.unregisterTimer(&counter));
}

TEST(HostRunLoop, FoundOnThePlugFrameElseOnTheHostContext)
{
    FakeHostLoop onFrame, onContext;
    FakePlugFrame withLoop(&onFrame), withoutLoop(nullptr), contextWithLoop(&onContext);
    struct Case
    {
        IPlugFrame* frame;
        FUnknown* context;
        Linux::IRunLoop* found;
    } cases[] = {
        {&withLoop, &contextWithLoop, &onFrame},
        {&withoutLoop, &contextWithLoop, &onContext},
        {nullptr, &contextWithLoop, &onContext},
        {&withoutLoop, nullptr, nullptr},
        {nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        const auto loop = HostRunLoop::find(c.frame, c.context);
        EXPECT_EQ(loop ? loop->host() : nullptr, c.found);
    }
    EXPECT_EQ(onFrame.references, 1u);
    EXPECT_EQ(onContext.references, 1u);
}

}  // namespace
}  // namespace Ui
