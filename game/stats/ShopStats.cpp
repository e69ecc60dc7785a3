#include "game/stats/ShopStats.h"

#include "engine/core/Scene.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Managers/GameplayManager.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerQueue.h"
#include "game/customers/CustomersManager.h"
#include "game/products/BaseProduct.h"
#include "game/progression/EntityUnlocker.h"
#include "game/stations/ProductDropArea.h"

#include <algorithm>
#include <cmath>

namespace {
bool IsGone(std::uint64_t key) {
    return Velmora::Object::Resolve(Velmora::Handle::FromKey(key)) == nullptr;
}
// Keys of objects that left without saying so (a customer gone while seated, a sold cup) would stay for good.
// A dead object's key never comes back (its handle's generation has moved on), so dropping them changes no
// count; sweeping only once the set has doubled keeps the cost flat.
template <class Keys> void SweepDead(Keys& keys, std::size_t& sweepAt) {
    if (keys.size() <= sweepAt) return;
    std::erase_if(keys, [](const auto& e) {
        if constexpr (requires { e.first; })
            return IsGone(e.first);
        else
            return IsGone(e);
    });
    sweepAt = std::max<std::size_t>(64, 2 * keys.size());
}
} // namespace

double ShopStats::Now() const {
    return scene_.time.time;
}

void ShopStats::Watch(Velmora::Currency::CurrencyManager& currency) {
    currency_ = &currency;
}

void ShopStats::Watch(Velmora::Managers::GameplayManager& gameplay) {
    pendingStart_ = &gameplay;
}

void ShopStats::Watch(ProductDropArea& counter) {
    counters_.push_back({&counter, {}});
}

void ShopStats::Watch(CustomersManager& customers) {
    customers_ = &customers;
}

void ShopStats::ScanCustomers() {
    const CustomersManager* manager = customers_.Get();
    if (!manager) return;
    for (const auto& ref : manager->customers) {
        const Customer* c = ref.Get();
        if (!c) continue;
        const std::uint64_t key = c->handle().key();
        if (!c->isSitting) {
            if (const auto it = useTimers_.find(key); it != useTimers_.end()) useTimers_.erase(it);
            continue;
        }
        // Each use restarts the product timer, so a rise of the timer while seated is a cup consumed.
        auto [it, fresh] = useTimers_.try_emplace(key, c->productUserTimer); // no node made when it is there
        if (!fresh && c->productUserTimer > it->second + 1e-5f && served_.insert(key).second)
            ++summary_.customersServed;
        it->second = c->productUserTimer;
    }
    SweepDead(useTimers_, sweepTimersAt_);
    SweepDead(served_, sweepServedAt_);
}

void ShopStats::Watch(EntityUnlocker& spot) {
    pendingUnlocks_.emplace_back(&spot);
}

void ShopStats::OnBalance(std::int32_t from, std::int32_t to) {
    const std::int64_t delta = std::int64_t(to) - from;
    if (delta > 0) {
        summary_.moneyEarned += delta;
        if (!summary_.firstMoneyAt) summary_.firstMoneyAt = Now();
        const double now = Now();
        if (lastGrowth_ < stallWindow)
            summary_.longestStall = std::max(summary_.longestStall, std::min(now, stallWindow) - lastGrowth_);
        lastGrowth_ = now;
    } else {
        summary_.moneySpent -= delta;
    }
}

void ShopStats::ScanCounters() {
    for (WatchedCounter& w : counters_) {
        const ProductDropArea* counter = w.counter.Get();
        if (!counter) continue;
        const auto& cups = counter->products;
        std::size_t from = std::min(w.scanned.size(), cups.size());
        for (std::size_t i = 0; i < from; ++i)
            if (!(cups[i].handle() == w.scanned[i])) {
                from = i; // the cups below it are the ones already seen
                break;
            }
        for (std::size_t i = from; i < cups.size(); ++i) {
            const BaseProduct* p = cups[i].Get();
            if (!p || !seenOnCounters_.insert(p->handle().key()).second) continue;
            ++summary_.cupsServed;
            if (!summary_.firstServedAt) summary_.firstServedAt = Now();
        }
        w.scanned.resize(cups.size());
        for (std::size_t i = from; i < cups.size(); ++i)
            w.scanned[i] = cups[i].handle();
    }
    SweepDead(seenOnCounters_, sweepCupsAt_);
}

void ShopStats::FixedStep(Velmora::Scene&) {
    if (counting_) ScanCounters();
}

void ShopStats::EndOfFrame(Velmora::Scene&) {
    if (!counting_) {
        // The first frame has run every Start: the restored or granted balance is where this run begins.
        counting_ = true;
        if (auto* c = currency_.Get()) {
            summary_.startBalance = c->GetCurrency();
            connections_.emplace_back(
                c->onCurrencyUpdated.Connect([this](std::int32_t a, std::int32_t b) { OnBalance(a, b); }));
        }
        for (const auto& ref : pendingUnlocks_)
            if (EntityUnlocker* spot = ref.Get())
                connections_.emplace_back(spot->onUnlocked.Connect([this] {
                    ++summary_.unlocks;
                    if (!summary_.firstUnlockAt) summary_.firstUnlockAt = Now();
                }));
        pendingUnlocks_.clear();
        if (auto* gameplay = pendingStart_.Get())
            connections_.emplace_back(gameplay->onGameStarted.Connect([this] {
                if (!summary_.gameStartedAt) summary_.gameStartedAt = Now();
            }));
        pendingStart_ = {};
        lastGrowth_ = Now();
        // Cups already on counters (none in a fresh shop) are not this run's.
        for (const WatchedCounter& w : counters_)
            if (const ProductDropArea* counter = w.counter.Get())
                for (const auto& cup : counter->products)
                    if (const BaseProduct* p = cup.Get()) seenOnCounters_.insert(p->handle().key());
    }
    ScanCounters();
    ScanCustomers();
    if (recordTimeline) {
        while (Now() + 1e-6 >= nextRowSecond_) {
            Summary s = summary();
            rows_.push_back({nextRowSecond_, s.balance, s.moneyEarned, s.cupsMade, s.cupsServed,
                             s.customersServed, s.tablesOpen, s.staff});
            ++nextRowSecond_;
        }
    }
}

ShopStats::Summary ShopStats::summary() const {
    Summary s = summary_;
    if (const auto* c = currency_.Get()) s.balance = c->GetCurrency();
    s.tablesOpen = tablesOpen ? tablesOpen() : 0;
    s.staff = staffCount ? staffCount() : 0;
    s.upgrades = upgradesBought ? upgradesBought() : 0;
    s.packsSold = packsSold ? packsSold() : 0;
    s.tutorialStep = tutorialStep ? tutorialStep() : 0;
    // A stall still running at the end counts too.
    const double now = Now();
    if (lastGrowth_ < stallWindow)
        s.longestStall = std::max(s.longestStall, std::min(now, stallWindow) - lastGrowth_);
    return s;
}
