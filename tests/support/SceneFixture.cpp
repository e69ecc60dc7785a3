/*
 * Gives a test its own data folder, a platform on it and a scene on that platform, and can capture
 * the log. The scene is given a raw pointer to the platform, so it is closed first and opened
 * last. References into a scene end with Restart or NewScene.
 */
#include "support/SceneFixture.h"

#include <atomic>
#include <unistd.h>

namespace Velmora::Testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test processes apart and the counter separates folders within
    // one process, as in velmora-test-4242-0 and velmora-test-4242-1.
    path_ = std::filesystem::temp_directory_path() /
            ("velmora-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload does not throw on a failed removal, which in a destructor would end
    // the process.
    std::filesystem::remove_all(path_, ec);
}

// SetSink returns the sink it replaces and the destructor puts that back, so nested captures must
// end in reverse order.
LogCapture::LogCapture()
    : previous_(Log::SetSink([this](LogLevel level, std::string_view text) {
        lines.push_back({level, std::string(text)});
    })) {}

LogCapture::~LogCapture() {
    Log::SetSink(previous_);
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines)
        n += l.level == level ? 1 : 0;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

namespace {
std::unique_ptr<Platform> MakePlatform(const std::filesystem::path& dir) {
    PlatformOptions options;
    options.version = "1.0";
    options.dataPath = dir;
    return std::make_unique<Platform>(std::move(options));
}
} // namespace

SceneFixture::SceneFixture()
    : platform_(MakePlatform(dir_.path()))
    , scene_(std::make_unique<Scene>(platform_.get())) {}

SceneFixture::~SceneFixture() {
    scene_.reset();
    platform_.reset();
}

RecordingHaptics& SceneFixture::haptics() {
    return static_cast<RecordingHaptics&>(platform_->haptics());
}
RecordingAudio& SceneFixture::audio() {
    return static_cast<RecordingAudio&>(platform_->audio());
}

GameObject& SceneFixture::Make(std::string name, glm::vec3 position, Transform* parent) {
    GameObject& go = scene_->CreateObject(std::move(name), parent);
    go.transform().SetPosition(position);
    return go;
}

void SceneFixture::Restart(std::uint64_t seed) {
    scene_.reset();
    platform_.reset();
    platform_ = MakePlatform(dir_.path());
    scene_ = std::make_unique<Scene>(platform_.get(), "Scene", seed);
}

Scene& SceneFixture::NewScene(std::uint64_t seed) {
    // Closes the old scene first; the assignment alone would build the new one while the old still
    // lives.
    scene_.reset();
    scene_ = std::make_unique<Scene>(platform_.get(), "Scene", seed);
    return *scene_;
}

} // namespace Velmora::Testing
