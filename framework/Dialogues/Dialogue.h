#pragma once

#include "framework/Dialogues/DialogueNode.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <ranges>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velmora::Dialogues {

// A conversation: a graph of nodes whose first node is the root. Nodes live as long as their conversation
// and keep their addresses when nodes are added, so a conversation in progress may hold on to them.
// Shared between conversants as std::shared_ptr<const Dialogue>.
class Dialogue {
public:
    Dialogue() = default;
    Dialogue(const Dialogue&) = delete;
    Dialogue& operator=(const Dialogue&) = delete;

    // JSON: {"nodes": [{"name": "...", "isPlayerSpeaking": false, "isCorrectPath": false, "text": "...",
    // "children": ["..."], "rect": {"x": 10, "y": 10, "width": 200, "height": 100}}, ...]}. Only "name" is
    // required per node; unknown keys are errors (they are usually typos). A conversation needs at least one
    // node. `source` names the data in error messages. Bad data throws Utilities::DataError.
    static std::shared_ptr<Dialogue> FromJson(const nlohmann::json& json, const std::string& source);
    static std::shared_ptr<Dialogue> Parse(const std::string& text, const std::string& source);
    static std::shared_ptr<Dialogue> Load(const std::filesystem::path& file);

    // Editing: each call rebuilds the lookup.
    DialogueNode& AddNode(DialogueNode node);
    // Clears the lookup and enters every node under its name; a later node of the same name replaces an
    // earlier one. Call after changing node names by hand.
    void RebuildLookup();

    const std::vector<std::unique_ptr<DialogueNode>>& GetAllNodes() const { return nodes; }
    const DialogueNode* GetRootNode() const { return nodes.empty() ? nullptr : nodes.front().get(); }
    const DialogueNode* Find(const std::string& nodeName) const;

    // The nodes named by parentNode's children, in that order, produced lazily; names that match no node
    // are skipped. The view borrows parentNode and this conversation.
    auto GetAllChildNodes(const DialogueNode& parentNode) const {
        return parentNode.Children() |
               std::views::transform([this](const std::string& n) { return Find(n); }) |
               std::views::filter([](const DialogueNode* node) { return node != nullptr; });
    }
    std::vector<const DialogueNode*> GetPlayerChildren(const DialogueNode& currentNode) const;
    std::vector<const DialogueNode*> GetAIChildren(const DialogueNode& currentNode) const;

private:
    std::vector<std::unique_ptr<DialogueNode>> nodes;
    std::unordered_map<std::string, const DialogueNode*> nodeLookup; // not part of the data
};

} // namespace Velmora::Dialogues
