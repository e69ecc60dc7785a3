#pragma once

#include <string>
#include <vector>

namespace Velmora::Dialogues {

// The node's box in the editing graph; not used at run time.
struct NodeRect {
    float x = 10.0f;
    float y = 10.0f;
    float width = 200.0f;
    float height = 100.0f;
};

// One line of a conversation. `name` identifies the node within its conversation; `children` name the
// nodes that may follow, in order. Conversations hand nodes out as const: at run time they are read-only.
class DialogueNode {
public:
    explicit DialogueNode(std::string nodeName = {})
        : name(std::move(nodeName)) {}

    std::string name;
    bool isPlayerSpeaking = false; // the player's line, offered as a choice
    bool isCorrectPath = false;    // a choice listed first and drawn with the correct-path sprite
    std::string text;              // may span several lines
    std::vector<std::string> children;
    NodeRect rect;

    const NodeRect& Rect() const { return rect; }
    const std::string& Text() const { return text; }
    const std::vector<std::string>& Children() const { return children; }
    bool IsPlayerSpeaking() const { return isPlayerSpeaking; }
    bool IsCorrectPath() const { return isCorrectPath; }
};

} // namespace Velmora::Dialogues
