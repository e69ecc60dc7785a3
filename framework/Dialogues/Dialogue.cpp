#include "framework/Dialogues/Dialogue.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Velmora::Dialogues {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& source, const std::string& path, const std::string& what) {
    throw DialogueLoadError(source + ": " + (path.empty() ? "/" : path) + ": " + what);
}

bool ReadBool(const json& value, const std::string& source, const std::string& path) {
    if (!value.is_boolean()) Fail(source, path, "expected true or false");
    return value.get<bool>();
}

std::string ReadString(const json& value, const std::string& source, const std::string& path) {
    if (!value.is_string()) Fail(source, path, "expected a string");
    return value.get<std::string>();
}

float ReadNumber(const json& value, const std::string& source, const std::string& path) {
    if (!value.is_number()) Fail(source, path, "expected a number");
    return value.get<float>();
}

NodeRect ReadRect(const json& value, const std::string& source, const std::string& path) {
    if (!value.is_object()) Fail(source, path, "expected an object with x, y, width and height");
    NodeRect rect;
    for (const auto& [key, item] : value.items()) {
        const std::string at = path + "/" + key;
        if (key == "x")
            rect.x = ReadNumber(item, source, at);
        else if (key == "y")
            rect.y = ReadNumber(item, source, at);
        else if (key == "width")
            rect.width = ReadNumber(item, source, at);
        else if (key == "height")
            rect.height = ReadNumber(item, source, at);
        else
            Fail(source, at, "unknown key (expected x, y, width or height)");
    }
    return rect;
}

DialogueNode ReadNode(const json& value, const std::string& source, const std::string& path) {
    if (!value.is_object()) Fail(source, path, "expected a node object");
    if (!value.contains("name")) Fail(source, path + "/name", "missing; every node needs a name");
    DialogueNode node;
    for (const auto& [key, item] : value.items()) {
        const std::string at = path + "/" + key;
        if (key == "name") {
            node.name = ReadString(item, source, at);
            if (node.name.empty()) Fail(source, at, "expected a non-empty name");
        } else if (key == "isPlayerSpeaking") {
            node.isPlayerSpeaking = ReadBool(item, source, at);
        } else if (key == "isCorrectPath") {
            node.isCorrectPath = ReadBool(item, source, at);
        } else if (key == "text") {
            node.text = ReadString(item, source, at);
        } else if (key == "children") {
            if (!item.is_array()) Fail(source, at, "expected a list of node names");
            for (std::size_t i = 0; i < item.size(); ++i)
                node.children.push_back(ReadString(item[i], source, at + "/" + std::to_string(i)));
        } else if (key == "rect") {
            node.rect = ReadRect(item, source, at);
        } else {
            Fail(source, at,
                 "unknown key (expected name, isPlayerSpeaking, isCorrectPath, text, children or rect)");
        }
    }
    return node;
}

} // namespace

std::shared_ptr<Dialogue> Dialogue::FromJson(const json& value, const std::string& source) {
    if (!value.is_object()) Fail(source, "", "expected an object with a \"nodes\" list");
    for (const auto& [key, item] : value.items())
        if (key != "nodes") Fail(source, "/" + key, "unknown key (expected nodes)");
    const auto nodes = value.find("nodes");
    if (nodes == value.end()) Fail(source, "/nodes", "missing; a conversation needs at least one node");
    if (!nodes->is_array()) Fail(source, "/nodes", "expected a list of nodes");
    if (nodes->empty()) Fail(source, "/nodes", "empty; a conversation needs at least one node");
    auto dialogue = std::make_shared<Dialogue>();
    for (std::size_t i = 0; i < nodes->size(); ++i)
        dialogue->nodes.push_back(
            std::make_unique<DialogueNode>(ReadNode((*nodes)[i], source, "/nodes/" + std::to_string(i))));
    dialogue->RebuildLookup();
    return dialogue;
}

std::shared_ptr<Dialogue> Dialogue::Parse(const std::string& text, const std::string& source) {
    json value;
    try {
        value = json::parse(text);
    } catch (const json::parse_error& e) {
        throw DialogueLoadError(source + ": not valid JSON (" + e.what() + ")");
    }
    return FromJson(value, source);
}

std::shared_ptr<Dialogue> Dialogue::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DialogueLoadError(file.string() + ": cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

DialogueNode& Dialogue::AddNode(DialogueNode node) {
    nodes.push_back(std::make_unique<DialogueNode>(std::move(node)));
    RebuildLookup();
    return *nodes.back();
}

void Dialogue::RebuildLookup() {
    nodeLookup.clear();
    for (const auto& node : nodes)
        nodeLookup[node->name] = node.get();
}

const DialogueNode* Dialogue::Find(const std::string& nodeName) const {
    const auto it = nodeLookup.find(nodeName);
    return it == nodeLookup.end() ? nullptr : it->second;
}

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
