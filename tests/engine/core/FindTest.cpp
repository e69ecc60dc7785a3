/*
 * Checks lookups of components and objects by type, by name and through the hierarchy. Inactive
 * objects are left out unless the caller asks for them, and a search for a base type also returns
 * derived components. Results follow creation order across the scene and depth-first order below
 * an object. The later tests repeat lookups while components come and go, since a remembered
 * answer must not outlive the change.
 */
#include "support/SceneFixture.h"

using namespace Velmora;

namespace {

class Base : public Component {
public:
    int id = 0;
};
class Derived : public Base {};

using FindTest = Testing::SceneFixture;

TEST_F(FindTest, FindsInCreationOrderWithOrWithoutInactive) {
    Make("a").AddComponent<Base>().id = 1;
    GameObject& hidden = Make("b");
    hidden.AddComponent<Derived>().id = 2;
    hidden.SetActive(false);
    Make("c").AddComponent<Derived>().id = 3;

    auto ids = [](const std::vector<Base*>& v) {
        std::vector<int> out;
        for (auto* b : v)
            out.push_back(b->id);
        return out;
    };
    EXPECT_EQ(ids(scene().FindObjectsOfType<Base>()), (std::vector<int>{1, 3}));
    EXPECT_EQ(ids(scene().FindObjectsOfType<Base>(true)), (std::vector<int>{1, 2, 3}));
    // Object b was created first but is inactive, so the default search gives 3 from object c.
    // With inactive objects included it gives 2.
    EXPECT_EQ(scene().FindObjectOfType<Derived>()->id, 3);
    EXPECT_EQ(scene().FindObjectOfType<Derived>(true)->id, 2);

    hidden.SetActive(true); // the cache follows activation
    EXPECT_EQ(scene().FindObjectOfType<Derived>()->id, 2);
    scene().Destroy(hidden);
    Frames(1);
    EXPECT_EQ(ids(scene().FindObjectsOfType<Base>(true)), (std::vector<int>{1, 3}));
}

TEST_F(FindTest, ChildrenDepthFirstAndParents) {
    GameObject& root = Make("root");
    GameObject& a = Make("a", {}, &root.transform());
    GameObject& a1 = Make("a1", {}, &a.transform());
    GameObject& b = Make("b", {}, &root.transform());
    a1.AddComponent<Base>().id = 1;
    b.AddComponent<Base>().id = 2;
    // Switching a off also hides a1 below it, whose own flag is untouched. The default search
    // therefore skips id 1 and finds id 2 on b, while the full search goes down into a before b
    // and meets id 1 first.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Base>()->id, 2);
    EXPECT_EQ(root.GetComponentInChildren<Base>(true)->id, 1);
    EXPECT_EQ(root.GetComponentsInChildren<Base>(true).size(), 2u);
    // Added only after the searches below root, because the object itself is searched too and a
    // Derived would count there as a Base.
    root.AddComponent<Derived>().id = 9;
    EXPECT_EQ(a1.GetComponentInParent<Derived>()->id, 9);
    EXPECT_EQ(scene().Find("a1"), nullptr); // inactive
    EXPECT_EQ(scene().Find("b"), &b);
}

} // namespace

namespace {
TEST_F(FindTest, ComponentShortcutsMatchTheirObject) {
    GameObject& root = Make("root");
    Base& first = root.AddComponent<Base>();
    root.AddComponent<Derived>();
    Make("child", {}, &root.transform()).AddComponent<Base>();
    EXPECT_EQ(first.GetComponents<Base>().size(), 2u);
    // Two components on root and one on the child: the search includes the object it starts from.
    EXPECT_EQ(first.GetComponentsInChildren<Base>().size(), 3u);
}
} // namespace

namespace {
TEST_F(FindTest, RememberedLookupsFollowComponentsComingAndGoing) {
    GameObject& go = Make("a");
    EXPECT_EQ(go.GetComponent<Base>(), nullptr); // a remembered miss...
    Base& base = go.AddComponent<Base>();
    EXPECT_EQ(go.GetComponent<Base>(), &base); // ...forgotten when a component arrives
    EXPECT_EQ(scene().FindObjectOfType<Derived>(), nullptr);
    Derived& derived = Make("b").AddComponent<Derived>();
    EXPECT_EQ(scene().FindObjectOfType<Derived>(), &derived); // find lists grow with new components
    EXPECT_EQ(scene().FindObjectsOfType<Base>().size(), 2u);

    // Removes only the component, so the object can still be asked afterwards. The lookups are
    // checked after a frame because destruction completes at its end.
    scene().Destroy(base);
    Frames(1);
    EXPECT_EQ(go.GetComponent<Base>(), nullptr);
    // The component left over is the Derived on b, found through its base type.
    EXPECT_EQ(scene().FindObjectsOfType<Base>().size(), 1u);
    scene().Destroy(derived.gameObject());
    Frames(1);
    EXPECT_TRUE(scene().FindObjectsOfType<Base>().empty());
}
} // namespace
