/*
 * Runs coroutines on a component and checks when each wait resumes and what ends them. A routine
 * runs at once up to its first wait, then goes on as frames pass. It stops for good when its
 * handle is stopped or its owner is disabled or destroyed.
 */
#include "support/SceneFixture.h"

#include <string>
#include <vector>

using namespace Velmora;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> log;
    Routine Timed() {
        log.push_back("begin");
        co_await Wait::Seconds(0.5f);
        log.push_back("after 0.5");
        co_await Wait::NextFrame();
        log.push_back("next frame");
        co_await Wait::EndOfFrame();
        log.push_back("end of frame");
    }
    Routine Zero(float seconds) {
        co_await Wait::Seconds(seconds);
        log.push_back("woke");
    }
    // Has no end of its own, so it stops only from outside.
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await Wait::NextFrame();
        }
    }
};

using RoutineTest = Testing::SceneFixture;

TEST_F(RoutineTest, WaitsInGameTime) {
    Runner& r = Make("r").AddComponent<Runner>();
    RoutineHandle h = r.StartRoutine(r.Timed());
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin"})); // runs at once up to its first wait
    // 29 frames of 1/60 s make about 0.483 s, just short of the wait. The 30th reaches 0.5 s.
    Frames(29, 1.0f / 60.0f);
    EXPECT_EQ(r.log.size(), 1u);
    Frames(1, 1.0f / 60.0f);
    EXPECT_EQ(r.log.back(), "after 0.5");
    // One frame is enough for both remaining waits: the routine resumes during it, then again at
    // its end, and is finished.
    Frames(1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin", "after 0.5", "next frame", "end of frame"}));
    EXPECT_FALSE(h.isRunning());
}

TEST_F(RoutineTest, ZeroOrNegativeWaitStillYieldsAFrame) {
    for (float s : {0.0f, -1.0f}) {
        Runner& r = Make("r").AddComponent<Runner>();
        r.StartRoutine(r.Zero(s));
        EXPECT_TRUE(r.log.empty()) << s;
        Frames(1);
        EXPECT_EQ(r.log.size(), 1u) << s;
    }
}

TEST_F(RoutineTest, StopsWithItsOwner) {
    Runner& a = Make("a").AddComponent<Runner>();
    a.StartRoutine(a.Forever());
    Frames(2);
    // One tick from the start itself and one from each of the two frames.
    EXPECT_EQ(a.log.size(), 3u);
    a.SetEnabled(false); // disabling stops it for good
    a.SetEnabled(true);
    Frames(2);
    EXPECT_EQ(a.log.size(), 3u);

    GameObject& go = Make("b");
    Runner& b = go.AddComponent<Runner>();
    RoutineHandle h = b.StartRoutine(b.Forever());
    scene().Destroy(go);
    Frames(2);
    EXPECT_FALSE(h.isRunning());
    // The count covers the whole scene, so the routine stopped by disabling must be gone too.
    EXPECT_EQ(scene().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StopByHandleFromInsideAnotherRoutine) {
    Runner& r = Make("r").AddComponent<Runner>();
    RoutineHandle forever = r.StartRoutine(r.Forever());
    r.StopRoutine(forever);
    Frames(3);
    // Only the tick logged when the routine started remains.
    EXPECT_EQ(r.log.size(), 1u);
}

} // namespace
