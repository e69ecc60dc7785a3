/*
 * Checks that showing an end panel activates it first and then hides the listed objects one by
 * one. Probe components on those objects write their names to a shared list when disabled, which
 * makes the order visible.
 */
#include "framework/Managers/UIManager.h"

#include "support/SceneFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace Velmora;
using Velmora::Managers::UIManager;

namespace {

// Shared by the probes and outliving each fixture, so it is cleared before a run is measured.
std::vector<std::string> disabled;

class DisableProbe : public Component {
protected:
    void OnDisable() override { disabled.push_back(gameObject().name); }
};

class UIManagerTest : public Testing::SceneFixture {
protected:
    UIManagerTest() {
        disabled.clear();
        ui = &Make("ui").AddComponent<UIManager>();
        for (const char* name : {"a", "b", "c"}) {
            GameObject& go = Make(name);
            go.AddComponent<DisableProbe>();
            ui->objectsToHideOnEnd.emplace_back(&go);
        }
        panel = &Make("panel");
        panel->SetActive(false);
        ui->completeUI = panel;
        ui->failUI = panel;
    }
    UIManager* ui;
    GameObject* panel;
};

TEST_F(UIManagerTest, EachPanelShowsItselfThenHidesTheEndObjectsInOrder) {
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "fail");
        disabled.clear();
        panel->SetActive(false);
        // The first pass leaves these hidden; they must be active again for the second to disable
        // them.
        for (auto& o : ui->objectsToHideOnEnd)
            o->SetActive(true);
        complete ? ui->ShowCompleteUI() : ui->ShowFailUI();
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(disabled, (std::vector<std::string>{"a", "b", "c"}));
    }
}

TEST_F(UIManagerTest, ADestroyedEndObjectStopsTheHidingWithAnError) {
    scene().Destroy(*ui->objectsToHideOnEnd[1]);
    Frames(1);
    // Drops whatever the destruction itself recorded, leaving just the names from the call below.
    disabled.clear();
    EXPECT_THROW(ui->ShowCompleteUI(), std::runtime_error);
    EXPECT_TRUE(panel->activeSelf());
    // The panel is shown and a is hidden before the missing b raises the error, so c is never
    // reached.
    EXPECT_EQ(disabled, (std::vector<std::string>{"a"}));
}

} // namespace
