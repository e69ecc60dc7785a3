#pragma once

#include "engine/platform/Application.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlayerSettings.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SceneManager.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/Notices.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Velmora {

struct PlatformOptions {
    std::string version = VELMORA_VERSION;
    std::filesystem::path dataPath; // empty: Application::DefaultDataPath()
    bool persistent = true;         // false: preferences stay in memory (tests)
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<WallClock> clock; // null: a ManualClock
};

// Every platform service the game uses, for one run of the app. Scenes reach it through Scene::platform().
class Platform {
public:
    explicit Platform(PlatformOptions options = {});
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Application& application() { return application_; }
    Preferences& preferences() { return preferences_; }
    Haptics& haptics() { return *haptics_; }
    Audio& audio() { return *audio_; }
    WallClock& clock() { return *clock_; }
    SceneManager& scenes() { return scenes_; }
    // On-screen notices and toasts; they live as long as the run, across scene loads.
    Notices& notices() { return notices_; }

    // The player's settings other than sound (see Audio), read from the preferences at start.
    // ChangeSettings stores them and raises onSettingsChanged.
    const PlayerSettings& settings() const { return settings_; }
    void ChangeSettings(const PlayerSettings& settings);
    Event<> onSettingsChanged;

    // The app went to the background (true) or came back (false): every enabled component of the active
    // scene hears OnApplicationPause. Quitting the window reports a pause too, so progress is saved.
    void ReportPause(bool paused);

private:
    Notices notices_;
    Application application_;
    Preferences preferences_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<WallClock> clock_;
    PlayerSettings settings_;
    SceneManager scenes_; // last: scenes die before the services they use
};

} // namespace Velmora
