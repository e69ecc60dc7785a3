#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tweens/Tween.h"

#include <functional>

namespace Velmora {
class Collider;
class GameObject;
class Transform;
} // namespace Velmora

class FreeJoystick;
class TutorialManager;

// One step of the tutorial: a marker with a trigger zone and a panel that bobs while the part shows. Its
// object starts inactive; the manager shows it. A part that asks for an action (isDone set) is cleared by
// that action, checked every frame while it shows, wherever the player stands; any other part by the player
// walking into its zone. Clearing shows the next part, then hides this one.
//
// Shown far from the player (beyond distanceToShowCamera), it cuts the view to tutorialCamera for
// cameraHoldSeconds with the joystick hidden. However the cut ends, by its time or cut short because the
// part is hidden or destroyed during the hold, the part's camera goes off (the main camera is the view
// again) and the joystick comes back, unless another part's cut still holds the view.
class TutorialPart : public Velmora::Component {
public:
    static constexpr float kBobDepth = 0.25f;  // world units below the panel's start
    static constexpr float kBobSeconds = 0.5f; // one way

    Velmora::Ref<Velmora::Transform> tutorialPanel; // set in the scene; may be none
    Velmora::Ref<Velmora::GameObject>
        tutorialCamera;                // set in the scene: inactive; active while the view is cut
    bool moveCameraOnStart = false;    // set in the scene: the cut when shown at scene start
    float distanceToShowCamera = 5.0f; // world units
    float cameraHoldSeconds = 1.0f;
    Velmora::Ref<TutorialManager> tutorialManager; // found at creation
    Velmora::Ref<FreeJoystick> joystick;           // found at creation, inactive objects included
    // Set in the scene: whether the action this part asks for has been done (the zone then clears nothing).
    std::function<bool()> isDone;

    // Activates the part; with moveCamera, cuts the view to it when the player is farther than
    // distanceToShowCamera.
    void Show(bool moveCamera);
    bool ShouldMoveCameraOnStart() const { return moveCameraOnStart; }
    bool IsCameraCut() const { return cameraCut_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Velmora::Collider& other) override;

private:
    void Clear();
    Velmora::Routine CameraRoutine();
    void EndCut();

    bool cameraCut_ = false;
    Velmora::Tween bob_; // the panel's; paused while the part is hidden
};
