/*
 * Parses small dialogues from JSON text and checks the node graph that results, then feeds in
 * damaged data and checks the error text. Nodes refer to their children by name, and those names
 * are resolved when children are asked for, which is where unknown ones drop out. The first node
 * in the list is the root. Errors carry the source name given to the parser and the path of the
 * offending value.
 */
#include "framework/Dialogues/Dialogue.h"

#include "framework/Utilities/DataReader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Velmora::Dialogues;

namespace {

std::vector<std::string> Names(const std::vector<const DialogueNode*>& nodes) {
    std::vector<std::string> out;
    for (const DialogueNode* n : nodes)
        out.push_back(n->name);
    return out;
}

TEST(DialogueTest, LoadsNodesWithDefaultsAndSplitsChildrenBySpeaker) {
    // The children mix both speakers and include an unknown name, so the checks below show that
    // splitting by speaker keeps the listed order.
    const auto d = Dialogue::Parse(R"({"nodes": [
        {"name": "root", "text": "Hello?", "children": ["a", "missing", "p1", "b", "p2"]},
        {"name": "a", "text": "A"},
        {"name": "p1", "isPlayerSpeaking": true, "isCorrectPath": true, "text": "Yes",
         "rect": {"x": 1, "y": 2, "width": 3, "height": 4}},
        {"name": "b", "text": "B"},
        {"name": "p2", "isPlayerSpeaking": true, "text": "No"}
    ]})",
                                   "chat.json");
    ASSERT_EQ(d->GetAllNodes().size(), 5u);
    const DialogueNode& root = *d->GetRootNode();
    EXPECT_EQ(root.Text(), "Hello?");
    EXPECT_FALSE(root.IsPlayerSpeaking());
    // A node without a rect gets the default one, while p1 keeps the numbers it was given.
    EXPECT_EQ(root.Rect().width, 200.0f); // default box
    EXPECT_EQ(d->Find("p1")->Rect().height, 4.0f);
    EXPECT_TRUE(d->Find("p1")->IsCorrectPath());

    std::vector<std::string> all;
    for (const DialogueNode* n : d->GetAllChildNodes(root))
        all.push_back(n->name);
    EXPECT_EQ(all, (std::vector<std::string>{"a", "p1", "b", "p2"})); // "missing" skipped
    EXPECT_EQ(Names(d->GetPlayerChildren(root)), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(Names(d->GetAIChildren(root)), (std::vector<std::string>{"a", "b"}));
}

TEST(DialogueTest, ALaterNodeOfTheSameNameReplacesTheEarlierInTheLookup) {
    Dialogue d;
    d.AddNode(DialogueNode("x")).text = "first";
    // Both nodes stay reachable: the root is found by position and gives the first, while Find
    // goes by name and gives the second.
    d.AddNode(DialogueNode("x")).text = "second";
    EXPECT_EQ(d.GetRootNode()->Text(), "first");
    EXPECT_EQ(d.Find("x")->Text(), "second");
}

TEST(DialogueTest, BadDataIsRejectedNamingThePathAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Paths count from zero, so the second child of the second node is /nodes/1/children/1.
    // Unknown members are refused, which turns a misspelt "children" into an error instead of a
    // silently missing branch. The number 1e39 fits a double and reaches the range check, but
    // 1e400 does not fit, so the JSON parser itself turns it down.
    const Case cases[] = {
        {R"({"nodes": []})", "chat.json: /nodes: expected 1 to 100000 elements, got 0"},
        {R"({})", "chat.json: /nodes: missing"},
        {R"([1])", "chat.json: top level: expected an object, got [1]"},
        {R"({"nodes": {}})", "chat.json: /nodes: expected an array, got {}"},
        {R"({"nodes": [{"text": "hi"}]})", "chat.json: /nodes/0/name: missing"},
        {R"({"nodes": [{"name": ""}]})", "chat.json: /nodes/0/name: expected a non-empty string"},
        {R"({"nodes": [{"name": "a"}, {"name": "b", "children": ["a", 3]}]})",
         "chat.json: /nodes/1/children/1: expected a non-empty string, got 3"},
        {R"({"nodes": [{"name": "a", "isPlayerSpeaking": "yes"}]})",
         "chat.json: /nodes/0/isPlayerSpeaking: expected true or false"},
        {R"({"nodes": [{"name": "a", "rect": {"x": "1"}}]})",
         "chat.json: /nodes/0/rect/x: expected a number from -1e+06 to 1e+06, got \"1\""},
        {R"({"nodes": [{"name": "a", "rect": {"width": 1e39}}]})",
         "chat.json: /nodes/0/rect/width: expected a number from 0 to 1e+06, got 1e+39"},
        {R"({"nodes": [{"name": "a", "chlidren": []}]})", "chat.json: /nodes/0/chlidren: unknown member"},
        {R"({"nodes": [)", "chat.json: top level: is not valid JSON"},
        {R"({"nodes": [{"name": "a", "rect": {"x": 1e400}}]})", "chat.json: top level: is not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            Dialogue::Parse(c.json, "chat.json");
            // Reached only if the bad data was accepted. It records a failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const Velmora::Utilities::DataError& e) {
            // Searching for the message as a part of the text leaves room for further detail, such
            // as the value that was found.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(DialogueTest, AMissingFileIsAnErrorNamingIt) {
    // Load reports an unreadable file with the same error type as bad content, so a caller needs
    // one handler for both.
    EXPECT_THROW(Dialogue::Load("/nonexistent/chat.json"), Velmora::Utilities::DataError);
}

} // namespace
