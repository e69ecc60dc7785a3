#pragma once

#include <cstdint>

// What the shop earns while the player is away. Staff keep serving, but nobody collects piles or pays
// unlocks, and the barista's own serving stops: cups per minute are the smaller of what the hired staff
// carry (cupsPerStaffMinute each) and what the open seats drink (cupsPerSeatMinute each), each cup paying
// billsPerProduct bills at the current price. Time beyond capMinutes earns nothing more.
struct OfflineTuning {
    float cupsPerStaffMinute = 3.0f;
    float cupsPerSeatMinute = 6.0f;
    int capMinutes = 180;
    int minMinutes = 1; // shorter times away earn nothing and show no offer
    // Back from the background sooner than this, what the time away earned is paid in at once with a toast:
    // a glance at another app is no absence to welcome the player back from.
    int panelMinutes = 5;
};

struct OfflineShop {
    int staff = 0;
    int openSeats = 0;
    int price = 1; // one bill
    int billsPerProduct = 5;
};

// Never negative; at most the int32 range.
std::int32_t EstimateOfflineEarnings(std::int64_t minutesAway, const OfflineShop& shop,
                                     const OfflineTuning& tuning);
