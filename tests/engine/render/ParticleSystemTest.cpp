/*
 * Steps particle effects through time in slices of 0.05 s and checks how emitting, playing and
 * being alive differ. The helper's effect emits for 1 s and its particles live 0.5 s, so a single
 * run is over about 1.5 s after it starts.
 */
#include "engine/render/ParticleSystem.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

using namespace Velmora;
using namespace Velmora::Testing;

namespace {

class ParticleSystemTest : public SceneFixture {
protected:
    ParticleSystem& Effect(const std::string& name, Transform* parent = nullptr) {
        GameObject& go = scene().CreateObject(name, parent);
        ParticleSystem& ps = go.AddComponent<ParticleSystem>();
        // The effect is already playing when these are set, so they must take hold in a run that
        // has begun.
        ps.loop = false;
        ps.duration = 1.0f;
        ps.startLifetime = 0.5f;
        ps.emissionRate = 20.0f;
        return ps;
    }
};

TEST_F(ParticleSystemTest, OneShotEmitsForItsDurationThenDiesAfterTheLastLifetime) {
    ParticleSystem& ps = Effect("puff");
    EXPECT_TRUE(ps.isPlaying()); // plays on awake
    Seconds(0.5f, 0.05f);
    EXPECT_TRUE(ps.isEmitting());
    // 20 a second for 0.5 s makes about 10; the bound of 5 leaves room for how steps round.
    EXPECT_GT(ps.particleCount(), 5u);
    // Now at 1.1 s: past the duration of 1 s, while particles emitted near its end live until
    // about 1.5 s. The next step goes to 1.65 s.
    Seconds(0.6f, 0.05f);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.IsAlive()); // particles still live
    Seconds(0.55f, 0.05f);
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0u);
}

TEST_F(ParticleSystemTest, AliveWhileAChildIsAlive) {
    ParticleSystem& parent = Effect("parent");
    parent.duration = 0.1f;
    parent.startLifetime = 0.1f;
    ParticleSystem& child = Effect("child", &parent.transform());
    child.duration = 2.0f;
    Seconds(0.5f, 0.05f);
    // Passing false leaves the children out. The parent alone is done after about 0.1 + 0.1 s,
    // while the child emits for 2 s.
    EXPECT_FALSE(parent.IsAlive(false));
    EXPECT_TRUE(parent.IsAlive());
    child.gameObject().SetActive(false);
    EXPECT_FALSE(parent.IsAlive());
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishAndPlayRestarts) {
    ParticleSystem& ps = Effect("loop");
    ps.loop = true;
    Seconds(0.3f, 0.05f);
    ps.Stop();
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.IsAlive());
    Seconds(0.6f, 0.05f);
    EXPECT_FALSE(ps.IsAlive());
    ps.Play();
    EXPECT_TRUE(ps.isEmitting());
    Seconds(3.0f, 0.05f);
    EXPECT_TRUE(ps.isEmitting()); // a loop keeps going
    // Called this way, Stop does not wait for live particles: the effect is dead without another
    // step.
    ps.Stop(true, true);
    EXPECT_FALSE(ps.IsAlive());
}

} // namespace
