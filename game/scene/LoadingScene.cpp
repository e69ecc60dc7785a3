/*
 * Builds the loading screen from code and wires up the components that leave it for the shop. A
 * small component waits out the minimum time and then tells the level loading screen to load,
 * which has the level manager, scene loader and bar at hand. The wait and the bar share one
 * constant, so the bar's timing follows when the minimum changes.
 */
#include "game/scene/LoadingScene.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/Managers/LevelManager.h"
#include "framework/SDK/SDKInitializer.h"
#include "framework/SceneManagement/LevelLoadingScreen.h"
#include "framework/SceneManagement/SceneLoader.h"
#include "framework/UI/LoadingBar.h"
#include "framework/UI/UiBuild.h"

namespace {

// Starts the shop's load once the screen has shown for minimumSeconds: the screen stays as long as the load
// takes and never just flashes.
class LoadAfterMinimum : public Velmora::Component {
public:
    float minimumSeconds = kLoadingScreenMinimumSeconds;
    Velmora::Ref<Velmora::SceneManagement::LevelLoadingScreen> loader;

    // Update is a requested hook; without this call the wait would not be counted.
    LoadAfterMinimum() { RequestHooks(Velmora::HookUpdate); }

protected:
    void Update() override {
        const float shown = time().timeSinceLevelLoad();
        // The flag limits this to one load request, as Update goes on running while the shop is
        // being built.
        if (started_ || shown < minimumSeconds) return;
        // Set before the call and whether or not a loader is present, so a missing loader is not
        // tried again.
        started_ = true;
        if (auto* l = loader.Get()) l->LoadLevel();
    }

private:
    bool started_ = false;
};

} // namespace

void BuildLoadingScene(Velmora::Scene& scene) {
    namespace UI = Velmora::UI;
    Velmora::GameObject& root = scene.CreateObject("LoadingScreen");
    auto& canvas = root.AddComponent<Velmora::Canvas>();
    // The sizes and offsets below are laid out for this 1280 by 720 reference, not for the actual
    // window.
    canvas.referenceResolution = {1280.0f, 720.0f};
    root.AddComponent<Velmora::RectTransform>();
    UI::Fill(UI::Stretch(scene, "Background", root.transform()), {0.16f, 0.1f, 0.07f, 1.0f});
    Velmora::GameObject& cup =
        UI::Box(scene, "Cup", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 120.0f}, {120.0f, 120.0f});
    UI::Fill(cup, {0.95f, 0.93f, 0.88f, 1.0f}, "round");
    // A child of the cup, centred in it: 84 inside 120 leaves a rim of 18 on each side.
    Velmora::GameObject& coffee =
        UI::Box(scene, "Coffee", cup.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {84.0f, 84.0f});
    UI::Fill(coffee, {0.42f, 0.26f, 0.15f, 1.0f}, "round");
    Velmora::GameObject& title = UI::Box(scene, "Title", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {0.0f, -10.0f}, {900.0f, 90.0f});
    UI::Label(title, "Coffee Shop", 72.0f, {1.0f, 0.92f, 0.75f, 1.0f});
    Velmora::GameObject& hint = UI::Box(scene, "Loading", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {0.0f, -90.0f}, {600.0f, 40.0f});
    UI::Label(hint, "Loading...", 30.0f, {1.0f, 1.0f, 1.0f, 0.8f});

    Velmora::GameObject& track = UI::Box(scene, "BarTrack", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {0.0f, -150.0f}, {560.0f, 28.0f});
    UI::Fill(track, {0.0f, 0.0f, 0.0f, 0.45f}, "round");
    // The fill is a child of the track, so it follows the track's place and size.
    Velmora::GameObject& fill = UI::Stretch(scene, "BarFill", track.transform(), 4.0f);
    auto& fillImage = UI::Fill(fill, {0.95f, 0.7f, 0.3f, 1.0f}, "round");
    // Filled mode makes the fill amount decide how much of the image is drawn; it starts empty.
    fillImage.type = Velmora::ImageType::Filled;
    fillImage.fillMethod = Velmora::FillMethod::Horizontal;
    fillImage.SetFillAmount(0.0f);

    // Over the minimum time the bar moves to its first half by itself; the shop's build stages fill the
    // rest, so it is full only when the shop is built and about to show.
    constexpr float kWaitShare = 0.5f;
    auto& bar = root.AddComponent<UI::LoadingBar>();
    bar.fillImage = &fillImage;
    bar.startDelay = 0.0f;
    // The waiting time describes a full bar, so it is the minimum divided by the share: a minimum
    // of 1 s gives 2 s, and the bar stands at one half when the load starts. Equal lower and upper
    // times leave no variation that would break this match.
    bar.minWaitingTime = kLoadingScreenMinimumSeconds / kWaitShare;
    bar.maxWaitingTime = kLoadingScreenMinimumSeconds / kWaitShare;
    auto& levels = root.AddComponent<Velmora::Managers::LevelManager>();
    levels.firstLevelSceneIndex = 1; // progression never wraps back to this screen
    auto& loader = root.AddComponent<Velmora::SceneManagement::SceneLoader>();
    auto& screen = root.AddComponent<Velmora::SceneManagement::LevelLoadingScreen>();
    screen.levelManager = &levels;
    screen.sceneLoader = &loader;
    screen.loadingBar = &bar;
    // The same share as in the waiting time above: the load takes over at the point the bar has
    // reached by itself. Changing only one of the two would make the bar jump.
    screen.fillAtStart = kWaitShare;
    root.AddComponent<Velmora::SDK::SDKInitializer>();
    auto& start = root.AddComponent<LoadAfterMinimum>();
    // Without this link the wait would end with no load, and the screen would stay.
    start.loader = &screen;
}
