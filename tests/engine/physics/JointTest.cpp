#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

using namespace Velmora;
using namespace Velmora::Testing;

namespace {

// A hanging chain: a fixed (kinematic) top link and a free one jointed under it, with a sideways push.
class JointTest : public PhysicsFixture {
protected:
    Rigidbody& Link(const std::string& name, glm::vec3 position, bool kinematic) {
        BoxCollider& box = Body(name, position);
        box.SetSize({0.2f, 1.0f, 0.2f});
        Rigidbody& rb = box.gameObject().AddComponent<Rigidbody>();
        rb.SetIsKinematic(kinematic);
        return rb;
    }
    // World distance between where each body holds the shared point.
    static float Gap(const Rigidbody& upper, const Rigidbody& lower) {
        return glm::distance(upper.transform().TransformPoint({0, -0.5f, 0}),
                             lower.transform().TransformPoint({0, 0.5f, 0}));
    }
};

TEST_F(JointTest, JointedBodiesSwingButStayTogetherAlsoAfterARebuild) {
    Rigidbody& top = Link("top", {0, 5, 0}, true);
    Rigidbody& bottom = Link("bottom", {0, 4, 0}, true);
    Joint& joint = bottom.gameObject().AddComponent<Joint>();
    joint.connectedBody = &top;
    joint.anchor = {0, 0.5f, 0};
    Steps(2);
    // Made dynamic: the body is rebuilt, and the joint must follow it.
    bottom.SetIsKinematic(false);
    bottom.SetVelocity({3, 0, 0});
    Steps(100);
    EXPECT_LT(Gap(top, bottom), 0.05f);
    EXPECT_GT(bottom.transform().position().y, 3.9f);            // hangs from the joint rather than falling
    EXPECT_GT(std::abs(bottom.transform().position().x), 0.05f); // swung by the push

    // Without the joint the link falls away.
    bottom.gameObject().GetComponent<Joint>()->SetEnabled(false);
    Steps(50);
    EXPECT_LT(bottom.transform().position().y, 3.0f);
}

TEST_F(JointTest, AJointOnADestroyedBodyIsDroppedQuietly) {
    Rigidbody& top = Link("top", {0, 5, 0}, true);
    Rigidbody& bottom = Link("bottom", {0, 4, 0}, false);
    Joint& joint = bottom.gameObject().AddComponent<Joint>();
    joint.connectedBody = &top;
    joint.anchor = {0, 0.5f, 0};
    Steps(5);
    scene().Destroy(top.gameObject());
    Steps(50);
    EXPECT_LT(bottom.transform().position().y, 3.5f);
}

} // namespace
