// The save tools on files that are not saves: each is refused at once with the reason, and what the tools
// write the game reads.
#include "app/save/SaveCommands.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace CoffeeShop {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty directory to write in and two streams to collect what the commands
// print. The streams keep their text from call to call, so a test clears one with str("") before
// it looks for the output of a single command.
class SaveCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory.
        dir_ = fs::temp_directory_path() / ("save-commands-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    fs::path dir_;
    std::ostringstream out_, err_;
};

TEST_F(SaveCommandsTest, DumpAndCheckRefuseWhatIsNoRegularSaveFileAtOnce) {
    const fs::path fifo = dir_ / "pipe";
    // Nothing ever writes to this pipe, so an ordinary open for reading would wait forever; a
    // command has to check the file's type first.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = dir_ / "big.sav";
    std::ofstream(big).close();
    // One byte over the limit: 64 << 20 is the 67108864 named in the message. Resizing sets the
    // length without writing 64 MiB from here.
    fs::resize_file(big, (64u << 20) + 1);
    const struct {
        fs::path file;
        const char* message;
    } cases[] = {
        {"/dev/zero", "expected a regular file, got a device"},
        {"/dev/urandom", "expected a regular file, got a device"},
        {dir_, "expected a file, got a directory"},
        {fifo, "expected a regular file, got a device, pipe"},
        {big, "expected at most 67108864 bytes"},
        {dir_ / "missing.sav", "missing.sav: there is no such file"},
        {Write("empty.sav", ""), "holds no save"},
    };
    for (const auto& c : cases) {
        for (auto* command : {&CheckSave, &DumpSave}) {
            // Emptied for each command, so a message from the one before cannot satisfy the
            // search.
            err_.str("");
            EXPECT_EQ(command(c.file, out_, err_), 1) << c.file;
            EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.file << ": " << err_.str();
        }
    }
}

TEST_F(SaveCommandsTest, ANullEntityGoesThroughDumpAndWriteAndCheckCallsTheSaveDamaged) {
    const fs::path json =
        Write("in.json", R"({"gone": null, "player": {"Velmora.Currency.CurrencyManager": 250}})");
    const fs::path save = dir_ / "save.sav";
    ASSERT_EQ(WriteSaveFromJson(json, save, err_), 0) << err_.str();
    ASSERT_EQ(DumpSave(save, out_, err_), 0) << err_.str();
    EXPECT_NE(out_.str().find("\"gone\": null"), std::string::npos) << out_.str();
    // The game would start on it, but not with all the progress: check lists what is lost and fails.
    out_.str("");
    EXPECT_EQ(CheckSave(save, out_, err_), 1);
    EXPECT_NE(err_.str().find("entity 'gone' cannot be read"), std::string::npos) << err_.str();
    // The null entity is counted among the two entities but has no state; the one state is the
    // player's, and the one that cannot be read is 'gone'.
    EXPECT_NE(err_.str().find("damaged, 2 entities, 1 states, 1 cannot be read"), std::string::npos)
        << err_.str();
    // The dump was cleared from out_ before the check, so this searches only what CheckSave
    // printed.
    EXPECT_EQ(out_.str().find("good"), std::string::npos) << out_.str();

    // Writes over the damaged save at the same path; without the null entity both counts are one
    // and the check passes.
    ASSERT_EQ(WriteSaveFromJson(
                  Write("good.json", R"({"player": {"Velmora.Currency.CurrencyManager": 250}})"), save, err_),
              0);
    out_.str("");
    EXPECT_EQ(CheckSave(save, out_, err_), 0);
    EXPECT_NE(out_.str().find("good, 1 entities, 1 states"), std::string::npos) << out_.str();
}

TEST_F(SaveCommandsTest, WriteRefusesAFileTheReaderWouldRefuse) {
    std::string items = "[";
    // Builds one array of a million nulls, about 5 MB of valid JSON: four characters for the first
    // and five for each later one.
    for (int i = 0; i < 1'000'000; ++i)
        items += i ? ",null" : "null";
    items += "]";
    const fs::path json = Write("in.json", R"({"store": {"Velmora.Store.StoreUI": )" + items + "}}");
    const fs::path save = dir_ / "save.sav";
    EXPECT_EQ(WriteSaveFromJson(json, save, err_), 1);
    EXPECT_NE(err_.str().find("would be refused when read back"), std::string::npos) << err_.str();
    // A refused write must leave nothing at the target path, or the game could later find a file
    // it cannot read.
    EXPECT_FALSE(fs::exists(save));
}

} // namespace
} // namespace CoffeeShop
