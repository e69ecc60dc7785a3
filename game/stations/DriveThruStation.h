#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

#include <string>
#include <vector>

namespace Velmora {
class Transform;
}

class BaseProduct;
class DriveThruWorker;
class ProductDropArea;
class ProductPickupArea;
class TogoPack;

// The packing station: cups the player drops on dropArea are packed one at a time into the pack standing at
// processingPoint, at most one per productionSpeed + the 0.5 s jump; a full pack goes to pickupArea and a new
// empty one appears there on the next frame. The production timer stands still while a cup is in the air.
// A cup whose turn comes while no pack with a free slot stands there (the frame of a hand-over) stays on the
// counter with the timer run out, and goes into the next pack as soon as that exists.
class DriveThruStation : public Velmora::Component {
public:
    static constexpr float kPackGrowSeconds = 0.5f;

    Velmora::Ref<ProductDropArea> dropArea;           // set in the scene: cups to pack
    Velmora::Ref<ProductPickupArea> pickupArea;       // set in the scene: full packs
    Velmora::Ref<Velmora::Transform> processingPoint; // set in the scene
    Velmora::Ref<DriveThruWorker> worker;             // set in the scene; may be none
    Velmora::Prefab togoPackPrefab;                   // set in the scene: TogoPack at the root, with slots
    float productionSpeed = 1.0f;                     // seconds of waiting before each cup
    Velmora::Ref<TogoPack> currentToGo;               // the pack being filled
    float productionTimer = 0.0f;                     // productionSpeed at creation
    bool processingProduct = false;                   // a cup is on its way into the pack

    // Running totals (not saved): cups packed, full packs set out.
    int cupsPacked = 0;
    int packsMade = 0;

    DriveThruStation();

    // Problems that keep the station from running, one line each (empty when it can run); the pack template
    // is tried in a scratch scene. The scene loader rejects the data on any problem.
    std::vector<std::string> Validate() const;
    // Empty, or why the template is unusable: not buildable, no TogoPack at its root, or no slot.
    static std::string CheckPackTemplate(const Velmora::Prefab& prefab);

protected:
    void Awake() override;
    void Update() override;

private:
    void ProcessProducts();
    // False while no pack with a free slot stands at the processing point.
    bool ProcessToGo();
    void ProcessProduct();
    void ProcessCoffeeProduct();

    bool stopped_ = false; // a pack template without slots: reported once, then the station rests
    Velmora::Ref<BaseProduct> flyingCup_;
};
