#pragma once

#include <filesystem>
#include <iosfwd>

namespace CLI {
class App;
}

namespace CoffeeShop {

// `save dump FILE`, `save write IN.json OUT.sav`, `save check FILE` under `app`. Each sets `exitCode`:
// 0 on success, 1 with the error (and its byte offset or JSON path) on stderr. Returns the `save` command,
// so the caller can tell whether it ran.
CLI::App* AddSaveCommands(CLI::App& app, int& exitCode);

int DumpSave(const std::filesystem::path& file, std::ostream& out, std::ostream& err);
int WriteSaveFromJson(const std::filesystem::path& json, const std::filesystem::path& file,
                      std::ostream& err);
int CheckSave(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

} // namespace CoffeeShop
