// Interop with the platform's own formatter, run under Mono as a black box (interop/SaveInterop.cs).
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/SaveDocumentMapping.h"
#include "engine/serialization/SaveJson.h"

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace Velmora::Serialization {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Each name stands for a pair of files made by the Mono peer: a .sav from its formatter and a
// .json with the content it should decode to.
const char* const kCases[] = {"full", "edges", "empty", "large"};

// Floats compare by their single-precision bits, so -0 and NaN count; key order does not.
Json Normalize(const Json& j) {
    // Rebuilds the value from the leaves up, so that a plain == on two normalized trees applies
    // the float rule at every depth.
    if (j.is_object()) {
        Json out = Json::object();
        for (const auto& [k, v] : j.items())
            out[k] = Normalize(v);
        return out;
    }
    if (j.is_array()) {
        Json out = Json::array();
        for (const auto& v : j)
            out.push_back(Normalize(v));
        return out;
    }
    // Narrowing comes first, so 0.1 and 0.10000000149011612 both become "f3dcccccd", while 0.0 and
    // -0.0 become "f00000000" and "f80000000". Integers do not pass here, so 1 and 1.0 stay
    // different.
    if (j.is_number_float()) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "f%08x",
                      std::bit_cast<std::uint32_t>(static_cast<float>(j.get<double>())));
        return buf;
    }
    return j;
}

// A file that cannot be opened gives an empty string, which Json::parse then rejects by throwing,
// so a missing file still fails the test.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct RunResult {
    // Stays -1 if the command could not be started. Otherwise it is the wait status from pclose: 0
    // means a clean exit with code 0, but another value is not the exit code itself.
    int status = -1;
    std::string out;
};

RunResult RunCommand(const std::string& cmd) {
    RunResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    // Reads to the end before pclose, since a child with more output than the pipe holds would
    // block on writing while we waited for it to exit. Only standard output is captured.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    r.status = ::pclose(p);
    return r;
}

// The peer writes its files once for the whole suite and the tests share them. A test that writes
// must therefore use names of its own, such as .ours.sav or the next folder, and leave the peer's
// files as they are.
class MonoInterop : public ::testing::Test {
protected:
    // Asserts nothing itself: trouble here leaves written_ false, and SetUp decides for each test.
    // An empty program path means a skip, but a path whose file does not exist, or a failed run,
    // makes the tests fail.
    static void SetUpTestSuite() {
        if (std::string(VELMORA_INTEROP_EXE).empty() || !fs::exists(VELMORA_INTEROP_EXE)) return;
        dir_ = fs::temp_directory_path() / ("velmora-interop-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        const auto r = RunCommand(Mono() + " write '" + dir_.string() + "'");
        written_ = r.status == 0;
    }
    static void TearDownTestSuite() {
        // dir_ is still empty if the setup returned early, and then there is nothing to remove.
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    void SetUp() override {
        if (std::string(VELMORA_INTEROP_EXE).empty())
            GTEST_SKIP() << "Mono (mcs, mono) not found; interop skipped";
        ASSERT_TRUE(written_) << "the Mono peer could not write its files";
    }
    // popen hands the line to a shell, so the quotes keep a path with spaces in one piece.
    static std::string Mono() { return std::string("'") + VELMORA_MONO + "' '" + VELMORA_INTEROP_EXE + "'"; }

    // Static because the test framework makes a new fixture object for each test, while these must
    // last for the suite.
    static inline fs::path dir_;
    static inline bool written_ = false;
};

TEST_F(MonoInterop, FilesWrittenByTheFormatterDecodeToTheSameContent) {
    for (const char* name : kCases) {
        auto bytes = ReadFileBytes(dir_ / (std::string(name) + ".sav"));
        ASSERT_TRUE(bytes.ok());
        auto doc = ReadSave(*bytes);
        ASSERT_TRUE(doc.ok()) << name << ": " << doc.error().ToString();
        const Json expected = Json::parse(ReadText(dir_ / (std::string(name) + ".json")));
        // Our side goes through text as well, so the numbers of both sides come from the same
        // parser before they are compared.
        EXPECT_EQ(Normalize(Json::parse(SaveToJson(*doc).dump())), Normalize(expected)) << name;
    }
}

// Another build's library name and version are no reason to throw its saves away.
TEST_F(MonoInterop, FilesOfAnotherBuildOfTheGameDecodeToTheSameContent) {
    const fs::path next = dir_ / "next";
    fs::create_directories(next);
    const auto r = RunCommand(std::string("'") + VELMORA_MONO + "' '" + VELMORA_INTEROP_NEXT_EXE +
                              "' write '" + next.string() + "'");
    ASSERT_EQ(r.status, 0);
    for (const char* name : kCases) {
        auto bytes = ReadFileBytes(next / (std::string(name) + ".sav"));
        ASSERT_TRUE(bytes.ok());
        // Makes sure the test has something to prove: the raw bytes must really name the other
        // library, or decoding them would say nothing about foreign names.
        if (std::string(name) == "full") {
            ASSERT_NE(std::string(bytes->begin(), bytes->end()).find("CoffeeShopNext, Version=2.3.0.0"),
                      std::string::npos);
        }
        auto doc = ReadSave(*bytes);
        ASSERT_TRUE(doc.ok()) << name << ": " << doc.error().ToString();
        const Json expected = Json::parse(ReadText(next / (std::string(name) + ".json")));
        EXPECT_EQ(Normalize(Json::parse(SaveToJson(*doc).dump())), Normalize(expected)) << name;
        // A rewrite names our own library.
        const auto ours = WriteSave(*doc).value();
        EXPECT_EQ(std::string(ours.begin(), ours.end()).find("CoffeeShopNext"), std::string::npos) << name;
    }
}

// The opposite direction. The document is built from the peer's JSON rather than its .sav, so our
// decoder plays no part, and the formatter's dump of our file is the judge.
TEST_F(MonoInterop, FilesWeWriteLoadInTheFormatterWithTheSameContent) {
    for (const char* name : kCases) {
        const std::string text = ReadText(dir_ / (std::string(name) + ".json"));
        auto doc = SaveFromJsonText(text);
        ASSERT_TRUE(doc.ok()) << name << ": " << doc.error().ToString();
        auto bytes = WriteSave(*doc);
        ASSERT_TRUE(bytes.ok());
        const fs::path ours = dir_ / (std::string(name) + ".ours.sav");
        ASSERT_TRUE(WriteFileAtomically(ours, *bytes, {.flushToDisk = false}).ok());
        const auto r = RunCommand(Mono() + " dump '" + ours.string() + "'");
        ASSERT_EQ(r.status, 0) << name << ": the formatter rejected our file";
        EXPECT_EQ(Normalize(Json::parse(r.out)), Normalize(Json::parse(text))) << name;
    }
}

TEST_F(MonoInterop, RewritingAFormatterFileKeepsEveryEntry) {
    auto bytes = ReadFileBytes(dir_ / "edges.sav");
    ASSERT_TRUE(bytes.ok());
    auto doc = ReadSave(*bytes);
    ASSERT_TRUE(doc.ok());
    auto again = ReadSave(*WriteSave(*doc));
    ASSERT_TRUE(again.ok());
    // Compares the decoded documents, not the bytes, so the rewrite may lay out the file
    // differently.
    EXPECT_EQ(*again, *doc);
}

// A later version's file: its records of a type this game does not register are carried, not interpreted.
TEST_F(MonoInterop, ANewerVersionsUnknownRecordsAreKeptThroughARewriteAndTheJsonTools) {
    auto bytes = ReadFileBytes(dir_ / "newer.sav");
    ASSERT_TRUE(bytes.ok());
    auto doc = ReadSave(*bytes);
    ASSERT_TRUE(doc.ok()) << doc.error().ToString();
    const Json expected = Normalize(Json::parse(ReadText(dir_ / "newer.json")));

    // Every known state reads as the formatter wrote it; the two unknown ones are opaque.
    Json known = expected;
    // The two unknown states are taken out of both sides: here from the expected content, and from
    // ours in the loop once each has been checked. What is left must match exactly.
    known["newer"].erase("NewThing");
    known["tutorial"].erase("TutorialManager");
    Json ours = Normalize(Json::parse(SaveToJson(*doc).dump()));
    for (const auto& [entity, component] : std::vector<std::pair<std::string, std::string>>{
             {"newer", "NewThing"}, {"tutorial", "TutorialManager"}}) {
        const StateValue& state = doc->at(entity).at(component);
        ASSERT_TRUE(std::holds_alternative<OpaqueValue>(state)) << entity;
        EXPECT_EQ(DescribeState(state), "record NewThing+NewData (not known to this version)");
        // The key marks a state carried without being interpreted. SaveFromJsonText must turn it
        // back into an equal value, which the comparison of fromJson with doc checks.
        EXPECT_TRUE(ours[entity][component].contains("$opaque"));
        ours[entity].erase(component);
    }
    EXPECT_EQ(ours, known);

    // Rewritten by us, directly and through the JSON tools, the formatter reads the same content back.
    const std::string json = SaveToJson(*doc).dump();
    auto fromJson = SaveFromJsonText(json);
    ASSERT_TRUE(fromJson.ok()) << fromJson.error().ToString();
    EXPECT_EQ(*fromJson, *doc);
    // Writes two documents, the one read from the file and the one that went through JSON. They
    // use the same path in turn, so each is dumped before the next replaces it.
    for (const SaveDocument* d : {&*doc, &*fromJson}) {
        auto written = WriteSave(*d);
        ASSERT_TRUE(written.ok()) << written.error().ToString();
        const fs::path path = dir_ / "newer.ours.sav";
        ASSERT_TRUE(WriteFileAtomically(path, *written, {.flushToDisk = false}).ok());
        const auto r = RunCommand(Mono() + " dump '" + path.string() + "'");
        ASSERT_EQ(r.status, 0) << "the formatter rejected our rewrite";
        // Compared with the full expected content, not with known: the formatter does understand
        // the two types, so a loss inside the opaque data would show here.
        EXPECT_EQ(Normalize(Json::parse(r.out)), expected);
        auto again = ReadSave(*written);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(*again, *doc);
    }
}

} // namespace
} // namespace Velmora::Serialization
