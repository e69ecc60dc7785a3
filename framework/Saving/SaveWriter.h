#pragma once

#include "engine/serialization/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Saving {

// Replaces save files on a thread of its own (temporary file, flush to disk, rename), so that no frame waits
// for the disk. One write is in flight at a time; a write of a file that is still waiting its turn replaces
// that one, as only the newest state matters. Destroying the writer waits for every write handed to it.
class SaveWriter {
public:
    struct Outcome {
        std::filesystem::path path;
        std::string error; // empty: written
    };

    SaveWriter();
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void Write(std::filesystem::path path, std::vector<std::uint8_t> bytes,
               Serialization::AtomicWriteOptions options);
    // Blocks until every write handed over is done.
    void Wait();
    // Cheap enough for every frame: true when TakeOutcomes has something.
    bool hasOutcomes() const;
    // What the writes finished since the last call came to, oldest first.
    std::vector<Outcome> TakeOutcomes();

private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
};

} // namespace Velmora::Saving
