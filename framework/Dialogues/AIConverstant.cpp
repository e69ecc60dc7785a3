/*
 * Starts this object's dialogue through the PlayerConversant, which is searched for at call time;
 * finding none ends the call after logging an error.
 */
#include "framework/Dialogues/AIConverstant.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/Dialogues/PlayerConversant.h"

namespace Velmora::Dialogues {

void AIConverstant::StartConverstation() {
    auto* conversant = scene().FindObjectOfType<PlayerConversant>(true);
    if (!conversant) {
        Log::Error("AIConverstant on '" + gameObject().name + "': the scene has no PlayerConversant");
        return;
    }
    conversant->StartDialogue(dialogue);
}

} // namespace Velmora::Dialogues
