/*
 * Implements the save subcommands as functions that take paths and streams and return an exit
 * code, plus the wiring that binds them to CLI11. Dumping and checking share Load, which reads and
 * decodes a file, and Report, which words its errors; writing goes the other way, from JSON text
 * through a document to bytes. Each step hands on either a value or an error, and the first error
 * ends the command with 1.
 */
#include "app/save/SaveCommands.h"

#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/SaveDocumentMapping.h"
#include "engine/serialization/SaveJson.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

namespace CoffeeShop {

namespace S = Velmora::Serialization;

namespace {

// A JSON save is a few times the size of the binary one.
constexpr std::size_t kMaxJsonBytes = 4 * S::DecodeLimits{}.maxInputBytes;

S::Result<S::SaveDocument> Load(const std::filesystem::path& file) {
    // The size limit is the decoder's own, so a file too large to decode is refused while reading.
    auto bytes = S::ReadFileBytes(file, S::DecodeLimits{}.maxInputBytes);
    if (!bytes) return bytes.error();
    if (bytes->empty()) return S::Error{0, file.string() + ": the file is empty, it holds no save"};
    return S::ReadSave(*bytes);
}

// The rfind call with position 0 is a "starts with" test. A message such as "a.sav: no access" for
// a.sav is printed as it stands; others get the path put in front, so it appears once.
void Report(const std::filesystem::path& file, const S::Error& e, std::ostream& err) {
    // Errors of reading the file already name it.
    if (e.message.rfind(file.string() + ": ", 0) == 0)
        err << e.message << "\n";
    else
        err << file.string() << ": " << e.ToString() << "\n";
}

} // namespace

int DumpSave(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    auto doc = Load(file);
    if (!doc) {
        Report(file, doc.error(), err);
        return 1;
    }
    out << S::SaveToJson(*doc).dump(2) << "\n";
    return 0;
}

// The target is touched only in the last step, after the JSON has been parsed and encoded, so bad
// input leaves an existing save as it was.
int WriteSaveFromJson(const std::filesystem::path& json, const std::filesystem::path& file,
                      std::ostream& err) {
    auto text = S::ReadFileBytes(json, kMaxJsonBytes);
    if (!text) {
        err << text.error().message << "\n";
        return 1;
    }
    auto doc = S::SaveFromJsonText(std::string(text->begin(), text->end()));
    if (!doc) {
        err << json.string() << ": " << doc.error().ToString() << "\n";
        return 1;
    }
    auto bytes = S::WriteSave(*doc);
    if (!bytes) {
        err << json.string() << ": " << bytes.error().ToString() << "\n";
        return 1;
    }
    if (auto s = S::WriteFileAtomically(file, *bytes); !s) {
        err << s.error().message << "\n";
        return 1;
    }
    return 0;
}

int CheckSave(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    auto doc = Load(file);
    if (!doc) {
        Report(file, doc.error(), err);
        return 1;
    }
    // The game keeps what it cannot read as written, so it loads; but that progress is not there to play.
    std::size_t states = 0, unreadable = 0;
    for (const auto& [id, components] : *doc) {
        // Unreadable states are counted here too: an entity with three states, one of them
        // damaged, adds 3 to states and 1 to unreadable. An entity marked unreadable as a whole
        // adds one more.
        states += components.size();
        if (components.unreadable) {
            ++unreadable;
            err << file.string() << ": entity '" << id << "' cannot be read, kept as written ("
                << components.unreadable->problem << ")\n";
        }
        // An opaque value with an empty problem text is not counted as damage; only one that
        // carries a problem is.
        for (const auto& [type, state] : components)
            if (const auto* o = std::get_if<S::OpaqueValue>(&state); o && !o->problem.empty()) {
                ++unreadable;
                err << file.string() << ": entity '" << id << "', " << type
                    << ": cannot be read, kept as written (" << o->problem << ")\n";
            }
    }
    if (unreadable > 0) {
        err << file.string() << ": damaged, " << doc->size() << " entities, " << states << " states, "
            << unreadable << " cannot be read\n";
        return 1;
    }
    out << file.string() << ": good, " << doc->size() << " entities, " << states << " states\n";
    return 0;
}

// The options keep references to their strings and write to them during the parse, after this
// function has returned. Each callback therefore holds a shared pointer that keeps its strings
// alive.
CLI::App* AddSaveCommands(CLI::App& app, int& exitCode) {
    CLI::App* save = app.add_subcommand("save", "Inspect, check and write save files");
    // Exactly one subcommand is needed, so a bare "save" is a parse error.
    save->require_subcommand(1);

    auto* dump = save->add_subcommand("dump", "Print a save file as JSON");
    auto dumpFile = std::make_shared<std::string>();
    dump->add_option("FILE", *dumpFile, "Save file")->required();
    dump->callback([&exitCode, dumpFile] { exitCode = DumpSave(*dumpFile, std::cout, std::cerr); });

    auto* write = save->add_subcommand("write", "Write a save file from JSON (replaces OUT atomically)");
    auto in = std::make_shared<std::string>();
    auto out = std::make_shared<std::string>();
    write->add_option("IN", *in, "JSON file")->required();
    write->add_option("OUT", *out, "Save file to write")->required();
    write->callback([&exitCode, in, out] { exitCode = WriteSaveFromJson(*in, *out, std::cerr); });

    auto* check = save->add_subcommand(
        "check", "Exit 0 for a good save file, 1 with the errors for a bad or damaged one");
    auto checkFile = std::make_shared<std::string>();
    check->add_option("FILE", *checkFile, "Save file")->required();
    check->callback([&exitCode, checkFile] { exitCode = CheckSave(*checkFile, std::cout, std::cerr); });
    return save;
}

} // namespace CoffeeShop
