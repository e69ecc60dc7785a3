#pragma once

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Velmora::Testing {

// A fresh data folder per test, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Collects everything logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;

private:
    Log::Sink previous_;
};

// A platform on a temporary data folder (persistent, so restarts can be tested) and one scene on it, driven
// by the deterministic clock.
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture();
    ~SceneFixture() override;

    Platform& platform() { return *platform_; }
    Scene& scene() { return *scene_; }
    RecordingHaptics& haptics();
    RecordingAudio& audio();
    const std::filesystem::path& dataDir() const { return dir_.path(); }

    GameObject& Make(std::string name = "GameObject", glm::vec3 position = {}, Transform* parent = nullptr);
    void Frames(int n, float dt = 1.0f / 60.0f) { scene_->StepFrames(n, dt); }
    void Seconds(float s, float dt = 1.0f / 60.0f) { scene_->Step(s, dt); }

    // Closes the scene and the platform (flushing preferences) and opens both again on the same folder, as
    // a restart of the app does.
    void Restart(std::uint64_t seed = 1);
    // Replaces only the scene.
    Scene& NewScene(std::uint64_t seed = 1);

private:
    TempDir dir_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Scene> scene_;
};

// Records each raise of an event with its arguments.
// Records each raise of an event. Its handler holds `this`, so it stays where it was made.
template <class... Args> class EventWatcher {
public:
    explicit EventWatcher(Event<Args...>& event)
        : connection_(event.Connect([this](Args... args) { calls.emplace_back(args...); })) {}
    EventWatcher(const EventWatcher&) = delete;
    EventWatcher& operator=(const EventWatcher&) = delete;
    std::vector<std::tuple<std::decay_t<Args>...>> calls;
    std::size_t count() const { return calls.size(); }

private:
    ScopedConnection connection_;
};

} // namespace Velmora::Testing
