// One whole save of a played shop (read the file, merge, write a temporary file, rename), with and without
// the flush to disk, whose cost is the disk's; and what the autosave adds to a frame of play, averaged over
// its 30-second period. VELMORA_BENCH_DIR picks the folder (default: the temp folder).
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/serialization/AtomicFile.h"
#include "framework/Managers/PlayerRecordsManager.h"
#include "framework/Managers/VersionManager.h"
#include "framework/Saving/ISaveable.h"
#include "framework/Saving/SaveableEntity.h"
#include "framework/Saving/SavingSystem.h"
#include "framework/Saving/SavingWrapper.h"
#include "framework/Saving/StateAccess.h"
#include "framework/Utilities/SerializableVector3.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace S = Velmora::Serialization;
using Velmora::Utilities::SerializableVector3;

namespace {

// Stands for one of the shop's saveable components: its key and a state of the same shape.
class ShopState : public Velmora::Component, public Velmora::Saving::ISaveable {
public:
    std::string key;
    S::StateValue state = 0;
    S::StateValue CaptureState() override { return state; }
    void RestoreState(const S::StateValue& s) override { state = s; }
    std::string_view SaveKey() const override { return key; }
};

S::Record Unlocker(bool discovered, int price) {
    return S::Record{"EntityUnlocker+SaveData", {{"discovered", discovered}, {"remainingPrice", price}}};
}
S::Record Office(const char* type, const char* third, int a, int b, int c) {
    return S::Record{type, {{"currentSpeedUpgradeIndex", a}, {"currentCapacityUpgradeIndex", b}, {third, c}}};
}

struct Shop {
    explicit Shop(const std::filesystem::path& dir, bool autosave = false)
        : platform([&] {
            Velmora::PlatformOptions o;
            o.version = "1.0";
            o.dataPath = dir;
            return o;
        }())
        , scene(&platform) {
        auto guard = scene.DeferAwake();
        Velmora::GameObject& go = scene.CreateObject("saving");
        auto& records = go.AddComponent<Velmora::Managers::PlayerRecordsManager>();
        go.AddComponent<Velmora::Managers::VersionManager>().playerRecordsManager = &records;
        saving = &go.AddComponent<Velmora::Saving::SavingSystem>();
        if (autosave) go.AddComponent<Velmora::Saving::SavingWrapper>();

        using Velmora::Saving::Vector3Field;
        Entity("player", {{"PlayerMovement",
                           S::Record{"PlayerMovement+MovementSaveData",
                                     {{"position", Vector3Field(SerializableVector3(3.25f, 0, -7.5f))},
                                      {"rotation", Vector3Field(SerializableVector3(0, 90, 0))}}}},
                          {"Velmora.Currency.CurrencyManager", 1234}});
        for (int i = 0; i < 4; ++i)
            Entity("money-" + std::to_string(i), {{"MoneyZone", 5 * i}});
        for (int i = 0; i < 6; ++i)
            Entity("unlock-" + std::to_string(i), {{"EntityUnlocker", Unlocker(i < 4, i * 50)}});
        Entity("office-hr",
               {{"OfficeHRUI", Office("OfficeHRUI+OfficeHRData", "currentCountUpgradeIndex", 1, 2, 3)}});
        Entity("office-upgrade", {{"OfficeUpgradeUI", Office("OfficeUpgradeUI+OfficeUpgradeData",
                                                             "currentPriceUpgradeIndex", 2, 1, 4)}});
        Entity("tutorial", {{"TutorialManager", 7}});
        Entity("store", {{"Velmora.Store.StoreUI", S::StringList{{"hat-red", "apron-blue", "mug-gold"}}}});
    }

    void Entity(const std::string& id, std::initializer_list<std::pair<const char*, S::StateValue>> states) {
        Velmora::GameObject& go = scene.CreateObject(id);
        go.AddComponent<Velmora::Saving::SaveableEntity>().uniqueIdentifier = id;
        for (const auto& [key, state] : states) {
            auto& c = go.AddComponent<ShopState>();
            c.key = key;
            c.state = state;
        }
    }

    Velmora::Platform platform;
    Velmora::Scene scene;
    Velmora::Saving::SavingSystem* saving = nullptr;
};

std::filesystem::path BenchDir() {
    const char* env = std::getenv("VELMORA_BENCH_DIR");
    const std::filesystem::path base = env && *env ? env : std::filesystem::temp_directory_path();
    return base / ("velmora-saving-bench-" + std::to_string(::getpid()));
}

void BM_SavingSystemSave(benchmark::State& state) {
    const auto dir = BenchDir();
    {
        Shop shop(dir);
        shop.saving->writeOptions.flushToDisk = state.range(0) != 0;
        shop.saving->Save("save"); // the file a played game has, read again by every save
        for (auto _ : state) {
            shop.saving->Save("save");
            shop.saving->WaitForWrites(); // the whole save, the disk's part included
        }
        state.counters["file_bytes"] =
            static_cast<double>(std::filesystem::file_size(shop.saving->GetPathFromSaveFile("save")));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SavingSystemSave)->ArgName("flush")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What a saving frame costs the main thread, with the flush to disk: the capture and encoding, and with
// background:0 also waiting for the disk as the frame did when it wrote the file itself. The writes of
// background:1 finish outside the timing, as they do between two saves of play.
void BM_SavingFrame(benchmark::State& state) {
    const auto dir = BenchDir();
    {
        Shop shop(dir);
        shop.saving->Save("save");
        shop.saving->WaitForWrites();
        const bool background = state.range(0) != 0;
        for (auto _ : state) {
            shop.saving->Save("save");
            if (!background) shop.saving->WaitForWrites();
            state.PauseTiming();
            shop.saving->WaitForWrites();
            state.ResumeTiming();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SavingFrame)
    ->ArgName("background")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The file replacement alone (temporary file, write, rename over the old one) with the same bytes: the
// part of a save that is the file system's. The rest of a whole save is reading, merging and encoding.
void BM_ReplaceFileOnly(benchmark::State& state) {
    const auto dir = BenchDir();
    {
        Shop shop(dir);
        shop.saving->Save("save");
        shop.saving->WaitForWrites();
        const auto path = shop.saving->GetPathFromSaveFile("save");
        const auto bytes = *S::ReadFileBytes(path);
        S::AtomicWriteOptions options;
        options.flushToDisk = state.range(0) != 0;
        for (auto _ : state)
            benchmark::DoNotOptimize(S::WriteFileAtomically(path, bytes, options));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReplaceFileOnly)->ArgName("flush")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame of play with and without the autosave, in wall time: 18,000 frames at 60 Hz are ten autosave
// periods, so the time per iteration is the average frame, the rare saving frame included. The scene is
// otherwise nearly empty: the difference between the runs is the autosave's cost per frame. The saving
// frame alone costs what BM_SavingSystemSave shows.
void BM_PlayFrame(benchmark::State& state) {
    const auto dir = BenchDir();
    {
        Shop shop(dir, state.range(0) != 0);
        shop.saving->writeOptions.flushToDisk = state.range(1) != 0;
        shop.saving->Save("save");
        for (auto _ : state)
            shop.scene.StepFrames(1, 1.0f / 60.0f);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlayFrame)
    ->ArgNames({"autosave", "flush"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(18'000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
