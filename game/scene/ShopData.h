#pragma once

#include "framework/Utilities/DataReader.h"
#include "game/away/OfflineEarnings.h"
#include "game/scene/ShopStaff.h"

#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

// The coffee shop as data: where things stand (layout.json) and how fast and dear they are (tuning.json).
// Positions are world units on the floor (y up); yaw in degrees.
struct ShopLayout {
    struct Wall {
        glm::vec2 from{0.0f}, to{0.0f}; // (x, z)
        float height = 0.0f;            // 0: the walls' height
    };
    struct Machine {
        std::string name;
        glm::vec3 position{0.0f};
        float yaw = 0.0f;
        int slots = 4;
    };
    struct Table {
        std::string id;      // the name bindings use
        std::string moneyId; // saveable identifier of its money pile
        glm::vec3 position{0.0f};
        float yaw = 0.0f;
        int seats = 2;
        bool open = false; // open from the start; otherwise an unlock spot guards it
    };
    struct UnlockSpot {
        std::string id; // saveable identifier and binding name
        glm::vec3 position{0.0f};
        int table = 0; // index into tables: what it guards; -1 when it guards the drive-thru
        int price = 150;
        bool discovered = false;
    };
    struct DriveThru {
        bool present = false;
        std::string moneyId;     // saveable identifier of the lane's money pile
        glm::vec3 counter{0.0f}; // the station's cup counter; the pieces below face -z, stood at from -z
        glm::vec3 station{0.0f}; // the packing table with its figure
        glm::vec3 pickup{0.0f};  // where full packs wait
        glm::vec3 window{0.0f};  // the lane's counter for packs
        glm::vec3 pile{0.0f};    // the lane's money pile
        glm::vec3 start{0.0f}, wait{0.0f}, end{0.0f}; // the cars' points
        float carYaw = 0.0f;                          // degrees; cars keep it all along the lane
        int packSlots = 4;
        float productionSpeed = 1.0f;
        std::vector<glm::vec4> cars; // one car template per colour
    };
    struct TutorialMarker {
        glm::vec3 position{0.0f};
        bool moveCameraOnStart = false;
        // What clears it: "pickUp" (the player carries a cup), "serve" (the target table got cups),
        // "collect" (money taken from the target pile), "pay" (the target unlock spot paid); empty: walking
        // in.
        std::string asks;
        std::string target; // a table id, a pile's moneyId or a spot id, as asks wants
    };
    struct Tutorial {
        std::string id; // saveable identifier; empty: no tutorial
        float distanceToShowCamera = 5.0f;
        float cameraHoldSeconds = 1.0f;
        std::vector<TutorialMarker> markers; // in the order they are shown
    };
    // A trigger zone: a box `size` wide, standing on the floor, its foot `offset` from its owner's origin.
    struct Zone {
        glm::vec3 size{1.0f};
        glm::vec3 offset{0.0f};
    };
    // Where the player (or a worker, a customer) must stand for each kind of piece to notice it.
    struct Zones {
        Zone machine{{3.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.6f}};
        Zone table{{3.0f, 2.0f, 2.7f}};
        Zone pile{{1.5f, 2.0f, 1.3f}};
        Zone unlockSpot{{1.6f, 2.0f, 1.6f}};
        Zone bin{{1.6f, 2.0f, 1.6f}};
        Zone exit{{2.2f, 2.0f, 1.6f}};
        Zone driveThruPiece{{1.0f, 2.0f, 1.6f}, {0.0f, 0.0f, -0.7f}}; // reaching out in front of it
        Zone tutorialMarker{{0.8f, 2.0f, 0.8f}};
    };
    struct Binding {
        std::string publisher, event, target, operation;
    };
    struct Area {
        std::string name;
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
    };
    struct Prop {
        std::string shape; // box, sphere, cylinder, capsule, cone
        glm::vec3 position{0.0f};
        glm::vec3 size{1.0f};
        glm::vec4 color{1.0f};
    };

    glm::vec2 floorSize{20.0f, 16.0f};
    glm::vec4 floorColor{0.9f, 0.85f, 0.75f, 1.0f};
    std::vector<Wall> walls;
    float wallHeight = 2.0f;
    float wallThickness = 0.4f;
    glm::vec4 wallColor{0.6f, 0.45f, 0.35f, 1.0f};
    glm::vec3 entrance{0.0f};
    glm::vec3 spawnPoint{0.0f};
    glm::vec3 exit{0.0f};
    std::vector<glm::vec3> queue; // back of the line first
    std::string playerId = "player";
    glm::vec3 playerPosition{0.0f};
    float cameraYaw = 45.0f, cameraPitch = 45.0f, cameraDistance = 20.0f, cameraFieldOfView = 40.0f;
    float cameraInset = 3.5f;                // the view's centre keeps this far inside the floor's edge
    float counterTop = 0.82f;                // height above a counter's base at which its top holds items
    glm::vec3 tablePile{0.0f, 0.0f, -1.85f}; // where a table's bills pile up, in the table's frame
    float seatDistance = 1.25f;              // from a table's centre to its seats, on both long sides
    Zones zones;
    std::vector<Machine> machines;
    std::vector<Table> tables;
    std::vector<UnlockSpot> unlockSpots;
    std::vector<Binding> bindings;
    std::vector<Area> reserved; // kept free for the offices, the drive-thru and the tutorial markers
    std::vector<Prop> props;
    bool hasBin = false;
    glm::vec3 binPosition{0.0f};
    DriveThru driveThru;
    Tutorial tutorial;
};

struct ShopTuning {
    int price = 1; // one bill
    int initialCurrency = 0;
    float playerSpeed = 6.0f;
    int playerCapacity = 5;
    float pickupDelay = 1.0f, pickupSpeed = 5.0f; // cooldown units and their rate: delay / speed seconds
    float dropDelay = 1.0f, dropSpeed = 5.0f;
    float machineRate = 1.0f; // cups per second
    int machineLayers = 3;
    float cupHeight = 0.22f;
    float customerSpeed = 3.0f;
    float productUseTime = 1.0f;
    float minSitTime = 10.0f, maxSitTime = 30.0f;
    int billsPerProduct = 5;
    int billsPerPack = 25; // a car's payment for one to-go pack
    float billMaxRotation = 20.0f;
    float paymentDuration = 30.0f; // pay-in steps per spot
    float vibrationDelay = 0.1f;
    OfflineTuning offline; // what the shop earns while the player is away
};

struct ShopData {
    std::filesystem::path directory;
    ShopLayout layout;
    ShopTuning tuning;
    ShopStaffData staff; // staff.json; not present without it
};

// Reads <directory>/layout.json, tuning.json and staff.json with `overrides` applied, checks every value
// against its range, every index, that the saveable identifiers are unique and that every binding names a
// publisher, event, target and operation that exist. Throws Velmora::Utilities::DataError at the first
// problem.
ShopData LoadShopData(const std::filesystem::path& directory,
                      const Velmora::Utilities::DataOverrides& overrides = {});

// Bounds of the shop's data beyond which it stops being a shop.
namespace ShopRanges {
inline constexpr float kWorld = 1000.0f; // every coordinate lies within +-kWorld
inline constexpr float kMinFloor = 2.0f, kMaxFloor = 100.0f;
} // namespace ShopRanges

// The binding vocabulary: which events each kind of named thing raises and which operations it offers.
namespace ShopBindingNames {
inline constexpr const char* kOnUnlocked = "onUnlocked";
inline constexpr const char* kDiscover = "Discover";
inline constexpr const char* kUnlock = "Unlock";
} // namespace ShopBindingNames
