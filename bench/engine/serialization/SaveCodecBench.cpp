// Decode and encode of whole saves. With VELMORA_BENCH_SAVES=DIR it also decodes DIR/full.sav and
// DIR/large.sav (the files scripts/bench-binaryformatter.sh times with the platform's formatter) and
// DIR/newer.sav.
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/NrbfDecoder.h"
#include "engine/serialization/SaveDocumentMapping.h"
#include "engine/serialization/SaveJson.h"
#include "tests/engine/serialization/HostileStreams.h"
#include "tests/engine/serialization/SampleSaves.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace S = Velmora::Serialization;

namespace {

const S::SaveDocument& Doc(int entities) {
    static const S::SaveDocument full = S::Samples::FullGame();
    static const S::SaveDocument large = S::Samples::Large(500);
    return entities == 500 ? large : full;
}

void Decode(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    for (auto _ : state) {
        auto doc = S::ReadSave(bytes);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

void BM_DecodeSave(benchmark::State& state) {
    Decode(state, *S::WriteSave(Doc(static_cast<int>(state.range(0)))));
}
BENCHMARK(BM_DecodeSave)->Arg(15)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_DecodeTreeOnly(benchmark::State& state) {
    const auto bytes = *S::WriteSave(Doc(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto tree = S::DecodeNrbf(bytes, S::RecordRegistry::Game());
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(BM_DecodeTreeOnly)->Arg(15)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_EncodeSave(benchmark::State& state) {
    const auto& doc = Doc(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto bytes = S::WriteSave(doc);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_EncodeSave)->Arg(15)->Arg(500)->Unit(benchmark::kMicrosecond);

// An array of `size` bytes filled with runs of nulls of `run` items each. Runs of one item stay within what
// the decoder allows and are all decoded; runs of 80 claim far more than the input holds and are refused
// once the allowance is spent. Either way the time follows the input's size.
void BM_DecodeNullRuns(benchmark::State& state) {
    const auto bytes = S::Hostile::NullRuns(static_cast<std::size_t>(state.range(0)),
                                            static_cast<std::int32_t>(state.range(1)));
    bool accepted = false;
    for (auto _ : state) {
        auto tree = S::DecodeNrbf(bytes, S::RecordRegistry::Game());
        accepted = tree.ok();
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["accepted"] = accepted;
}
BENCHMARK(BM_DecodeNullRuns)
    ->ArgsProduct({{10 << 10, 100 << 10, 1 << 20}, {1, 80}})
    ->ArgNames({"bytes", "run"})
    ->Unit(benchmark::kMillisecond);

// What `save write` and `save dump` do with a file of that many entities, without the file system.
const S::SaveDocument& LargeDoc(int entities) {
    static std::map<int, S::SaveDocument> docs;
    auto [it, added] = docs.try_emplace(entities);
    if (added) it->second = S::Samples::Large(entities);
    return it->second;
}

void BM_SaveToolWrite(benchmark::State& state) {
    const std::string json = S::SaveToJson(LargeDoc(static_cast<int>(state.range(0)))).dump(2);
    for (auto _ : state) {
        auto doc = S::SaveFromJsonText(json);
        auto bytes = S::WriteSave(doc.value());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["json_bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_SaveToolWrite)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveToolDump(benchmark::State& state) {
    const auto bytes = S::WriteSave(LargeDoc(static_cast<int>(state.range(0)))).value();
    for (auto _ : state) {
        auto doc = S::ReadSave(bytes);
        auto text = S::SaveToJson(doc.value()).dump(2);
        benchmark::DoNotOptimize(text);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveToolDump)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Files written by the platform's formatter, when the script provides them.
void BM_DecodeFormatterFile(benchmark::State& state, const char* name) {
    const char* dir = std::getenv("VELMORA_BENCH_SAVES");
    if (!dir) {
        state.SkipWithError("set VELMORA_BENCH_SAVES");
        return;
    }
    auto bytes = S::ReadFileBytes(std::filesystem::path(dir) / name);
    if (!bytes) {
        state.SkipWithError(bytes.error().message.c_str());
        return;
    }
    Decode(state, *bytes);
}
BENCHMARK_CAPTURE(BM_DecodeFormatterFile, full, "full.sav")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeFormatterFile, large, "large.sav")->Unit(benchmark::kMicrosecond);
// The full game from a later version, two of its states of a record type this one carries opaquely.
BENCHMARK_CAPTURE(BM_DecodeFormatterFile, newer, "newer.sav")->Unit(benchmark::kMicrosecond);

} // namespace
