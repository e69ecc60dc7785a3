// Precompiled for every library and test of ours: the standard headers and glm that nearly every file uses,
// and the engine core that nearly every component includes.
#pragma once

#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>
