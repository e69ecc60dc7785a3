/*
 * Builds dialogues from JSON and answers questions about their nodes. Parse and Load differ only
 * in where the text comes from and both end in FromJson, which reads the nodes in order and then
 * builds the name lookup. The nodes vector owns the nodes; the lookup holds plain pointers to them
 * and must be rebuilt when nodes are added.
 */
#include "framework/Dialogues/Dialogue.h"

#include "framework/Utilities/DataReader.h"

#include <nlohmann/json.hpp>

namespace Velmora::Dialogues {
namespace {

using Utilities::DataNode;

// The editing graph's coordinates; far beyond any screen.
constexpr float kGraph = 1'000'000.0f;

// The name is the only field read without a default or a test for its presence. Children are
// stored as names, not pointers, so a node can refer to one that comes later in the array.
DialogueNode ReadNode(const DataNode& node) {
    node.CheckKeys({"name", "isPlayerSpeaking", "isCorrectPath", "text", "children", "rect"});
    DialogueNode out(node.String("name"));
    out.isPlayerSpeaking = node.BoolOr("isPlayerSpeaking", false);
    out.isCorrectPath = node.BoolOr("isCorrectPath", false);
    out.text = node.TextOr("text", "");
    if (node.Has("children")) {
        const DataNode children = node.Array("children");
        for (std::size_t i = 0; i < children.size(); ++i)
            out.children.push_back(children[i].AsString());
    }
    if (node.Has("rect")) {
        const DataNode rect = node.Object("rect");
        rect.CheckKeys({"x", "y", "width", "height"});
        // The node's own value serves as the default, so a rect that gives only x keeps its other
        // three values. Position may be negative, width and height may not.
        out.rect.x = rect.FloatOr("x", out.rect.x, -kGraph, kGraph);
        out.rect.y = rect.FloatOr("y", out.rect.y, -kGraph, kGraph);
        out.rect.width = rect.FloatOr("width", out.rect.width, 0.0f, kGraph);
        out.rect.height = rect.FloatOr("height", out.rect.height, 0.0f, kGraph);
    }
    return out;
}

} // namespace

std::shared_ptr<Dialogue> Dialogue::FromJson(const nlohmann::json& value, const std::string& source) {
    const DataNode root(value, source);
    root.CheckKeys({"nodes"});
    const DataNode nodes = root.Array("nodes", 1, 100'000);
    auto dialogue = std::make_shared<Dialogue>();
    for (std::size_t i = 0; i < nodes.size(); ++i)
        dialogue->nodes.push_back(std::make_unique<DialogueNode>(ReadNode(nodes[i])));
    dialogue->RebuildLookup();
    return dialogue;
}

std::shared_ptr<Dialogue> Dialogue::Parse(const std::string& text, const std::string& source) {
    return FromJson(Utilities::ParseData(text, source), source);
}

std::shared_ptr<Dialogue> Dialogue::Load(const std::filesystem::path& file) {
    return FromJson(Utilities::ReadDataFile(file), file.string());
}

DialogueNode& Dialogue::AddNode(DialogueNode node) {
    // Each node has its own heap allocation, so growth of the vector moves only the owning
    // pointers. References returned earlier stay valid while the dialogue keeps the node.
    nodes.push_back(std::make_unique<DialogueNode>(std::move(node)));
    RebuildLookup();
    return *nodes.back();
}

// Starts from empty so no stale entries remain. When two nodes share a name, the later one wins
// the lookup, while the earlier one stays in nodes. Call it again after changing a node's name.
void Dialogue::RebuildLookup() {
    nodeLookup.clear();
    for (const auto& node : nodes)
        nodeLookup[node->name] = node.get();
}

// An unknown name gives null, so callers must test the result. The pointer belongs to the dialogue
// and must not outlive it.
const DialogueNode* Dialogue::Find(const std::string& nodeName) const {
    const auto it = nodeLookup.find(nodeName);
    return it == nodeLookup.end() ? nullptr : it->second;
}

// Together with GetAIChildren this splits the child nodes by speaker: each child lands in exactly
// one of the two lists, in its original order. No matching child gives an empty list.
std::vector<const DialogueNode*> Dialogue::GetPlayerChildren(const DialogueNode& currentNode) const {
    std::vector<const DialogueNode*> out;
    for (const DialogueNode* child : GetAllChildNodes(currentNode))
        if (child->IsPlayerSpeaking()) out.push_back(child);
    return out;
}

std::vector<const DialogueNode*> Dialogue::GetAIChildren(const DialogueNode& currentNode) const {
    std::vector<const DialogueNode*> out;
    for (const DialogueNode* child : GetAllChildNodes(currentNode))
        if (!child->IsPlayerSpeaking()) out.push_back(child);
    return out;
}

} // namespace Velmora::Dialogues
