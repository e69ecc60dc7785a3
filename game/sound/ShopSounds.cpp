/*
 * Turns changes in the game into sound effects. Some sounds come straight from events (pick-up,
 * put-down, unlock), while others come from comparing counters with the values remembered at the
 * end of the previous frame. The first EndOfFrame call only runs Begin, which connects the events
 * and takes the starting values; later calls play what has changed and store the new values.
 * Balance changes arrive between those calls: gains are queued as timed coins, and spending is
 * summed until the frame's end shows whether another sound already accounts for it.
 */
#include "game/sound/ShopSounds.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "framework/Currency/CurrencyManager.h"
#include "game/bubbles/CustomerAngryUI.h"
#include "game/player/PlayerController.h"
#include "game/products/ProductCollector.h"
#include "game/products/ProductPlacer.h"
#include "game/progression/EntityUnlocker.h"
#include "game/progression/OfficeHRUI.h"
#include "game/progression/OfficeUpgradeUI.h"
#include "game/progression/StaffManager.h"
#include "game/shop/Shop.h"
#include "game/stations/CoffeeDispenserMachine.h"
#include "game/stations/DriveThru.h"

#include <algorithm>
#include <cmath>

namespace {

// Pitch factor for n equal-tempered semitones: 0 gives 1, 12 gives 2, and 7 gives about 1.5.
float Semitones(int n) {
    return std::pow(2.0f, static_cast<float>(n) / 12.0f);
}

} // namespace

// Without a platform the sound is dropped, but the callers' counters and timers still advance.
void ShopSounds::Play(const std::string& clip, float volume, float pitch) {
    if (scene_.hasPlatform()) scene_.platform().audio().PlayOneShot({clip, pitch}, volume);
}

int ShopSounds::Levels() const {
    // Hiring raises the HR office's count level too: that one is heard as a hire.
    int levels = 0;
    // A hire raises both terms by one, so the difference stays put and EndOfFrame hears no
    // upgrade. An office that was not found adds nothing.
    if (OfficeHRUI* hr = hr_.Get()) levels += hr->LevelsBought() - hr->currentCountUpgradeIndex();
    if (OfficeUpgradeUI* up = office_.Get()) levels += up->LevelsBought();
    return levels;
}

// Takes every starting value before the first comparison. A value left at its default would make
// the next frame announce restored progress as new.
void ShopSounds::Begin() {
    begun_ = true;
    if (auto* player = scene_.FindObjectOfType<PlayerController>()) {
        if (auto* collector = player->GetComponent<ProductCollector>()) {
            carried_ = collector;
            connections_.emplace_back(collector->onCollected.Connect([this](bool) {
                // Higher as the stack grows.
                const ProductCollector* c = carried_.Get();
                const int count = c ? c->GetCollectedCount() : 1;
                // Three cups give a pitch of about 1.19. From twelve cups on it stays at 2, one
                // octave up.
                Play("pickup", 0.5f, Semitones(std::min(count, 12)));
            }));
        }
        if (auto* placer = player->GetComponent<ProductPlacer>())
            connections_.emplace_back(placer->onPlaced.Connect([this](bool) { Play("drop", 0.5f); }));
    }
    if (auto* currency = scene_.FindObjectOfType<Velmora::Currency::CurrencyManager>(true))
        connections_.emplace_back(currency->onCurrencyUpdated.Connect(
            [this](std::int32_t from, std::int32_t to) { OnBalance(from, to); }));
    shop_ = scene_.FindObjectOfType<Shop>(true);
    staff_ = scene_.FindObjectOfType<StaffManager>(true);
    hr_ = scene_.FindObjectOfType<OfficeHRUI>(true);
    office_ = scene_.FindObjectOfType<OfficeUpgradeUI>(true);
    staffCount_ = staff_ ? staff_->staffCount : 0;
    levels_ = Levels();
    for (DriveThru* lane : scene_.FindObjectsOfType<DriveThru>(true))
        lanes_.push_back({lane, lane->carsArrived, lane->packsSold});
    WatchUnlockers();
    WatchMachines();
    for (CustomerAngryUI* bubble : scene_.FindObjectsOfType<CustomerAngryUI>())
        angrySince_[bubble->handle().key()] = scene_.time.time; // already cross: not news
}

// Returns whether any spot's remaining price fell since the last call, which tells EndOfFrame that
// money spent went into a spot. The first scan only records prices and connects events, so it
// returns false. While no spot has been found, each call scans again.
bool ShopSounds::WatchUnlockers() {
    bool ticked = false;
    if (unlockers_.empty()) {
        for (EntityUnlocker* spot : scene_.FindObjectsOfType<EntityUnlocker>(true)) {
            unlockers_.push_back({spot, spot->GetRemainingPrice()});
            connections_.emplace_back(spot->onUnlocked.Connect([this] {
                Play("unlock", 0.8f);
                WatchMachines(); // a spot may guard a machine
            }));
        }
        return false;
    }
    for (Watched& w : unlockers_) {
        const EntityUnlocker* spot = w.unlocker.Get();
        if (!spot) continue;
        const std::int32_t remaining = spot->GetRemainingPrice();
        // The payment that brings the price to zero makes no tick, because the unlock event has
        // its own sound.
        if (remaining < w.remaining && remaining > 0) {
            const double now = scene_.time.time;
            if (now - lastTick_ >= tickInterval) {
                lastTick_ = now;
                // Climbs an octave as the spot fills.
                const float paid =
                    spot->GetPrice() > 0 ? 1.0f - float(remaining) / float(spot->GetPrice()) : 1.0f;
                // With a price of 100 and 25 remaining, paid is 0.75 and the pitch 1.75.
                Play("tick", 0.4f, 1.0f + std::clamp(paid, 0.0f, 1.0f));
            }
        }
        // Set even when the tick was held back by tickInterval or the spot was just paid off.
        // Otherwise that spending would be heard as a purchase.
        if (remaining < w.remaining) ticked = true;
        w.remaining = remaining;
    }
    return ticked;
}

// Rebuilds the list and can run in the middle of a frame, from an unlock.
void ShopSounds::WatchMachines() {
    std::vector<Machine> found;
    for (CoffeeDispenserMachine* m : scene_.FindObjectsOfType<CoffeeDispenserMachine>(true)) {
        const auto old = std::find_if(machines_.begin(), machines_.end(),
                                      [m](const Machine& w) { return w.machine.Get() == m; });
        // A known machine keeps its old count, so cups added since the last frame are still
        // noticed. A new one starts at its present count, so cups it already holds stay silent.
        found.push_back({m, old != machines_.end() ? old->cups : m->products.size()});
    }
    machines_ = std::move(found);
}

void ShopSounds::OnBalance(std::int32_t from, std::int32_t to) {
    // Widened first, since the difference of two 32-bit balances may not fit in 32 bits.
    const std::int64_t delta = std::int64_t(to) - from;
    if (delta < 0) {
        spent_ -= delta;
        return;
    }
    if (delta == 0) return;
    // At least 1, so the division below cannot be by zero.
    const std::int64_t price = shop_ ? std::max(shop_->GetPrice(), 1) : 1;
    // Rounds down to whole bills but never below one, then rounds up to coins. A gain of 90 at
    // price 3 is 30 bills and 6 coins; a gain of 1 is still one coin; 36 bills or more reach the
    // cap of 8.
    const std::int64_t bills = std::max<std::int64_t>(1, delta / price);
    const int coins =
        static_cast<int>(std::clamp<std::int64_t>((bills + billsPerCoin - 1) / billsPerCoin, 1, maxCoins));
    // Up the major pentatonic, one coin after another.
    static constexpr int kSteps[maxCoins] = {0, 2, 4, 7, 9, 12, 14, 16};
    // A new run waits behind the one still queued. This keeps coins_ sorted by time, which
    // EndOfFrame relies on when it stops at the first coin not yet due.
    const double start = coins_.empty() ? scene_.time.time : coins_.back().at + coinInterval;
    for (int i = 0; i < coins; ++i)
        coins_.push_back({start + coinInterval * i, Semitones(kSteps[i])});
}

// Sounds only for bubbles not in angrySince_, then rebuilds that map from the bubbles now shown
// plus those that sounded recently.
void ShopSounds::WatchAngry(double now) {
    if (now < nextAngryScan_) return; // a tenth of a second late is soon enough for a grumble
    nextAngryScan_ = now + angryScanInterval;
    std::map<std::uint64_t, double> shown;
    for (CustomerAngryUI* bubble : scene_.FindObjectsOfType<CustomerAngryUI>()) {
        const std::uint64_t key = bubble->handle().key();
        const auto it = angrySince_.find(key);
        // The far past marks a bubble that has not sounded. If another grumble was too recent, it
        // is stored that way and stays silent while shown; once hidden it is forgotten at the next
        // scan, so it may sound when it returns.
        double sounded = it != angrySince_.end() ? it->second : -1e9;
        if (it == angrySince_.end() && now - lastAngry_ >= angryInterval) {
            sounded = now;
            lastAngry_ = now;
            Play("angry", 0.5f);
        }
        shown[key] = sounded;
    }
    // A bubble that went away keeps its time a while, so a counter emptying again does not re-grumble.
    for (const auto& [key, when] : angrySince_)
        if (!shown.count(key) && now - when < angryRepeat) shown.emplace(key, when);
    // The repeat time runs from the sound, not from the hiding: a bubble that sounded at 10 s and
    // hides at 13 s is remembered until 18 s.
    angrySince_ = std::move(shown);
}

void ShopSounds::EndOfFrame(Velmora::Scene&) {
    if (!begun_) {
        Begin(); // after the first frame: every Start has applied the save
        return;
    }
    const double now = scene_.time.time;
    std::size_t due = 0;
    // A long frame may release several coins at once. The small tolerance absorbs rounding in the
    // summed times.
    while (due < coins_.size() && coins_[due].at <= now + 1e-9)
        Play("money", 0.6f, coins_[due++].pitch);
    coins_.erase(coins_.begin(), coins_.begin() + static_cast<std::ptrdiff_t>(due));

    bool explained = WatchUnlockers();
    const int staff = staff_ ? staff_->staffCount : 0;
    if (staff > staffCount_) {
        Play("hire", 0.7f);
        explained = true;
    }
    staffCount_ = staff;
    const int levels = Levels();
    if (levels > levels_) {
        Play("upgrade", 0.7f);
        explained = true;
    }
    levels_ = levels;
    // The generic purchase sound is the fallback, so it must come after the unlock, hire and
    // upgrade checks. The sum is cleared either way, so explained spending does not carry into the
    // next frame.
    if (spent_ > 0 && !explained) Play("purchase", 0.7f);
    spent_ = 0;

    for (Machine& m : machines_) {
        const CoffeeDispenserMachine* machine = m.machine.Get();
        if (!machine) continue;
        // Compares with last frame's count, which is updated below even when the sound was held
        // back, so a suppressed cup is not announced later.
        if (machine->products.size() > m.cups && machine->gameObject().activeInHierarchy() &&
            now - lastBrew_ >= brewInterval) {
            lastBrew_ = now;
            Play("brew", 0.3f);
        }
        m.cups = machine->products.size();
    }
    for (Lane& l : lanes_) {
        const DriveThru* lane = l.lane.Get();
        if (!lane) continue;
        // A counter that jumps by several in one frame still gives one sound.
        if (lane->carsArrived > l.arrived) Play("car_arrive", 0.5f);
        if (lane->packsSold > l.sold) Play("car_leave", 0.5f);
        l.arrived = lane->carsArrived;
        l.sold = lane->packsSold;
    }
    WatchAngry(now);
}
