#pragma once

#include "engine/core/Ref.h"
#include "framework/Utilities/DataReader.h"

#include <cstdint>
#include <filesystem>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Velmora {
class Button;
class Component;
class Scene;
} // namespace Velmora

struct ShopLayout;

// The staff and the two offices of the shop, from <shop>/staff.json: where the offices and the staff spawn
// points are, how staff walk and carry, and the six upgrade tracks.
struct ShopStaffData {
    struct Track {
        std::vector<std::int32_t> prices;
        std::vector<float> values;
        std::vector<std::string> requiredSpots; // unlock spot ids per level; "" for none
    };
    struct Office {
        std::string id; // saveable identifier of its panel
        glm::vec3 center{0.0f};
        glm::vec3 size{3.0f, 0.0f, 3.0f};
    };
    bool present = false;
    Office hr, upgrades;
    std::vector<glm::vec3> spawnPoints;
    float staffSpeed = 3.0f; // the template's agent speed before the first track value applies
    float carrySeconds = 0.4f;
    float servingThreshold = 1.5f;
    Track staffSpeedTrack, staffCapacityTrack, staffCountTrack;
    Track playerSpeedTrack, playerCapacityTrack, priceTrack;
};

// Reads <directory>/staff.json when it exists (no file: no staff, no offices). Checks every value, that the
// tracks can be used (OfficeHRUI::CheckTracks, OfficeUpgradeUI::CheckTracks), that there is a spawn point
// (StaffManager::CheckSpawnPoints) and that required spots name unlock spots of `layout`; throws
// Velmora::Utilities::DataError at the first problem.
ShopStaffData LoadShopStaffData(const std::filesystem::path& directory, const ShopLayout& layout,
                                const Velmora::Utilities::DataOverrides& overrides = {});

// Adds the staff manager, both office zones and their panels (screen-space, hidden until the player stands
// in the office). Call inside the shop's builder, before the saving object, after the unlock spots.
void BuildShopStaff(Velmora::Scene& scene, const ShopStaffData& data);

// For the autopilot: the next purchase worth making with `balance` (hiring first, then the price, then the
// staff's tuning, then the barista's), as the office to stand in and the card button to press there.
struct OfficeErrand {
    glm::vec3 goal{0.0f};
    Velmora::Ref<Velmora::Component> office;
    Velmora::Ref<Velmora::Button> button;
    int levelsBefore = 0;
};
std::optional<OfficeErrand> ChooseOfficeErrand(Velmora::Scene& scene, std::int32_t balance);
// Levels bought in both offices, all tracks together.
int OfficeLevels(Velmora::Scene& scene);
