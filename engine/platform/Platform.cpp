#include "engine/platform/Platform.h"

#include "engine/core/Scene.h"

namespace Velmora {
namespace {
std::filesystem::path DataPathOf(const PlatformOptions& o) {
    return o.dataPath.empty() ? Application::DefaultDataPath() : o.dataPath;
}
} // namespace

Platform::Platform(PlatformOptions options)
    : application_(options.version, options.persistent ? DataPathOf(options) : options.dataPath)
    , preferences_(options.persistent ? DataPathOf(options) / "prefs.json" : std::filesystem::path())
    , haptics_(options.haptics ? std::move(options.haptics) : std::make_unique<RecordingHaptics>())
    , audio_(options.audio ? std::move(options.audio) : std::make_unique<RecordingAudio>())
    , clock_(options.clock ? std::move(options.clock) : std::make_unique<ManualClock>())
    , settings_(PlayerSettings::Load(preferences_))
    , scenes_(*this) {
    audio_->BindPreferences(preferences_);
    // Shown only when the old file was really moved, as the text names the kept copy.
    if (preferences_.wasDamagedAtLoad() && !preferences_.movedAsideTo().empty())
        notices_.Show("Your settings could not be read and were reset. The old file is kept as " +
                      preferences_.movedAsideTo().filename().string() + ".");
}

// Members die in reverse order: scenes first, then the audio before the preferences it points to.
Platform::~Platform() = default;

void Platform::ChangeSettings(const PlayerSettings& settings) {
    settings_ = settings;
    // This only updates the store in memory; the disk write comes with its next flush.
    settings_.Save(preferences_);
    onSettingsChanged.Raise();
}

void Platform::ReportPause(bool paused) {
    application_.paused_ = paused;
    audio_->OnApplicationPause(paused);
    if (Scene* scene = scenes_.activeScene()) scene->BroadcastApplicationPause(paused);
    // Flushed last, so values that components set while handling the pause are saved too.
    preferences_.SaveIfDirty();
}

} // namespace Velmora
