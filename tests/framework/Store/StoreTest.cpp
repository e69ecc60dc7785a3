/*
 * Drives a store panel with a wallet, a renderer and a save file, and checks what the player would
 * see after tapping. Start builds the scene and opens the panel, Click goes through an item's own
 * button, and Panel takes a snapshot of the item views that can be compared as a whole. Frames and
 * Seconds let the effects of a tap arrive, so they stand between a click and checks of sounds,
 * materials or saved data. A test of persistence calls Restart and then Start again, since the
 * fixture's pointers are filled by Start.
 */
#include "../Saving/SavingTestSupport.h"
#include "engine/platform/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Store/StoreData.h"
#include "framework/Store/StoreItemUI.h"
#include "framework/Store/StorePanel.h"
#include "framework/Store/StoreUI.h"
#include "framework/Utilities/DataReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

using namespace Velmora;
using namespace Velmora::Store;
namespace S = Velmora::Serialization;

namespace {

// Tests pick items by position as well as by name, so the order matters: 0 is free, 1 costs 300
// and 2 costs 1500. The balances used below are chosen around these prices. The colours cover both
// accepted forms, with and without alpha.
std::shared_ptr<const StoreData> Items() {
    return StoreData::FromJson(nlohmann::json::parse(R"({"items": [
        {"name": "Classic", "image": "classic", "price": 0, "material": {"name": "Blue", "color": "#0000ff"}},
        {"name": "Mint", "image": "mint", "price": 300, "material": {"name": "Mint", "color": "#00ff80ff"}},
        {"name": "Gold", "image": "gold", "price": 1500, "material": {"name": "Gold", "color": "#ffcc00"}}
    ]})"),
                               "items");
}

// One item view as the player sees it.
struct Shown {
    std::string name, button;
    bool icon, interactable;
    // Compares all four fields, so one EXPECT_EQ on a vector of these checks the whole panel,
    // including the number and order of its views.
    bool operator==(const Shown&) const = default;
};
// Lets a failed comparison print readable views, for example "Mint:300+icon" or "Classic:Using
// (off)".
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << s.name << ":" << s.button << (s.icon ? "+icon" : "") << (s.interactable ? "" : " (off)");
}

class StoreTest : public SavingTest::SavingFixture {
protected:
    // Borrowed pointers to objects in the scene, null until Start runs; a second Start replaces
    // all three.
    StoreUI* store = nullptr;
    Currency::CurrencyManager* wallet = nullptr;
    MeshRenderer* apron = nullptr;

    // The shop's pieces the store talks to, then the store, built as a scene load builds them.
    void Start(std::int32_t balance, std::vector<std::string> owned = {"Classic"},
               std::shared_ptr<const StoreData> data = Items()) {
        Run([&] {
            GameObject& player = Entity<Currency::CurrencyManager>("player");
            wallet = player.GetComponent<Currency::CurrencyManager>();
            wallet->initialCurrency = balance;
            apron = &scene().CreateObject("Body", &player.transform()).AddComponent<MeshRenderer>();
            // A material name that no item has, so a test can tell an untouched apron from one the
            // store has dressed.
            apron->material = "ApronDefault";
            GameObject& canvas = scene().CreateObject("Canvas");
            StorePanel panel = BuildStorePanel(scene(), canvas.transform(), data, "store");
            store = panel.store;
            store->purchasedItems = owned;
            store->wearers.push_back(apron);
            // Opening comes last, when the owned names and the wearer are already in place.
            panel.panel->SetActive(true); // opened, as the HUD's store button does
        });
    }
    std::vector<StoreItemUI*> Views() const {
        std::vector<StoreItemUI*> out;
        // A child marked for destruction can still be listed under its holder. Counting it would
        // mix old views with current ones and shift the positions the tests index by.
        for (Transform* child : store->storeItemsHolder->children())
            if (!child->gameObject().isBeingDestroyed()) out.push_back(child->GetComponent<StoreItemUI>());
        return out;
    }
    std::vector<Shown> Panel() const {
        std::vector<Shown> out;
        for (StoreItemUI* v : Views())
            out.push_back({v->nameText->text, v->buttonText->text, v->currencyIcon->enabled(),
                           v->GetButton()->interactable});
        return out;
    }
    // Presses the first view with this name and passes on the button's answer; an unknown name
    // gives false. True means the press was taken, not that anything was bought: an item that is
    // too dear also returns true. With duplicate names the later view cannot be reached this way.
    bool Click(const std::string& item) {
        for (StoreItemUI* v : Views())
            if (v->nameText->text == item) return v->GetButton()->Click();
        return false;
    }
    void Restart() {
        SceneFixture::Restart();
        MarkVersionSeen(); // VersionManager stored it in the first run
    }
};

// Before any choice the barista wears the first owned item: it reads "Using".
TEST_F(StoreTest, OwnedItemsShowUseWithoutTheCurrencyIconAndTheOthersTheirPrice) {
    // With a balance of 0, "Mint" still has an interactable button: a lack of money does not
    // switch it off, while being worn does. "Gold" is owned, so its price is not shown.
    Start(0, {"Classic", "Gold"});
    EXPECT_EQ(Panel(), (std::vector<Shown>{{"Classic", "Using", false, false},
                                           {"Mint", "300", true, true},
                                           {"Gold", "Use", false, true}}));
    EXPECT_EQ(Views()[1]->image->sprite, "mint");
    // The item's "#00ff80ff" read byte by byte: 0x80 is 128, which gives 128/255 for blue, and the
    // last ff gives an alpha of 1.
    EXPECT_EQ(Views()[1]->image->color, glm::vec4(0.0f, 1.0f, 128.0f / 255.0f, 1.0f));
}

// A price the balance does not cover looks disabled, shakes when tapped, and clears once the money is there.
TEST_F(StoreTest, AnItemTooDearLooksDisabledAndATapShakesItsPrice) {
    // One short of Mint's 300, so adding 1 later makes Mint affordable and leaves Gold at 1500 out
    // of reach.
    Start(299);
    auto view = [&](const char* name) {
        for (StoreItemUI* v : Views())
            if (v->nameText->text == name) return v;
        // The cast keeps both return statements of the lambda at the same type; a bare nullptr
        // would break the deduction of its return type.
        return static_cast<StoreItemUI*>(nullptr);
    };
    StoreItemUI* mint = view("Mint");
    ASSERT_TRUE(mint);
    EXPECT_FALSE(mint->IsAffordable());
    EXPECT_FALSE(view("Gold")->IsAffordable());
    const glm::vec4 grey = mint->GetButton()->GetComponent<Image>()->color;
    auto* price = mint->buttonText->GetComponent<RectTransform>();
    // Taken before the tap, because the shake moves this same value.
    const float rest = price->anchoredPosition.x;
    EXPECT_TRUE(Click("Mint"));
    // Keeps the largest offset over twelve frames, since a single sample could fall at a moment
    // when the swing crosses its rest position.
    float swing = 0.0f;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        swing = std::max(swing, std::abs(price->anchoredPosition.x - rest));
    }
    EXPECT_GT(swing, 2.0f) << "the price shakes";
    Seconds(1.0f);
    EXPECT_NEAR(price->anchoredPosition.x, rest, 0.01f) << "and comes to rest";
    EXPECT_EQ(wallet->GetCurrency(), 299);

    wallet->AddCurrency(1);
    // The view found before the payment is read again, so the test expects the balance change to
    // refresh it in place. A balance equal to the price is enough: 299 + 1 = 300, and the purchase
    // then leaves 0.
    EXPECT_TRUE(mint->IsAffordable());
    EXPECT_NE(mint->GetButton()->GetComponent<Image>()->color, grey);
    EXPECT_FALSE(view("Gold")->IsAffordable());
    EXPECT_TRUE(Click("Mint"));
    EXPECT_EQ(wallet->GetCurrency(), 0);
}

// A colour close to the floor's brightness puts the trim on; a contrasting one takes it off.
TEST_F(StoreTest, AnApronThatWouldBlendIntoTheFloorGetsItsTrim) {
    // All three are owned, so each click wears an item without needing money.
    Start(0, {"Classic", "Mint", "Gold"});
    GameObject& trim = scene().CreateObject("Trim");
    store->trims.emplace_back(&trim);
    // Gold's "#ffcc00" is (1, 0.8, 0), close in brightness to this floor, while the blue of
    // "Classic" is far darker. The trim and the floor colour are set after Start, so the store has
    // to read them when an item is put on.
    store->backdropColor = {1.0f, 0.82f, 0.1f, 1.0f}; // a golden floor
    EXPECT_TRUE(Click("Gold"));
    Frames(1);
    EXPECT_TRUE(trim.activeSelf());
    EXPECT_TRUE(Click("Classic"));
    Frames(1);
    EXPECT_FALSE(trim.activeSelf());
}

TEST_F(StoreTest, AnEmptyItemListDrawsAnEmptyPanel) {
    Start(0, {}, StoreData::FromJson(nlohmann::json::parse(R"({"items": []})"), "items"));
    EXPECT_TRUE(Views().empty());
}

TEST_F(StoreTest, BuyingWithTooLittleMoneyChangesNothing) {
    Start(299);
    // The snapshot covers each view, so a changed label, icon or button on an item that was not
    // tapped would also show.
    const auto before = Panel();
    EXPECT_TRUE(Click("Mint"));
    Frames(1);
    EXPECT_EQ(wallet->GetCurrency(), 299);
    EXPECT_EQ(store->purchasedItems, (std::vector<std::string>{"Classic"}));
    EXPECT_EQ(Panel(), before);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_TRUE(audio().played.empty());
}

TEST_F(StoreTest, BuyingPaysThePriceAddsTheNameSavesAndShowsUse) {
    Start(1000);
    // Created after Start, so setting up the first balance is not counted. The purchase must
    // arrive as one event carrying the old and new balance, 1000 and 700.
    Testing::EventWatcher<std::int32_t, std::int32_t> balance(wallet->onCurrencyUpdated);
    EXPECT_TRUE(Click("Mint"));
    Frames(1);
    EXPECT_EQ(wallet->GetCurrency(), 700);
    ASSERT_EQ(balance.count(), 1u);
    EXPECT_EQ(balance.calls[0], std::make_tuple(1000, 700));
    EXPECT_EQ(store->purchasedItems, (std::vector<std::string>{"Classic", "Mint"}));
    Seconds(5.0f); // the purchase's save is merged with others of the moment: written within the gap
    // The state is found by the entity's id and then the component's type name; both are part of
    // the save format, so changing either one would orphan existing saves.
    EXPECT_EQ(ReadFile()["store"]["Velmora.Store.StoreUI"],
              S::StateValue(S::StringList{{"Classic", "Mint"}}));
    EXPECT_EQ(Panel()[1], (Shown{"Mint", "Use", false, true}));
    EXPECT_EQ(apron->material, "ApronDefault"); // bought, not yet worn
    // Calls the store directly because the item's button now means "Use" and would wear it instead
    // of trying to buy it.
    store->BuyItem(Items()->GetAllItems()[1]);  // owned already: nothing
    EXPECT_EQ(wallet->GetCurrency(), 700);
}

TEST_F(StoreTest, UseWearsTheItemSavesAndTheOwnedListSurvivesARestart) {
    Start(0, {"Classic", "Mint"});
    EXPECT_TRUE(Click("Mint"));
    Frames(1);
    EXPECT_EQ(apron->material, "Mint");
    EXPECT_EQ(apron->color, glm::vec4(0.0f, 1.0f, 128.0f / 255.0f, 1.0f));
    ASSERT_EQ(audio().played.size(), 1u);
    EXPECT_EQ(audio().played[0].clip, "use");
    // The worn item's name lives in the preferences while the owned names live in the save file,
    // so the restart below needs both to survive.
    EXPECT_EQ(platform().preferences().GetString("store_item_in_use"), "Mint");
    // The saved state keeps its format: the owned names only.
    Seconds(5.0f);
    EXPECT_EQ(ReadFile()["store"]["Velmora.Store.StoreUI"],
              S::StateValue(S::StringList{{"Classic", "Mint"}}));
    // Wearing Mint also changes Classic back to "Use", so one item at a time reads "Using". A
    // price of 1500 is shortened to "1.5K", while 300 was shown in full.
    EXPECT_EQ(Panel(), (std::vector<Shown>{{"Classic", "Use", false, true},
                                           {"Mint", "Using", false, false},
                                           {"Gold", "1.5K", true, true}}));
    EXPECT_FALSE(Click("Mint")); // "Using" is not pressable

    Restart();
    Start(0, {}); // nothing pre-filled: the names come from the save
    EXPECT_EQ(store->purchasedItems, (std::vector<std::string>{"Classic", "Mint"}));
    EXPECT_EQ(apron->material, "Mint"); // worn again from the start
    EXPECT_EQ(Panel()[1], (Shown{"Mint", "Using", false, false}));

    EXPECT_TRUE(Click("Classic"));
    Frames(1);
    // The renderer gets the name of the item's material, "Blue", not the item's own name
    // "Classic".
    EXPECT_EQ(apron->material, "Blue");
    EXPECT_EQ(Panel()[0], (Shown{"Classic", "Using", false, false}));
    EXPECT_EQ(Panel()[1], (Shown{"Mint", "Use", false, true}));
}

TEST_F(StoreTest, TwoItemsWithTheSameNameShareOneOwnedEntry) {
    // Items() hands out const data, so the test copies it to add a second "Mint" at index 3 with a
    // price of 5.
    auto data = std::make_shared<StoreData>(*Items());
    data->storeItems.push_back(data->storeItems[1]);
    data->storeItems.back().price = 5;
    Start(100, {"Classic"}, data);
    EXPECT_TRUE(Click("Mint")); // the first "Mint" costs 300: too much
    // The second entry is passed directly because Click stops at the first. It costs its own
    // price, 100 - 5 = 95, but ownership goes by name, so the views at 1 and 3 both turn to "Use".
    store->BuyItem(data->storeItems.back());
    Frames(1);
    EXPECT_EQ(wallet->GetCurrency(), 95);
    EXPECT_EQ(store->purchasedItems, (std::vector<std::string>{"Classic", "Mint"}));
    EXPECT_EQ(Panel()[1].button, "Use");
    EXPECT_EQ(Panel()[3].button, "Use");
}

TEST_F(StoreTest, AStateOfAnotherKindIsRejectedBeforeAnythingChanges) {
    Start(0, {"Classic"});
    // A number where a list of names is expected must throw before the owned list is touched.
    EXPECT_THROW(store->RestoreState(S::StateValue(std::int32_t{3})), Saving::StateError);
    EXPECT_EQ(store->purchasedItems, (std::vector<std::string>{"Classic"}));
    Testing::LogCapture log;
    // Restoring replaces the list instead of merging, so "Classic" disappears. The null entry is
    // dropped with one warning and the valid name beside it is kept.
    store->RestoreState(S::StateValue(S::StringList{{"Gold", std::nullopt}}));
    EXPECT_EQ(store->purchasedItems, (std::vector<std::string>{"Gold"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(StoreDataTest, BadItemsAreRejectedWithThePathAndTheShippedItemsLoad) {
    struct Case {
        const char* json;
        const char* expected;
    };
    for (
        const Case& c : {
            Case{R"({"items": [{"name": "A", "image": "a", "material": {"name": "m", "color": "#ffffff"}}]})",
                 "/items/0/price: missing"},
            Case{
                R"({"items": [{"name": "A", "image": "a", "price": -5, "material": {"name": "m", "color": "#ffffff"}}]})",
                "/items/0/price: expected a whole number from 0 to 2147483647, got -5"},
            Case{
                R"({"items": [{"name": "A", "image": "a", "price": 5, "material": {"name": "m", "color": [1, 1, 1]}}]})",
                "/items/0/material/color: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got [1,1,1]"},
            Case{
                R"({"items": [{"name": "", "image": "a", "price": 5, "material": {"name": "m", "color": "#ffffff"}}]})",
                "/items/0/name: expected a non-empty string"},
            Case{R"({"items": [], "extra": 1})", "/extra: unknown member"},
        }) {
        try {
            StoreData::FromJson(nlohmann::json::parse(c.json), "items.json");
            // Without this, a document that is wrongly accepted would throw nothing and the case
            // would pass unnoticed.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const Utilities::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("items.json: ") + c.expected), std::string::npos)
                << e.what();
        }
    }
    // The path is built from this source file, three folders up from its own, instead of from the
    // working directory.
    const auto shipped =
        StoreData::Load(std::filesystem::path(__FILE__).parent_path() / "../../../assets/store/items.json");
    EXPECT_GE(shipped->GetAllItems().size(), 3u);
}

} // namespace
