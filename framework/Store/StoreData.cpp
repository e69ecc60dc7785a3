#include "framework/Store/StoreData.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

namespace Velmora::Store {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& source, const std::string& path, const std::string& what) {
    throw StoreDataError(source + ": " + (path.empty() ? "/" : path) + ": " + what);
}

const json& Require(const json& object, const char* key, const std::string& source, const std::string& path) {
    if (!object.contains(key)) Fail(source, path + "/" + key, "missing");
    return object.at(key);
}

std::string ReadString(const json& value, const std::string& source, const std::string& path) {
    if (!value.is_string()) Fail(source, path, "expected a string");
    return value.get<std::string>();
}

void CheckKeys(const json& object, std::initializer_list<const char*> keys, const std::string& source,
               const std::string& path) {
    for (const auto& [key, item] : object.items()) {
        bool known = false;
        for (const char* k : keys)
            known = known || key == k;
        if (!known) Fail(source, path + "/" + key, "unknown key");
    }
}

glm::vec4 ReadColor(const json& value, const std::string& source, const std::string& path) {
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
        Fail(source, path, "expected a colour [r, g, b] or [r, g, b, a]");
    glm::vec4 color{1.0f};
    for (std::size_t i = 0; i < value.size(); ++i) {
        const json& c = value[i];
        if (!c.is_number() || c.get<double>() < 0.0 || c.get<double>() > 1.0)
            Fail(source, path + "/" + std::to_string(i), "expected a number from 0 to 1");
        color[static_cast<int>(i)] = c.get<float>();
    }
    return color;
}

StoreItem ReadItem(const json& value, const std::string& source, const std::string& path) {
    if (!value.is_object()) Fail(source, path, "expected an item object");
    CheckKeys(value, {"name", "image", "price", "material"}, source, path);
    StoreItem item;
    item.name = ReadString(Require(value, "name", source, path), source, path + "/name");
    if (item.name.empty()) Fail(source, path + "/name", "expected a non-empty name");
    item.image = ReadString(Require(value, "image", source, path), source, path + "/image");
    const json& price = Require(value, "price", source, path);
    if (!price.is_number_integer() || price.get<std::int64_t>() < 0 ||
        price.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
        Fail(source, path + "/price", "expected a whole amount from 0 to 2147483647");
    item.price = price.get<std::int32_t>();
    const json& material = Require(value, "material", source, path);
    const std::string at = path + "/material";
    if (!material.is_object()) Fail(source, at, "expected an object with name and color");
    CheckKeys(material, {"name", "color"}, source, at);
    item.material.name = ReadString(Require(material, "name", source, at), source, at + "/name");
    item.material.color = ReadColor(Require(material, "color", source, at), source, at + "/color");
    return item;
}

} // namespace

std::shared_ptr<const StoreData> StoreData::FromJson(const json& value, const std::string& source) {
    if (!value.is_object()) Fail(source, "", "expected an object with \"items\"");
    CheckKeys(value, {"items"}, source, "");
    const json& items = Require(value, "items", source, "");
    if (!items.is_array()) Fail(source, "/items", "expected a list of items");
    auto data = std::make_shared<StoreData>();
    for (std::size_t i = 0; i < items.size(); ++i)
        data->storeItems.push_back(ReadItem(items[i], source, "/items/" + std::to_string(i)));
    return data;
}

std::shared_ptr<const StoreData> StoreData::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw StoreDataError(file.string() + ": cannot be read");
    json value;
    try {
        value = json::parse(in);
    } catch (const json::parse_error& e) {
        throw StoreDataError(file.string() + ": not valid JSON: " + e.what());
    }
    return FromJson(value, file.string());
}

} // namespace Velmora::Store
