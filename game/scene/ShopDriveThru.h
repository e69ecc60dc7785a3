#pragma once

#include "engine/core/Scene.h"
#include "game/scene/ShopData.h"

#include <glm/vec4.hpp>

namespace Velmora::Utilities {
class DataNode;
}

// The drive-thru and the tutorial of the shop's layout: their sections of layout.json, read into the layout
// and checked the way the game will use them (the car and pack templates are built from the data and tried
// by the drive-thru's own checks), and the templates themselves.

// Reads "driveThru" and "tutorial" when present; throws Velmora::Utilities::DataError at the first problem.
void ReadDriveThruAndTutorial(const Velmora::Utilities::DataNode& root, ShopLayout& layout);

// A car of simple shapes in `color`, facing +z, with its angry bubble.
Velmora::Prefab DriveThruCarPrefab(glm::vec4 color);
// A to-go pack: a carrier box with `slots` cup places on top, `height` tall as stacked.
Velmora::Prefab TogoPackPrefab(int slots, float height);
