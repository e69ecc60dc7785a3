#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/Saving/ISaveable.h"

#include <cstdint>
#include <vector>

class TutorialPart;

// The scene's single tutorial: its parts in order, one shown at a time, and the index of the current one,
// which equals the number of parts once the tutorial is complete. Saved under "TutorialManager" as that
// bare int32, so a restart shows only the part where the player stopped, and nothing once complete.
//
// At start the current part honours its moveCameraOnStart flag (a player coming back to a far marker sees
// it only if the scene asks for it); every later part is shown with the camera cut when it is far away.
class TutorialManager : public Velmora::Component, public Velmora::Saving::ISaveable {
public:
    std::vector<Velmora::Ref<TutorialPart>> tutorials; // set in the scene, in the order they are shown
    std::int32_t currentTutorialIndex = 0;

    bool IsComplete() const { return currentTutorialIndex >= PartCount(); }
    std::int32_t PartCount() const { return static_cast<std::int32_t>(tutorials.size()); }
    // The part shown now; none once complete.
    TutorialPart* GetCurrentPart() const;

    // Moves on to the next part and shows it, asking for the camera cut; nothing once complete.
    void ShowNextPart();

    Velmora::Serialization::StateValue CaptureState() override;
    // Takes an int32 (anything else throws StateError before anything changes). A negative step is reported
    // and ignored; one past the number of parts is reported and clamped to it (complete).
    void RestoreState(const Velmora::Serialization::StateValue& state) override;
    std::string_view SaveKey() const override { return "TutorialManager"; }

protected:
    void Start() override;

private:
    void ShowTutorialPart(bool moveCamera);
};
