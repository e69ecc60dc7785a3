#pragma once

#include <cstdint>

// The kind of a carryable product; the values are stored in scene data.
enum class ProductTypeEnum : std::int32_t {
    CoffeeCup = 0,
    CoffeeToGo = 1,
};
