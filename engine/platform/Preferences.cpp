/*
 * Holds integers and strings in a map that mirrors one JSON file. The constructor loads it,
 * setters change only the map and mark it dirty, and Save writes the whole map out. A file that
 * cannot be read is moved aside and the store starts empty.
 */
#include "engine/platform/Preferences.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/serialization/AtomicFile.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace Velmora {

Preferences::Preferences(std::filesystem::path file)
    : file_(std::move(file)) {
    if (!file_.empty()) Load();
}

Preferences::~Preferences() {
    SaveIfDirty();
}

void Preferences::Load() {
    std::error_code ec;
    // A missing file is an ordinary first start, not damage, so nothing is flagged or written.
    if (!std::filesystem::exists(file_, ec)) return;
    std::string problem;
    // A pipe or device in the file's place is refused unread, so it cannot stall the start.
    if (auto bytes = Serialization::ReadFileBytes(file_)) {
        try {
            const nlohmann::json doc = nlohmann::json::parse(bytes->begin(), bytes->end());
            if (!doc.is_object()) throw std::runtime_error("the root is not an object");
            // Entries collect in a local map and reach values_ only once all have passed, so a bad
            // entry never leaves half a file loaded.
            std::map<std::string, Value> read;
            for (const auto& [key, value] : doc.items()) {
                if (value.is_number_integer()) {
                    const auto v = value.get<long long>();
                    // One such number condemns the whole file: 3000000000 exceeds 2147483647, so
                    // the throw leads to the damage path below.
                    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                        throw std::runtime_error("\"" + key + "\" is outside the 32-bit range");
                    read.emplace(key, static_cast<int>(v));
                } else if (value.is_string()) {
                    read.emplace(key, value.get<std::string>());
                } else {
                    throw std::runtime_error("\"" + key + "\" is neither an integer nor a string");
                }
            }
            values_ = std::move(read);
            return;
        } catch (const std::exception& e) {
            problem = e.what();
        }
    } else {
        problem = bytes.error().message;
    }
    damagedAtLoad_ = true;
    movedAsideTo_ = FileSystem::MoveAside(file_);
    // Returning without Save leaves the damaged file in place until a later change is flushed over
    // it.
    if (movedAsideTo_.empty()) {
        Log::Error("preferences " + file_.string() + " are damaged (" + problem +
                   ") and cannot be moved aside; starting with empty preferences");
        return;
    }
    Log::Error("preferences " + file_.string() + " are damaged (" + problem + "); kept as " +
               movedAsideTo_.string() + ", starting with empty preferences");
    // Written back at once, so no later moment of this run finds the folder without a store.
    Save();
}

bool Preferences::Save() {
    // Cleared before the attempt, so after a failed write SaveIfDirty stays idle until another
    // change.
    dirty_ = false;
    if (file_.empty()) return true;
    // Starts as an object because a default json value is null, and an empty store would then fail
    // the root check in Load.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value))
            doc[key] = *i;
        else
            doc[key] = std::get<std::string>(value);
    }
    if (auto error = FileSystem::WriteAtomically(file_, doc.dump(2) + "\n")) {
        Log::Error("preferences not saved: " + *error);
        return false;
    }
    return true;
}

bool Preferences::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) {
    // Assignment also switches the kind: a key that held a string now holds an integer.
    values_[key] = value;
    dirty_ = true;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_ = true;
}

void Preferences::DeleteKey(const std::string& key) {
    // Erasing an absent key removes nothing, so it causes no write.
    if (values_.erase(key)) dirty_ = true;
}

void Preferences::DeleteAll() {
    // The file itself stays; the next flush rewrites it as an empty object.
    values_.clear();
    dirty_ = true;
}

} // namespace Velmora
