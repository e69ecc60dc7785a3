#pragma once

#include "framework/Store/StoreItem.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Velmora::Store {

// The store's items in display order. Shared read-only by the panels that show it.
class StoreData {
public:
    std::vector<StoreItem> storeItems;

    const std::vector<StoreItem>& GetAllItems() const { return storeItems; }

    // {"items": [{"name": "...", "image": "...", "price": 120, "material": {"name": "...",
    // "color": "#rrggbb"}}]}: every key of an item is required, prices are whole non-negative amounts.
    // Unknown keys are errors. `source` names the data in messages. Both throw Utilities::DataError.
    static std::shared_ptr<const StoreData> FromJson(const nlohmann::json& json, const std::string& source);
    static std::shared_ptr<const StoreData> Load(const std::filesystem::path& file);
};

} // namespace Velmora::Store
