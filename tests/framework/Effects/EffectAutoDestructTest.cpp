/*
 * Checks that a finished particle effect is removed, or only hidden when so configured, once its
 * own system and those on its children have run out. The component looks every half second rather
 * than each frame, so an effect outlives its last spark until the next look. The waits below are
 * chosen around those moments.
 */
#include "framework/Effects/EffectAutoDestruct.h"

#include "engine/render/ParticleSystem.h"
#include "support/SceneFixture.h"

using namespace Velmora;
using Velmora::Effects::EffectAutoDestruct;

namespace {

class EffectAutoDestructTest : public Testing::SceneFixture {
protected:
    // A one-shot burst whose sparks are all gone 1.2 s after it starts.
    static ParticleSystem& Burst(GameObject& go, float lifetime = 1.2f) {
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.loop = false;
        ps.duration = 0.1f;
        ps.emissionRate = 0.0f;
        ps.burstCount = 5;
        ps.startLifetime = lifetime;
        return ps;
    }
    EffectAutoDestruct& Effect(GameObject& go, bool onlyHide) {
        auto& e = go.AddComponent<EffectAutoDestruct>();
        e.onlyHide = onlyHide;
        return e;
    }
};

TEST_F(EffectAutoDestructTest, AFinishedEffectIsRemovedAtTheFirstCheckAfterItsEnd) {
    GameObject& go = Make("sparks");
    {
        // Settings are complete before anything wakes, so the system starts as a single burst and
        // not with its defaults.
        auto guard = scene().DeferAwake();
        Burst(go);
        Effect(go, false);
    }
    Ref<GameObject> ref(&go);
    Seconds(1.4f);
    EXPECT_TRUE(ref); // checks at 0.5 and 1.0 s found it alive
    Seconds(0.2f);
    EXPECT_FALSE(ref); // removed at the third check, 1.5 s
}

TEST_F(EffectAutoDestructTest, ALiveChildSystemKeepsTheEffect) {
    GameObject& go = Make("sparks");
    GameObject& child = Make("smoke", {}, &go.transform());
    {
        auto guard = scene().DeferAwake();
        Burst(go, 0.2f);
        Burst(child, 2.2f);
        Effect(go, false);
    }
    Ref<GameObject> ref(&go);
    // The child's sparks last 2.2 seconds: the check at 2.0 finds them alive, and the one at 2.5
    // removes the effect.
    Seconds(2.4f);
    EXPECT_TRUE(ref);
    Seconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(EffectAutoDestructTest, AHiddenEffectWatchesAgainWhenReused) {
    GameObject& go = Make("pooled");
    {
        auto guard = scene().DeferAwake();
        Burst(go, 0.2f);
        Effect(go, true);
    }
    Seconds(0.6f);
    EXPECT_FALSE(go.activeSelf());
    go.SetActive(true); // plays again on enable
    // The half second counts anew from being enabled. The sparks are gone after 0.2 seconds, yet
    // the effect stays until 0.5.
    Seconds(0.4f);
    EXPECT_TRUE(go.activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(go.activeSelf());
}

TEST_F(EffectAutoDestructTest, WithoutAParticleSystemNothingIsRemoved) {
    GameObject& go = Make("plain");
    Effect(go, false);
    Ref<GameObject> ref(&go);
    Seconds(3.0f);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(go.activeSelf());
}

} // namespace
