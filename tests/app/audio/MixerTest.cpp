/*
 * Renders clips, music and whole mixes into memory and judges the samples by loudness, peak and
 * equality, so no audio device is needed. Mix pulls blocks from a mixer as a device would, and Rms
 * and Peak reduce the result to one number. A mixer keeps its state between Mix calls, so the
 * order of SetLevels, Play and Mix within a test matters.
 */
#include "app/audio/Mixer.h"

#include "app/audio/Clips.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace CoffeeShop::AudioOut;

namespace {

constexpr int kRate = 44100;

std::vector<float> Mix(Mixer& mixer, double seconds) {
    // The product is cut to whole samples: 0.002 s is 88.2 and gives 88. Half a second is 22050,
    // rendered as 43 full blocks and a last one of 34.
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t at = 0; at < out.size(); at += 512) // in device-sized blocks
        mixer.Render(out.data() + at, std::min<std::size_t>(512, out.size() - at));
    return out;
}

float Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s)
        sum += double(v) * v;
    // An empty buffer counts as silence, which avoids dividing by zero.
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

float Peak(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    return peak;
}

TEST(Clips, EveryKnownClipIsShortAudibleAndInRange) {
    for (std::string_view name : KnownClips()) {
        const std::vector<float> clip = RenderClip(name, kRate);
        // Between 441 and 88200 samples, that is longer than 10 ms and shorter than 2 s.
        EXPECT_GT(clip.size(), std::size_t(kRate / 100)) << name;
        EXPECT_LT(clip.size(), std::size_t(kRate * 2)) << name;
        EXPECT_GT(Peak(clip), 0.05f) << name;
        EXPECT_LE(Peak(clip), 1.0f) << name;
    }
}

TEST(Mixer, ManySoundsAtOnceAreLimitedNotClipped) {
    Mixer mixer(kRate);
    mixer.SetLevels(1.0f, 1.0f, false);
    for (int i = 0; i < 40; ++i)
        mixer.Play(i % 2 ? "unlock" : "purchase", 1.0f);
    // Forty plays were asked for without rendering in between, so none could end; the count has to
    // stop at the cap.
    EXPECT_EQ(mixer.voiceCount(), Mixer::maxVoices);
    const std::vector<float> out = Mix(mixer, 0.5);
    EXPECT_LE(Peak(out), Mixer::limit + 1e-6f);
    EXPECT_GT(Peak(out), 0.5f * Mixer::limit) << "still loud";
    // Read after the half second has been rendered, so the gain must still be held down at its
    // end.
    EXPECT_LT(mixer.gainReduction(), 1.0f) << "the limiter was working";
    // A hard clip would hold the peak over runs of samples; a limiter keeps the waveform's shape.
    std::size_t flat = 0;
    // Counts samples at the limit that equal the one before them; it starts at 1 because each
    // needs a predecessor.
    for (std::size_t i = 1; i < out.size(); ++i)
        flat += std::abs(out[i]) > Mixer::limit - 1e-4f && out[i] == out[i - 1];
    EXPECT_EQ(flat, 0u);
}

TEST(Mixer, SoundAndMusicHaveTheirOwnVolumesAndMuteSilencesBoth) {
    struct Case {
        float sound, music;
        bool muted;
        bool hearSound, hearMusic;
    };
    for (const Case c : {Case{1, 1, false, true, true}, Case{0, 1, false, false, true},
                         Case{1, 0, false, true, false}, Case{1, 1, true, false, false}}) {
        const std::string label =
            std::to_string(c.sound) + "/" + std::to_string(c.music) + (c.muted ? " muted" : "");
        // The music alone, then a clip on top.
        Mixer quiet(kRate), loud(kRate);
        quiet.SetLevels(c.sound, c.music, c.muted);
        loud.SetLevels(c.sound, c.music, c.muted);
        // Both mixers advance by the same 0.1 s, so their music is at the same place when the two
        // are compared.
        Mix(quiet, 0.1), Mix(loud, 0.1); // past the mute's fade
        loud.Play("unlock", 1.0f);
        const std::vector<float> music = Mix(quiet, 0.5), both = Mix(loud, 0.5);
        EXPECT_EQ(Rms(music) > 0.003f, c.hearMusic) << label << " music " << Rms(music);
        // Compared with the music alone rather than with silence, so loud music cannot pass for an
        // audible clip. When muted, both sides are near zero and the margin of 0.01 is not
        // reached.
        EXPECT_EQ(Rms(both) > Rms(music) + 0.01f, c.hearSound) << label << " sound";
    }
}

// A game started muted is silent from its first sample; a mute later on fades out.
TEST(Mixer, AMutedStartIsSilentFromTheFirstSample) {
    Mixer mixer(kRate);
    mixer.SetLevels(1.0f, 1.0f, true);
    const std::vector<float> start = Mix(mixer, 0.05);
    // Finds the sample furthest from zero on either side; if that one is zero, so are all the
    // others.
    EXPECT_EQ(*std::max_element(start.begin(), start.end(),
                                [](float a, float b) { return std::abs(a) < std::abs(b); }),
              0.0f);
    Mixer playing(kRate);
    Mix(playing, 0.05);
    playing.SetLevels(1.0f, 1.0f, true);
    // Looks only at the first 88 samples after the mute, where an instant cut would already give
    // zeros.
    EXPECT_GT(Rms(Mix(playing, 0.002)), 0.0f) << "fades rather than clicks";
}

TEST(Mixer, RepeatsOfOneSoundDifferInPitchAndTheRunIsSeeded) {
    const auto twoPlays = [](std::uint32_t seed) {
        Mixer mixer(kRate, seed);
        // Music is off, so a difference between the two buffers can come only from the clip.
        mixer.SetLevels(1.0f, 0.0f, false);
        mixer.Play("pickup", 1.0f);
        std::vector<float> first = Mix(mixer, 0.2);
        mixer.Play("pickup", 1.0f);
        std::vector<float> second = Mix(mixer, 0.2);
        return std::make_pair(first, second);
    };
    const auto [a, b] = twoPlays(7);
    EXPECT_NE(a, b);
    EXPECT_EQ(twoPlays(7).first, a) << "same seed, same sound";
}

TEST(Mixer, TheMusicIsQuietAndLoops) {
    Music music(kRate);
    const double loop = music.loopSeconds();
    EXPECT_GT(loop, 15.0);
    EXPECT_LT(loop, 40.0);
    // The buffer runs 2000 samples, about 45 ms, past one loop, so its tail holds the start of the
    // second round.
    const auto length = static_cast<std::size_t>(loop * kRate), probe = std::size_t(2000);
    std::vector<float> out(length + probe, 0.0f);
    music.Render(out.data(), out.size(), 1.0f);
    EXPECT_GT(Rms(out), 0.01f);
    EXPECT_LT(Peak(out), 0.5f);
    // The second time round starts like the first (the voices still ringing from the first loop aside).
    std::vector<float> start(out.begin(), out.begin() + probe), again(out.begin() + length, out.end());
    // Compares loudness, not samples, because notes still ringing change the waveform; music that
    // stopped after one round would leave the tail too quiet.
    EXPECT_GT(Rms(again), 0.5f * Rms(start));
}

} // namespace
