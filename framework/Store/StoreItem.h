#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>

namespace Velmora::Store {

// The look an item stands for: the renderers' material name and the flat colour it draws with.
struct ItemMaterial {
    std::string name;
    glm::vec4 color{1.0f};
    bool operator==(const ItemMaterial&) const = default;
};

// One cosmetic item. Its name identifies it (in the owned list and the preference store) and is its title.
class StoreItem {
public:
    std::string name;
    std::string image; // sprite name of the picture
    std::int32_t price = 0;
    ItemMaterial material;

    const std::string& GetImage() const { return image; }
    std::int32_t GetPrice() const { return price; }
    const ItemMaterial& GetMaterial() const { return material; }
};

} // namespace Velmora::Store
