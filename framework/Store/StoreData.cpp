/*
 * Turns the store's JSON into a read-only item list: Load reads and parses the file, FromJson
 * checks the outer shape and ReadItem converts one entry at a time. The DataNode readers throw at
 * the first bad value, so a caller gets a complete list or an exception.
 */
#include "framework/Store/StoreData.h"

#include "framework/Utilities/DataReader.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace Velmora::Store {
namespace {

using Utilities::DataNode;

StoreItem ReadItem(const DataNode& node) {
    node.CheckKeys({"name", "image", "price", "material"});
    StoreItem item;
    item.name = node.String("name");
    // AsText lets an empty string through, while String above refuses one, so an item must have a
    // name but its image may be "".
    item.image = node.Member("image").AsText();
    item.price = node.Int("price", 0, std::numeric_limits<std::int32_t>::max());
    const DataNode material = node.Object("material");
    material.CheckKeys({"name", "color"});
    item.material.name = material.Member("name").AsText();
    item.material.color = material.Color("color");
    return item;
}

} // namespace

std::shared_ptr<const StoreData> StoreData::FromJson(const nlohmann::json& value, const std::string& source) {
    const DataNode root(value, source);
    root.CheckKeys({"items"});
    const DataNode items = root.Array("items", 0, 1000);
    auto data = std::make_shared<StoreData>();
    for (std::size_t i = 0; i < items.size(); ++i)
        data->storeItems.push_back(ReadItem(items[i]));
    return data;
}

std::shared_ptr<const StoreData> StoreData::Load(const std::filesystem::path& file) {
    // The parsed document is a temporary that lives until FromJson returns; that is long enough,
    // as the items hold copies of its values.
    return FromJson(Utilities::ReadDataFile(file), file.string());
}

} // namespace Velmora::Store
