#include "game/away/WelcomeBack.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Currency/MoneyFormat.h"
#include "game/away/ShopClock.h"
#include "game/customers/Table.h"
#include "game/progression/StaffManager.h"
#include "game/shop/Shop.h"

#include <utility>

void WelcomeBack::Awake() {
    currency_ = scene().FindObjectOfType<Velmora::Currency::CurrencyManager>(true);
    shop_ = scene().FindObjectOfType<Shop>(true);
    staff_ = scene().FindObjectOfType<StaffManager>(true);
    if (auto* button = collectButton.Get()) Listen(button->onClick, [this] { Collect(); });
}

void WelcomeBack::Start() {
    firstFrame_ = true;
    RequestHooks(Velmora::HookUpdate);
}

// The offices re-hire the staff in their own start steps, so the count is known once every start step has
// run: in the first Update. Any later and the start banner shows for a frame before the offer covers it.
void WelcomeBack::Update() {
    if (!std::exchange(firstFrame_, false)) return;
    Offer();
}

void WelcomeBack::OnApplicationPause(bool paused) {
    if (!paused) Offer(true);
}

void WelcomeBack::Offer(bool fromBackground) {
    ShopClock* shopClock = clock.Get();
    if (!shopClock) return;
    const std::int32_t minutes = shopClock->AwayMinutes();
    OfflineShop shop;
    shop.billsPerProduct = billsPerProduct;
    if (const StaffManager* s = staff_.Get()) shop.staff = static_cast<int>(s->workers.size());
    if (const Shop* st = shop_.Get()) {
        shop.price = st->GetPrice();
        for (const auto& table : st->tables)
            if (const Table* t = table.Get()) shop.openSeats += static_cast<int>(t->seats.size());
    }
    const std::int32_t earned = EstimateOfflineEarnings(minutes, shop, tuning);
    if (earned <= 0) {
        // Nothing to take: the time away ends here, unless an older offer is still open.
        if (!IsOffering()) shopClock->EndAway();
        return;
    }
    const Velmora::Currency::NumberFormat format = Velmora::Currency::NumberFormatOf(scene());
    if (fromBackground && minutes < tuning.panelMinutes && !IsOffering()) {
        if (auto* c = currency_.Get()) c->AddCurrency(earned);
        collected_ += earned;
        shopClock->EndAway();
        if (scene().hasPlatform())
            scene().platform().notices().Toast("Your staff earned " +
                                               Velmora::Currency::FormatMoney(earned, format) +
                                               " while you were away");
        return;
    }
    offer_ = earned;
    shopClock->holdAway = true;
    if (auto* t = amountText.Get()) t->text = Velmora::Currency::FormatMoney(offer_, format);
    if (auto* t = awayText.Get()) t->text = AwayText(minutes, tuning.capMinutes);
    if (auto* p = panel.Get()) p->SetActive(true);
}

void WelcomeBack::Collect() {
    if (!IsOffering()) return;
    if (auto* c = currency_.Get()) c->AddCurrency(offer_);
    collected_ += offer_;
    offer_ = 0;
    if (ShopClock* shopClock = clock.Get()) shopClock->EndAway();
    if (auto* p = panel.Get()) p->SetActive(false);
}

namespace {
std::string Duration(std::int32_t minutes) {
    const std::int32_t hours = minutes / 60, rest = minutes % 60;
    std::string text = hours > 0 ? std::to_string(hours) + " h" : "";
    if (rest > 0 || hours == 0) text += (text.empty() ? "" : " ") + std::to_string(rest) + " min";
    return text;
}
} // namespace

std::string WelcomeBack::AwayText(std::int32_t minutes, int capMinutes) {
    // Only the first capMinutes earn: a longer time away says so rather than counting hours that paid
    // nothing.
    if (capMinutes > 0 && minutes > capMinutes)
        return "Your staff served the first " + Duration(capMinutes) + " you were away";
    return "Your staff served while you were away for " + Duration(minutes);
}
