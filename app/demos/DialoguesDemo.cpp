/*
 * Plays a counter conversation again and again and tallies how it went. Build wires a customer, a
 * barista and the dialogue panel to one parsed conversation; Script then acts as the player,
 * pressing the talk button and later one of the choice buttons. The choices are counted where
 * Script presses them, while conversations, lines and endings are counted by listeners on the
 * barista's conversant. AddScenes has to run before Summary, since it loads the conversation that
 * Summary reads.
 */
#include "app/demos/Demo.h"
#include "app/demos/DemoKit.h"
#include "engine/platform/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Dialogues/AIConversant.h"
#include "framework/Dialogues/DialogueUI.h"
#include "framework/Dialogues/PlayerConversant.h"
#include "framework/UI/UiBuild.h"

#include <optional>
#include <vector>

namespace CoffeeShop::Demos {
namespace {

using namespace Velmora;
using namespace Velmora::Dialogues;

// The regular at the counter. Read through the same loader as any conversation file.
constexpr const char* kConversation = R"({"nodes": [
  {"name": "greeting", "text": "Morning! What can I get you?", "children": ["ask_latte", "ask_tea"]},
  {"name": "ask_latte", "isPlayerSpeaking": true, "isCorrectPath": true, "text": "A latte, please.",
   "children": ["latte_a", "latte_b"]},
  {"name": "ask_tea", "isPlayerSpeaking": true, "text": "Do you have tea?", "children": ["no_tea"]},
  {"name": "latte_a", "text": "One latte coming up.", "children": ["milk"]},
  {"name": "latte_b", "text": "Great choice, it is fresh.", "children": ["milk"]},
  {"name": "milk", "text": "Any milk preference?", "children": ["oat", "regular"]},
  {"name": "oat", "isPlayerSpeaking": true, "isCorrectPath": true, "text": "Oat, thanks.", "children": ["done"]},
  {"name": "regular", "isPlayerSpeaking": true, "text": "Regular is fine.", "children": ["done"]},
  {"name": "no_tea", "text": "Only coffee here, sorry!", "children": ["espresso"]},
  {"name": "espresso", "text": "Maybe try our espresso next time?"},
  {"name": "done", "text": "That will be three coins. Enjoy!"}
]})";

class DialoguesDemo final : public Demo {
public:
    const char* name() const override { return "dialogues"; }
    float scriptSeconds() const override { return 30.0f; }

    // The conversation is parsed once and shared by every build of the scene. The builder captures
    // this demo, so the demo must outlive the scene manager.
    void AddScenes(SceneManager& scenes) override {
        dialogue_ = Dialogue::Parse(kConversation, "demo conversation");
        scenes.AddScene("Dialogues", [this](Scene& scene) { Build(scene); });
    }

    // Called before each frame and does at most one thing per call. Two timers pace it:
    // nextActionAt_ blocks everything after a press, and readingSince_ delays a pick once choices
    // are on screen.
    void Script(Scene& scene) override {
        auto* conversant = scene.FindObjectOfType<PlayerConversant>(true);
        if (!conversant) return;
        const double now = scene.time.time;
        if (now < nextActionAt_) return;
        // The pause is set only when the press took effect; otherwise the next frame tries again.
        if (!conversant->IsActive()) {
            if (Kit::Press(talk_.Get())) nextActionAt_ = now + 1.0;
            return;
        }
        if (!conversant->IsChoosing()) return;
        // Read for a moment, then pick: the plan alternates the correct path and the other one.
        std::vector<Button*> buttons;
        // Inactive children are skipped, so a pick can only land on a choice that is on show.
        if (Transform* list = choiceRoot_.Get())
            for (Transform* child : list->children())
                if (child->gameObject().activeSelf())
                    if (auto* b = child->gameObject().GetComponent<Button>()) buttons.push_back(b);
        if (buttons.empty()) return;
        // The first frame with choices only notes the time. The pick follows once 0.75 seconds
        // have passed.
        if (!readingSince_) {
            readingSince_ = now;
            return;
        }
        if (now - *readingSince_ < 0.75) return;
        // The first modulo repeats the plan, the second keeps the pick within the buttons on show.
        // With choices listed in file order, the first conversation takes picks 0 and 1 (latte,
        // regular milk), the second takes 1 (tea, which leads to no further choice), and the third
        // takes 0 and 0 (latte, oat). The sixth entry then opens the fourth.
        const std::size_t pick = plan_[planStep_++ % plan_.size()] % buttons.size();
        // Read before the press, because the click may advance the conversation and replace the
        // choice buttons.
        const auto* image = buttons[pick]->gameObject().GetComponent<Image>();
        const bool correct = image && image->sprite == "choice_correct";
        if (Kit::Press(buttons[pick])) {
            ++choicesMade_;
            correctChoices_ += correct ? 1 : 0;
        }
        // Cleared even when the press had no effect, so the next pick gets its own reading time.
        readingSince_.reset();
        nextActionAt_ = now + 0.25;
    }

    nlohmann::ordered_json Summary() const override {
        return {{"conversations", conversations_},
                {"linesShown", linesShown_},
                {"choicesMade", choicesMade_},
                {"correctChoices", correctChoices_},
                {"endings", endings_},
                {"nodes", dialogue_->GetAllNodes().size()}};
    }

private:
    void Build(Scene& scene) {
        // Holds back Awake while the scene is put together, so components wake with the references
        // that are assigned after AddComponent.
        auto guard = scene.DeferAwake();
        GameObject& camera = scene.CreateObject("Camera");
        camera.AddComponent<Camera>();
        camera.transform().SetPosition({0.0f, 2.2f, -6.0f});
        camera.transform().LookAt({0.0f, 1.2f, 0.0f});
        Kit::Shape(scene, "Floor", PrimitiveType::Box, {0, -0.05f, 0}, {12, 0.1f, 12},
                   {0.85f, 0.78f, 0.66f, 1}, false);
        Kit::Shape(scene, "Counter", PrimitiveType::Box, {0, 0.5f, 1.0f}, {4, 1, 0.8f},
                   {0.45f, 0.3f, 0.2f, 1}, false);
        GameObject& regular =
            Kit::Person(scene, "Regular", {0.8f, 0.0f, -0.5f}, -35.0f, 1.75f, {0.3f, 0.6f, 0.9f, 1});
        auto& npc = regular.AddComponent<AIConversant>();
        npc.dialogue = dialogue_;
        GameObject& barista =
            Kit::Person(scene, "Barista", {-0.6f, 0.0f, 2.0f}, 160.0f, 1.7f, {0.9f, 0.5f, 0.3f, 1});
        auto& conversant = barista.AddComponent<PlayerConversant>();
        conversant.secondsToQuit = 1.5f;

        GameObject& canvas = Kit::ScreenCanvas(scene, "DialogueCanvas");
        Button& talk = UI::LabelButton(scene, "Talk", canvas.transform(), {0.5f, 0.1f}, {0.5f, 0.1f},
                                       {0.0f, 0.0f}, {520, 120}, "Talk to the regular", Kit::kButtonColor);
        // The listener holds a Ref and not a plain reference, so a click after the customer is
        // gone does nothing.
        talk.onClick.AddListener([npc = Ref<AIConversant>(npc)] {
            if (AIConversant* n = npc.Get()) n->StartConversation();
        });
        talk_ = &talk;

        GameObject& view = UI::Box(scene, "DialogueView", canvas.transform(), {0.5f, 0.0f}, {0.5f, 0.0f},
                                   {0.0f, 0.0f}, {1000, 900});
        GameObject& answer =
            UI::Box(scene, "Answer", view.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {1000, 220});
        answer.AddComponent<Image>().color = {0.1f, 0.1f, 0.12f, 0.85f};
        Text& answerText =
            UI::Label(UI::Stretch(scene, "Label", answer.transform()), "", 44.0f, Kit::kTextColor);
        // At 110 units per choice and 20 between them, four choices take 500 of the 520 units of
        // height.
        GameObject& list =
            UI::Box(scene, "Choices", view.transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 40}, {900, 520});
        auto& layout = list.AddComponent<VerticalLayoutGroup>();
        layout.spacing = 20.0f;
        layout.childAlignment = Alignment::LowerCenter;

        auto& ui = view.AddComponent<DialogueUI>();
        ui.answerHolder = &answer;
        ui.answerText = &answerText;
        ui.choiceRoot = &list.transform();
        // Script recognises a correct choice by this sprite name, so the two strings must stay the
        // same.
        ui.correctChoiceSprite = "choice_correct";
        ui.wrongChoiceSprite = "choice_other";
        // Builds one choice from nothing: a fixed-size button whose text child is anchored to all
        // four corners with no extra size, so the text area follows the button.
        ui.choiceTemplate = [](Scene& s) -> GameObject& {
            GameObject& item = s.CreateObject("Choice");
            item.AddComponent<RectTransform>().sizeDelta = {860, 110};
            item.AddComponent<Image>().color = {0.95f, 0.85f, 0.6f, 0.95f};
            item.AddComponent<Button>();
            GameObject& label = s.CreateObject("Text", &item.transform());
            auto& rect = label.AddComponent<RectTransform>();
            rect.anchorMin = {0, 0};
            rect.anchorMax = {1, 1};
            rect.sizeDelta = {0, 0};
            auto& text = label.AddComponent<Text>();
            text.fontSize = 40.0f;
            text.color = {0.15f, 0.1f, 0.05f, 1};
            return item;
        };
        choiceRoot_ = &list.transform();

        // The demo's tallies, from the conversation's own events.
        auto* c = &conversant;
        // Runs on every update of the conversation, which can come more than once for the same
        // line; lastNode_ keeps a line from being counted twice. The plain pointer c is the owner
        // of this very event, so it is there whenever the listener is called.
        conversant.onConversationUpdated.AddListener([this, c, talkRef = Ref<Button>(talk)] {
            if (Button* t = talkRef.Get()) t->gameObject().SetActive(!c->IsActive());
            if (!c->IsActive()) return;
            // A conversation is counted when its root line appears. This test must come before
            // lastNode_ is updated below, or the root would already look seen.
            if (c->currentNode() == c->currentDialogue()->GetRootNode() && !c->IsChoosing() &&
                lastNode_ != c->currentNode())
                ++conversations_;
            if (!c->IsChoosing() && c->currentNode() != lastNode_) ++linesShown_;
            // While choices are shown lastNode_ keeps the last spoken line, so an update that
            // returns to that line is not counted as a new one.
            lastNode_ = c->IsChoosing() ? lastNode_ : c->currentNode();
        });
        // Forgetting the last line lets the next conversation count its root even if this one was
        // left while still on the root.
        conversant.onQuit.AddListener([this] {
            ++endings_;
            lastNode_ = nullptr;
        });
    }

    std::shared_ptr<Dialogue> dialogue_;
    Ref<Button> talk_;
    Ref<Transform> choiceRoot_;
    // Only compared with other node pointers and never read through.
    const DialogueNode* lastNode_ = nullptr;
    // The first press waits for half a second of scene time.
    double nextActionAt_ = 0.5;
    std::optional<double> readingSince_;
    const std::vector<std::size_t> plan_{0, 1, 1, 0, 0, 0};
    std::size_t planStep_ = 0;
    int conversations_ = 0, linesShown_ = 0, choicesMade_ = 0, correctChoices_ = 0, endings_ = 0;
};

} // namespace

std::unique_ptr<Demo> MakeDialoguesDemo() {
    return std::make_unique<DialoguesDemo>();
}

} // namespace CoffeeShop::Demos
