#pragma once

#include "framework/Store/StoreItem.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace Velmora::Store {

// The store's items could not be read: the message names the source, the JSON path and what was expected.
class StoreDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The store's items in display order. Shared read-only by the panels that show it.
class StoreData {
public:
    std::vector<StoreItem> storeItems;

    const std::vector<StoreItem>& GetAllItems() const { return storeItems; }

    // {"items": [{"name": "...", "image": "...", "price": 120, "material": {"name": "...",
    // "color": [r, g, b, a]}}]}: every key of an item is required, prices are whole non-negative amounts,
    // colour channels lie in 0..1 (alpha may be left out). Unknown keys are errors. `source` names the data
    // in messages.
    static std::shared_ptr<const StoreData> FromJson(const nlohmann::json& json, const std::string& source);
    static std::shared_ptr<const StoreData> Load(const std::filesystem::path& file);
};

} // namespace Velmora::Store
