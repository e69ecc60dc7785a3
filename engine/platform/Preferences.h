#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace Velmora {

// The key-value store of integers and strings that survives restarts: one JSON file, rewritten atomically.
// Writes are kept in memory and flushed by Save() (the frame loop calls SaveIfDirty once per frame, and the
// destructor flushes). A key holds one kind; reading it as the other kind gives the default.
class Preferences {
public:
    // An empty path keeps everything in memory (tests of components that need no persistence).
    explicit Preferences(std::filesystem::path file = {});
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    bool Save();
    void SaveIfDirty() {
        if (dirty_) Save();
    }

    // True when the file existed at start but could not be read: it was moved aside (to movedAsideTo(),
    // empty when even that failed) and the store began empty, already written back as such.
    bool wasDamagedAtLoad() const { return damagedAtLoad_; }
    const std::filesystem::path& movedAsideTo() const { return movedAsideTo_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void Load();
    using Value = std::variant<int, std::string>;
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool damagedAtLoad_ = false;
    std::filesystem::path movedAsideTo_;
};

} // namespace Velmora
