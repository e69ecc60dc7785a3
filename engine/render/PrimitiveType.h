#pragma once

namespace Velmora {

// The shapes the front end draws. Each fits a unit box centred on the origin before a renderer's size and
// center apply: Cylinder, Capsule and Cone stand along +Y (the cone's tip up); Plane is flat in XZ.
enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Cone };

} // namespace Velmora
