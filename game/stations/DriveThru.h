#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/tweens/Tween.h"

#include <string>
#include <vector>

namespace Velmora {
class Transform;
namespace Managers {
class GameplayManager;
}
} // namespace Velmora

class DriveThruCar;
class MoneyZone;
class ProductDropArea;

// The drive-thru lane: one car at a time drives from startPoint to the window at waitPoint, takes the top
// pack of productDropArea, pays into moneyZone from where it stands, and drives off to endPoint, where it
// vanishes with its pack and the next car appears. Cars keep the rotation they were made with. The first
// car comes with the start of the game, or at once if the game already runs when the lane starts (a lane
// revealed by an unlock spot mid-game); a lane hidden at that moment sends it when it shows again. Nothing of
// it is saved.
class DriveThru : public Velmora::Component {
public:
    static constexpr float kDriveSeconds = 1.5f; // from point to point
    static constexpr float kPayPauseSeconds = 0.5f;

    Velmora::Ref<ProductDropArea> productDropArea; // set in the scene: where packs are put for the cars
    std::vector<Velmora::Prefab>
        carPrefabs;                    // set in the scene: DriveThruCar at each root; one is drawn per car
    Velmora::Ref<MoneyZone> moneyZone; // set in the scene
    Velmora::Ref<Velmora::Transform> startPoint;                      // set in the scene
    Velmora::Ref<Velmora::Transform> waitPoint;                       // set in the scene: the window
    Velmora::Ref<Velmora::Transform> endPoint;                        // set in the scene
    Velmora::Ref<Velmora::Managers::GameplayManager> gameplayManager; // found at creation
    Velmora::Ref<DriveThruCar> currentCar;                            // at most one on the lane
    bool isCarReady = false;                                          // the current car waits at the window

    // Running totals (not saved): packs taken by cars, cars that drove up.
    int packsSold = 0;
    int carsArrived = 0;

    DriveThru();

    // Problems that keep the lane from running, one line each (empty when it can run): missing references,
    // no car template, a template without a DriveThruCar at its root. Templates are tried in a scratch
    // scene, so this may run before the lane's own scene has started. The scene loader rejects the data on
    // any problem.
    std::vector<std::string> Validate() const;
    static std::vector<std::string> CheckCarTemplates(const std::vector<Velmora::Prefab>& templates);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void GetNewCar();
    Velmora::Prefab* GetRandomCar();
    Velmora::Tween MoveCarToPoint(Velmora::Transform& point);
    void ServeCar();
    Velmora::Routine SendCar();

    bool reportedNoCars_ = false;
};
