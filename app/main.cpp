/*
 * Parses the command line and turns it into one kind of run: a save command, the balance lab, a
 * demo, a headless simulation, or a window with or without a screenshot. The save commands run
 * during parsing itself; the other modes are tested afterwards in a fixed order, so the earlier
 * one wins when options are combined. RunWindow hands sound, haptics and a clock to the platform,
 * keeps raw pointers to them, and gives the game loop callbacks that share state through those
 * pointers. The chosen run's return value becomes the exit code.
 */
#include "app/HeadlessRunner.h"
#include "app/ScratchFolder.h"
#include "app/ShakeHaptics.h"
#include "app/StartupReport.h"
#include "app/WindowGame.h"
#include "app/audio/SynthAudio.h"
#include "app/balance/BalanceLab.h"
#include "app/demos/RunDemo.h"
#include "app/save/SaveCommands.h"
#include "app/ui/JoystickView.h"
#include "app/ui/UiModelView.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMesh.h"
#include "engine/platform/Platform.h"
#include "game/autopilot/Autopilot.h"
#include "game/away/ShopClock.h"
#include "game/scene/CoffeeShopScenes.h"
#include "game/scene/GameScenes.h"
#include "game/scene/LoadingScene.h"
#include "game/scene/ShopPanels.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace {

// CLI11's own checks print a type's whole range (309 digits for a double) and let nan through; these say
// what the value is, and take the whole text or nothing.
CLI::Validator NumberIn(const std::string& what, double min, double max, bool minIncluded) {
    // CLI11 reads an empty string from the check as success and any other text as the error to
    // show. The lambda copies what it needs, since the validator outlives this call.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            // strtod stops at the first character it cannot use: for "5x" end points at the x and
            // the comparison below fails. An overflow such as "1e999" comes back infinite and is
            // refused by isfinite. Empty text needs its own test, because there end equals both
            // start and finish.
            const double v = std::strtod(text.c_str(), &end);
            const bool ok = !text.empty() && end == text.c_str() + text.size() && std::isfinite(v) &&
                            (minIncluded ? v >= min : v > min) && v <= max;
            if (ok) return {};
            char range[64];
            std::snprintf(range, sizeof range, "between %g and %g", min, max);
            return "expected " + what + " " + range + ", got '" + text + "'";
        },
        "", "");
}

CLI::Validator WholeNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::uint64_t v = 0;
            // For an unsigned target from_chars accepts no sign and no leading space, so "-1" is
            // refused instead of wrapping round to the largest value. A number one past the
            // maximum is reported through ec.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) return {};
            return "expected a whole number between 0 and 18446744073709551615, got '" + text + "'";
        },
        "", "");
}

// --assets, else an assets folder next to the executable, else the source tree's.
std::filesystem::path FindAssets(const std::string& option) {
    // An explicit folder is returned as given, without looking whether it exists or falling back
    // to the others.
    if (!option.empty()) return option;
    std::error_code ec;
    // The error_code overload keeps a failed link read from throwing; the search then ends at the
    // compiled-in folder.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && std::filesystem::exists(exe.parent_path() / "assets" / "shop"))
        return exe.parent_path() / "assets";
    return COFFEE_ASSETS_DIR;
}

// main turns a plain run into a headless one when this is false; a screenshot run does not ask.
bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // SDL's offscreen driver needs no display server, so it counts as a display even with both
    // variables below unset.
    if (driver && std::string(driver) == "offscreen") return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (wayland && *wayland);
}

int RunWindow(const std::filesystem::path& assets, const std::string& dataDir,
              const std::optional<std::filesystem::path>& screenshot, float seconds, bool autopilotOn,
              std::uint64_t seed, bool throughLoading, const std::string& panel, double awayMinutes,
              std::pair<int, int> size) {
    auto shake = std::make_unique<CoffeeShop::ShakeHaptics>();
    // Taken before ownership moves into the options, because the shake callback below still reads
    // from this object. The sound's raw pointer is kept for the same reason.
    CoffeeShop::ShakeHaptics* haptics = shake.get();
    Velmora::PlatformOptions options;
    options.dataPath = dataDir;
    options.haptics = std::move(shake);
    // A screenshot run outpaces real time: its sound follows the simulated clock instead.
    using CoffeeShop::AudioOut::SynthAudio;
    auto sound =
        std::make_unique<SynthAudio>(screenshot ? SynthAudio::Pace::Simulation : SynthAudio::Pace::RealTime);
    SynthAudio* synth = sound.get();
    options.audio = std::move(sound);
    // Stays null outside a screenshot run, which also switches off the --away step in beforeFrame.
    Velmora::ManualClock* shotClock = nullptr;
    if (screenshot) {
        // A screenshot is not the player's run: simulated time, which --away moves on from the save.
        auto clock = std::make_unique<Velmora::ManualClock>(Velmora::SystemClock::StartOfThisMinute());
        shotClock = clock.get();
        options.clock = std::move(clock);
    } else {
        options.clock = std::make_unique<Velmora::SystemClock>();
    }
    Velmora::Platform platform(std::move(options));
    CoffeeShop::StartupReport::Mark("platform and sound");
    // Set before the first LoadScene, so no scene starts ahead of the seed.
    platform.scenes().SetSeed(seed);
    try {
        RegisterGameScenes(platform, assets);
    } catch (const std::runtime_error& e) { // the shop's, the store's or the leaderboard's data
        std::fprintf(stderr, "coffee-shop: bad game data: %s\n", e.what());
        return 2;
    }
    CoffeeShop::StartupReport::Mark("game data");
    platform.scenes().LoadScene(throughLoading ? kLoadingSceneName : kCoffeeShopSceneName);
    CoffeeShop::StartupReport::Mark("first scene");
    CoffeeShop::WindowGameOptions game;
    // With the startup report on, the run ends after its first frame, since only the time up to
    // there is wanted.
    game.quitAfterFirstFrame = CoffeeShop::StartupReport::enabled();
    game.runsInBackground = [](const std::string& scene) { return scene == kLoadingSceneName; };
    game.screenshot = screenshot;
    game.screenshotSeconds = seconds;
    std::tie(game.width, game.height) = size;
    // beforeFrame captures by value and its lambda is not mutable, so whatever changes from frame
    // to frame lives behind a shared pointer: the autopilot, the panel still to open and the
    // cameBack flag.
    auto autopilot = std::make_shared<Autopilot>();
    auto panelToOpen = std::make_shared<std::string>(panel);
    // Pausing stops the shop, so a pause or settings screenshot opens its panel in the last second.
    const bool pauses = panel == "pause" || panel == "settings";
    // With --seconds 3 the pause panel opens from 2.5 on; with --seconds 0.2 the difference is
    // negative and is clamped to 0. Other panels get 0 and are tried from the first frame.
    const float openAt = screenshot && pauses ? std::max(0.0f, seconds - 0.5f) : 0.0f;
    auto cameBack = std::make_shared<bool>(!shotClock || awayMinutes <= 0.0);
    game.beforeFrame = [autopilot, autopilotOn, panelToOpen, openAt, shotClock, awayMinutes,
                        cameBack](Velmora::Scene& scene) {
        // Before the shop's first frame, which makes the welcome-back offer.
        if (!*cameBack)
            if (const auto* shopClock = scene.FindObjectOfType<ShopClock>(true)) {
                *cameBack = true;
                // awaySince counts minutes from kEpochUtcSeconds. The step is the target minus the
                // present time, so the clock lands on the target whatever it showed: awaySince
                // 1000 with --away 30 gives 61800 seconds after the epoch. With kNone the clock
                // stays put, and as cameBack is already set there is no second try.
                if (shopClock->awaySince != ShopClock::kNone)
                    shotClock->Advance(
                        static_cast<double>(ShopClock::kEpochUtcSeconds - shotClock->NowUtcSeconds()) +
                        60.0 * (static_cast<double>(shopClock->awaySince) + awayMinutes));
            }
        // A panel asked for on the command line opens once the shop is the scene.
        if (!panelToOpen->empty() && scene.time.time >= openAt && OpenShopPanel(scene, *panelToOpen))
            panelToOpen->clear();
        // Last, so the autopilot acts on a scene where the clock jump and the panel are already in
        // place.
        if (autopilotOn) autopilot->Step(scene);
    };
    // Just one of the two hooks is set: a screenshot run pushes the synth on by each step's dt,
    // ordinary play starts it once the first frame is done.
    if (screenshot)
        game.afterStep = [synth](float dt) { synth->Advance(dt); };
    else
        game.afterFirstFrame = [synth] { synth->Start(); };
    // Take is called even with the setting off, so the haptics still receive every dt passed here.
    // The setting is read on each call, so a change made during play applies from the next one.
    game.shake = [haptics, &platform](float dt) {
        const float amount = haptics->Take(dt);
        return platform.settings().screenShake ? amount : 0.0f;
    };
    game.drawUi = [autopilotOn](Velmora::Scene& scene) {
        // This size is the input system's current screen size and hides the window size parameter
        // of the same name.
        const auto size = scene.System<Velmora::InputSystem>().screenSize;
        CoffeeShop::Ui::DrawUiModel(scene, size.x, size.y, [&] {
            CoffeeShop::Ui::DrawJoystick(
                scene, size.y, autopilotOn ? std::optional<int>(Autopilot::kPointerId) : std::nullopt);
        });
    };
    const int code = CoffeeShop::RunWindowGame(platform, game);
    // Must come after the loop and before the return, because the platform that was given the
    // synth is destroyed on leaving this function.
    synth->Finish();
    return code;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Coffee Shop"};
    CoffeeShop::HeadlessOptions headless;
    bool runHeadless = false;
    std::string dataDir, assets, timeline, screenshot;
    float seconds = 3.0f;
    app.add_flag("--headless", runHeadless, "Run without a window and print a JSON summary");
    app.add_option("--minutes", headless.minutes, "Simulated minutes of a headless run (up to 100000)")
        ->check(NumberIn("minutes", 0.0, 100000.0, false));
    app.add_option("--seed", headless.seed, "Seed of the random generator")->check(WholeNumber());
    app.add_option("--data-dir", dataDir, "Folder for the save file and preferences");
    app.add_option("--assets", assets, "Folder of the game's data (holds shop/layout.json)");
    app.add_flag("--autopilot", headless.autopilot, "Let the autopilot play");
    app.add_option("--timeline", timeline, "Headless: write one CSV row per simulated second");
    app.add_option("--screenshot", screenshot, "Open the window, play --seconds, write this PNG and exit");
    app.add_option("--seconds", seconds, "Simulated seconds before the screenshot (up to 3600)")
        ->check(NumberIn("seconds", 0.0, 3600.0, true));
    app.add_option("--away", headless.awayMinutes,
                   "Headless: after the play, save, come back this many minutes later and collect; "
                   "screenshot: start this many minutes after the save in --data-dir was written")
        ->check(NumberIn("minutes", 0.0, 100000.0, true));
    bool loading = false;
    app.add_flag("--loading", loading, "Start through the loading screen (a plain window always does)");
    std::string panel;
    app.add_option("--panel", panel, "Open a panel of the shop at start")
        ->check(CLI::IsMember({"store", "leaderboard", "pause", "settings"}));
    // The pair makes the option take two values, and the range check applies to each of them.
    std::pair<int, int> size{1280, 720};
    app.add_option("--size", size,
                   "Screenshot: the window's width and height in pixels (e.g. --size 1600 500)")
        ->check(CLI::Range(160, 8192));
    std::string demo;
    app.add_option("--demo", demo, "Play a kit's demo scene (with --headless: a scripted run)")
        ->check(CLI::IsMember({"dialogues", "runner", "action"}));
    bool startupReport = false;
    app.add_flag("--startup-report", startupReport,
                 "Print where the time to the first frame went on stderr, and quit once it shows");
    std::vector<std::string> sets;
    app.add_option("--set", sets,
                   "Headless: FILE:/json/pointer=VALUE in a file of assets/shop, for this run only");
    std::string crowd;
    app.add_option("--crowd", crowd,
                   "What moves the shop's walkers: Detour's crowd or our own parallel one (the default)")
        ->check(CLI::IsMember({"detour", "own"}));
    int exitCode = 0;
    // The callbacks registered here keep a reference to exitCode, so it has to be declared first
    // and outlive the parse.
    CLI::App* save = CoffeeShop::AddSaveCommands(app, exitCode);
    CoffeeShop::Balance::LabOptions lab;
    CLI::App* balance = CoffeeShop::Balance::AddBalanceCommand(app, lab);
    // The macro returns from main by itself on a parse error or a help request. Subcommand
    // callbacks run inside it, so a save command has already done its work when the next line is
    // reached.
    CLI11_PARSE(app, argc, argv);
    if (startupReport) CoffeeShop::StartupReport::Enable();
    if (save->parsed()) return exitCode;
    // Without --crowd the library's own default is left alone. This is set before any mode below
    // can start a scene.
    if (!crowd.empty())
        Velmora::NavMesh::defaultCrowdKind =
            crowd == "own" ? Velmora::CrowdKind::Own : Velmora::CrowdKind::Detour;
    if (balance->parsed()) {
        lab.crowd = crowd;
        lab.assetsDir = FindAssets(assets);
        lab.executable = "/proc/self/exe";
        std::error_code ec;
        // The resolved path is preferred because /proc/self/exe names whichever process reads it;
        // the link itself remains as the fallback.
        if (const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec); !ec) lab.executable = exe;
        return CoffeeShop::Balance::RunLab(lab, std::cout, std::cerr);
    }
    // All overrides are parsed before any run starts, so one malformed --set stops the program
    // with code 2.
    for (const std::string& set : sets) {
        try {
            headless.overrides.push_back(Velmora::Utilities::DataOverride::Parse(set));
        } catch (const std::invalid_argument& e) {
            std::fprintf(stderr, "coffee-shop: --set: %s\n", e.what());
            return 2;
        }
    }
    // Only a plain windowed game is the player's: every other run gets a folder of its own.
    std::optional<CoffeeShop::ScratchFolder> scratch;
    if (dataDir.empty() && (!demo.empty() || !screenshot.empty() || runHeadless || !HasDisplay())) {
        // An empty path is how ScratchFolder reports failure. The optional is declared outside
        // this block so that the folder object lives until main returns.
        if (scratch.emplace(); scratch->path().empty()) {
            std::fprintf(stderr,
                         "coffee-shop: cannot make a temporary data folder; give one with --data-dir\n");
            return 1;
        }
        dataDir = scratch->path().string();
    }
    // Tested before the screenshot and headless modes, which here only alter how the demo is run.
    if (!demo.empty())
        return CoffeeShop::Demos::RunDemo(
            {demo, runHeadless, headless.seed, dataDir,
             screenshot.empty() ? std::nullopt : std::optional<std::filesystem::path>(screenshot), seconds});
    headless.dataDir = dataDir;
    headless.assetsDir = FindAssets(assets);
    headless.timeline = timeline;
    // Comes before the headless test, so --screenshot wins when both are given.
    if (!screenshot.empty())
        return RunWindow(headless.assetsDir, dataDir, std::filesystem::path(screenshot), seconds,
                         headless.autopilot, headless.seed, loading, panel, headless.awayMinutes, size);
    if (runHeadless || !HasDisplay()) return CoffeeShop::RunHeadless(headless);
    // Naming a panel skips the loading screen and starts in the shop, where the panel can open.
    // The away time is fixed at 0, so --away has no effect on a plain window.
    return RunWindow(headless.assetsDir, dataDir, std::nullopt, seconds, headless.autopilot, headless.seed,
                     panel.empty(), panel, 0.0, size);
}
