#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/Currency/MoneyFormat.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Velmora {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Velmora

// The card of one upgrade track: a dot per purchasable level, a price text ("120" beside the currency icon,
// "MAX" or "LOCKED") and a purchase button. It keeps no state: the owning panel tells it what to show after
// every change.
class UpgradeCardUI : public Velmora::Component {
public:
    static constexpr const char* kMaxText = "MAX";
    static constexpr const char* kLockedText = "LOCKED";

    Velmora::Ref<Velmora::Button> purchaseButton;   // set in the scene; its click buys the track's next level
    std::vector<Velmora::Ref<Velmora::Image>> dots; // set in the scene: one per purchasable level
    Velmora::Ref<Velmora::Text> priceText;          // set in the scene
    Velmora::Ref<Velmora::GameObject> currencyIcon; // set in the scene, may be none: shown beside a price
    glm::vec4 indicatorColor{1.0f};                 // the dots of bought levels

    // `index` is the track's level, `price` its next price (0 when maxed). The button is interactable
    // exactly when the level is available, the balance covers it and the track is not maxed.
    void UpdateUI(std::int32_t price, std::int32_t index, bool isAvailable, bool hasEnoughCurrency,
                  bool isMaxed);
    // Colours the dots below `index`; the others are left as they are (levels only grow). A card with fewer
    // dots than the level colours all it has.
    void UpdateIndicatorDots(std::int32_t index);
    void UpdatePriceText(std::int32_t price, bool isMaxed, bool isAvailable);

    // The money format (Velmora::Currency::FormatMoney).
    static std::string
    FormatPrice(std::int32_t price,
                Velmora::Currency::NumberFormat format = Velmora::Currency::NumberFormat::Short);
};
