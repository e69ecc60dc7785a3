/*
 * Walks an ordered list of parts by one index: Start shows the part at that index, and
 * ShowNextPart advances it as parts clear. Saving needs only the index, because GetCurrentPart
 * derives everything else from it.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "framework/Saving/StateAccess.h"
#include "framework/Saving/StateCheck.h"
#include "game/tutorial/TutorialPart.h"

#include <limits>

TutorialPart* TutorialManager::GetCurrentPart() const {
    // An empty list counts as complete, since 0 >= 0, so the lookup below stays within the vector.
    if (currentTutorialIndex < 0 || IsComplete()) return nullptr;
    return tutorials[static_cast<std::size_t>(currentTutorialIndex)].Get();
}

void TutorialManager::Start() {
    if (IsComplete()) return;
    const TutorialPart* part = GetCurrentPart();
    ShowTutorialPart(part && part->ShouldMoveCameraOnStart());
}

void TutorialManager::ShowNextPart() {
    if (IsComplete()) return;
    ++currentTutorialIndex;
    if (!IsComplete()) ShowTutorialPart(true);
}

void TutorialManager::ShowTutorialPart(bool moveCamera) {
    if (TutorialPart* part = GetCurrentPart()) part->Show(moveCamera);
}

Velmora::Serialization::StateValue TutorialManager::CaptureState() {
    return currentTutorialIndex;
}

void TutorialManager::RestoreState(const Velmora::Serialization::StateValue& state) {
    const std::int32_t saved = Velmora::Saving::ReadInt32(state);
    Velmora::Saving::StateCheck check("TutorialManager on '" + gameObject().name + "'");
    // The upper bound is the type's own, so only negatives fail here. With 5 parts, a saved 7
    // passes and the clamp makes it 5.
    if (!check.InRange(saved, 0, std::numeric_limits<std::int32_t>::max(), "currentTutorialIndex")) return;
    currentTutorialIndex = check.Clamp(saved, 0, PartCount(), "currentTutorialIndex");
}
