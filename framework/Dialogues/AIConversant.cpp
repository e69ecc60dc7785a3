/*
 * Looks up the scene's PlayerConversant afresh on each call and hands it this object's dialogue,
 * so no reference to it has to be kept.
 */
#include "framework/Dialogues/AIConversant.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/Dialogues/PlayerConversant.h"

namespace Velmora::Dialogues {

void AIConversant::StartConversation() {
    auto* conversant = scene().FindObjectOfType<PlayerConversant>(true);
    if (!conversant) {
        Log::Error("AIConversant on '" + gameObject().name + "': the scene has no PlayerConversant");
        return;
    }
    conversant->StartDialogue(dialogue);
}

} // namespace Velmora::Dialogues
