/*
 * Checks that a character's visibility follows whether a camera sees its mesh, and that asking
 * before the mesh is assigned throws.
 */
#include "framework/Animations/Character.h"

#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/SceneFixture.h"

#include <stdexcept>

namespace Velmora::Animations {
namespace {

using CharacterTest = Testing::SceneFixture;

TEST_F(CharacterTest, VisibleOnlyWhileACameraSeesTheMesh) {
    Make("Camera", {0.0f, 0.0f, -10.0f}).AddComponent<Camera>();
    GameObject& body = Make("Customer");
    auto& character = body.AddComponent<Character>();
    EXPECT_THROW(character.IsVisible(), std::runtime_error) << "the mesh is a scene reference";

    character.meshRenderer = &body.AddComponent<SkinnedMeshRenderer>();
    EXPECT_TRUE(character.IsVisible());
    // The camera at z = -10 saw the body at the origin; z = -20 is 10 units behind it.
    body.transform().SetPosition({0.0f, 0.0f, -20.0f});
    EXPECT_FALSE(character.IsVisible()) << "behind the camera";
}

} // namespace
} // namespace Velmora::Animations
