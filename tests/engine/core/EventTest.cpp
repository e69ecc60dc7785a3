/*
 * Checks how Event calls its handlers and how a subscription ends: by an explicit disconnect, at
 * the end of a scope, or with the component that listens. Handlers run in the order they were
 * connected. A raise skips handlers removed while it runs and leaves those added meanwhile for the
 * next raise.
 */
#include "engine/core/Event.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <vector>

using namespace Velmora;

namespace {

// A moved watcher would leave its handler writing to the old address.
static_assert(!std::is_move_constructible_v<Testing::EventWatcher<int>>);
static_assert(!std::is_move_assignable_v<Testing::EventWatcher<int>>);

TEST(EventTest, RaisesInSubscriptionOrderWithArguments) {
    Event<int, std::string> event;
    std::vector<std::string> seen;
    auto a = event.Connect([&](int n, std::string s) { seen.push_back("a" + std::to_string(n) + s); });
    auto b = event.Connect([&](int n, std::string s) { seen.push_back("b" + std::to_string(n) + s); });
    event.Raise(1, "x");
    a.Disconnect();
    event.Raise(2, "y");
    EXPECT_EQ(seen, (std::vector<std::string>{"a1x", "b1x", "b2y"}));
    EXPECT_FALSE(a.isConnected());
    EXPECT_TRUE(b.isConnected());
}

TEST(EventTest, RaiseWorksOnASnapshot) {
    Event<> event;
    std::vector<std::string> seen;
    Connection second;
    Connection added;
    Connection self;
    self = event.Connect([&] {
        seen.push_back("self");
        self.Disconnect(); // unsubscribing itself mid-call
    });
    auto first = event.Connect([&] {
        seen.push_back("first");
        second.Disconnect();                                     // removed during the raise: not called after
        added = event.Connect([&] { seen.push_back("added"); }); // added during the raise: not called by it
    });
    second = event.Connect([&] { seen.push_back("second"); });
    event.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "first"}));
    seen.clear();
    // The handler named first runs again and overwrites the added handle with a new connection.
    // The earlier subscription still logs its entry, so assigning over a plain Connection does not
    // disconnect it, and the newest one waits for a later raise.
    event.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, ScopedConnectionAndDeadEventAreSafe) {
    int calls = 0;
    Connection outlived;
    {
        Event<> event;
        {
            // The connection ends with the inner scope, so the second raise finds no handler and
            // the count stays at 1.
            ScopedConnection scoped = event.Connect([&] { ++calls; });
            event.Raise();
        }
        event.Raise();
        outlived = event.Connect([&] { ++calls; });
    }
    outlived.Disconnect(); // the event is gone
    EXPECT_EQ(calls, 1);
}

class Listener : public Component {
public:
    int heard = 0;
};

using EventSceneTest = Testing::SceneFixture;

TEST_F(EventSceneTest, HandlerMayDestroyObjectsAndListenEndsWithTheSubscriber) {
    Event<int> event;
    GameObject& go = Make("listener");
    Listener& l = go.AddComponent<Listener>();
    Ref<Listener> ref(l);
    // Listen ties the subscription to the component, so no connection has to be kept here. The
    // handler runs for 3 and for 4, which means Destroy is called twice on an object that is
    // already due to go.
    l.Listen(event, [&l, this](int n) {
        l.heard += n;
        scene().Destroy(l.gameObject());
    });
    // This subscriber does not depend on the listener. It sees 3, 4 and 5, and is the one
    // subscriber left at the end.
    Testing::EventWatcher<int> watcher(event);
    event.Raise(3);
    event.Raise(4); // still alive until the end of the frame
    Frames(1);
    EXPECT_FALSE(ref);
    event.Raise(5); // the destroyed subscriber's connection went with it
    ASSERT_EQ(watcher.count(), 3u);
    EXPECT_EQ(std::get<0>(watcher.calls[2]), 5);
    EXPECT_EQ(event.subscriberCount(), 1u);
}

} // namespace
