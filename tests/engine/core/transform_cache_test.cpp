// The cached world poses, versions and active flags against the same values worked out from scratch
// (the local poses and own flags up the parent chain), over edits of a small hierarchy that leave
// parts of it read and parts of it waiting to be read.
#include "support/TestApp.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestApp;

namespace
{

// A (root) -> B -> C -> D, A -> E, and a second root F -> G.
struct Town
{
    TestApp app;
    std::map<char, GameObject*> at;
    // The version each node showed at its last read. A missing entry starts as 0, so the first
    // read also demands a version other than 0.
    std::map<char, unsigned long long> seenVersion;
    std::map<char, bool> touched; // an edit reached it (or a parent) since it was last read

    Town()
    {
        // Parents are listed before their children because each parent is looked up in the map as
        // the child is created. A parent of 0 means a root.
        const std::vector<std::pair<char, char>> tree{{'A', 0},   {'B', 'A'}, {'C', 'B'}, {'D', 'C'},
                                                      {'E', 'A'}, {'F', 0},   {'G', 'F'}};
        int n = 0;
        for (auto [name, parent] : tree)
        {
            GameObject* o =
                app.scene().createObject(std::string(1, name), parent ? &at[parent]->transform() : nullptr);
            // Gives each node its own pose, so a mix-up between nodes shows in the numbers: A gets
            // position (1, -0.5, 2) and angles (10, 25, -5), G gets (7, -3.5, 2) and (70, 175,
            // -35).
            const float k = static_cast<float>(++n);
            o->transform().setLocalPosition({k, -0.5f * k, 2.0f});
            o->transform().setLocalRotation(Euler(10.0f * k, 25.0f * k, -5.0f * k));
            // One scaled node in the chain makes C and D depend on an ancestor's scale. It is
            // uniform, so the world rotation is still the plain product of the local ones.
            if (name == 'B') o->transform().setLocalScale({2.0f, 2.0f, 2.0f});
            at[name] = o;
            touched[name] = true;
        }
        // Takes the baseline: after this pass no node is marked touched and each has a recorded
        // version, so a case starts from a fully read tree.
        for (auto& [name, o] : at)
            read(name);
    }

    Transform& t(char name) { return at[name]->transform(); }

    // Every node at or below `name` must show a new version when next read.
    void edited(char name)
    {
        // Walks the tree as it stands now, so it must be called after an edit, once a moved branch
        // hangs from its new parent.
        touched[name] = true;
        // The first letter of the object's name is its key in the maps, which is why nodes are
        // named with a single letter.
        for (Transform* c : t(name).children())
            edited(c->gameObject().name()[0]);
    }

    // Recurses to the root using local poses and parent links, never the world values under test,
    // so a stale cache can't hide in the expected result.
    static Matrix4 WorldFromScratch(const Transform& x)
    {
        const Matrix4 local = TRS(x.localPosition(), x.localRotation(), x.localScale());
        return x.parent() ? WorldFromScratch(*x.parent()) * local : local;
    }
    // Kept apart from the matrix so that no rotation has to be extracted from a scaled one.
    static Quaternion RotationFromScratch(const Transform& x)
    {
        return x.parent() ? RotationFromScratch(*x.parent()) * x.localRotation() : x.localRotation();
    }
    // One inactive ancestor is enough to make the result false, whatever the object's own flag
    // says.
    static bool ActiveFromScratch(const GameObject& o)
    {
        const Transform* p = o.transform().parent();
        return o.activeSelf() && (!p || ActiveFromScratch(p->gameObject()));
    }

    // Compares one node's cached values with the fresh ones, then makes its current version the
    // baseline for the next read. Because reading changes what is still waiting to be refreshed,
    // the order of reads is part of each case.
    void read(char name)
    {
        SCOPED_TRACE(std::string("reading ") + name);
        Transform& x = t(name);
        const unsigned long long v = x.version(); // before the pose, as the physics asks it
        const Matrix4 expected = WorldFromScratch(x);
        const Matrix4& got = x.localToWorld();
        // Matrices are indexed column first, so expected[3] below is the translation column.
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(got[col][row], expected[col][row], 1e-3f) << "matrix " << col << "," << row;
        const Vector3 p = x.position();
        EXPECT_NEAR(p.x, expected[3].x, 1e-3f);
        EXPECT_NEAR(p.y, expected[3].y, 1e-3f);
        EXPECT_NEAR(p.z, expected[3].z, 1e-3f);
        EXPECT_LT(Angle(x.rotation(), RotationFromScratch(x)),
                  0.25f); // degrees; a stale rotation is off by many
        EXPECT_EQ(at[name]->activeInHierarchy(), ActiveFromScratch(*at[name]));
        // Checks both directions: an edit above that fails to reach the node, and a version that
        // moves although nothing did.
        if (touched[name])
            EXPECT_NE(v, seenVersion[name]) << "the pose changed but the version did not";
        else
            EXPECT_EQ(v, seenVersion[name]) << "nothing above it moved but the version did";
        EXPECT_EQ(x.version(), v) << "reading again moved the version";
        seenVersion[name] = v;
        touched[name] = false;
    }
    void readAll()
    {
        for (const char* n = "DCBAEGF"; *n; ++n) // children before parents: each read starts dirty
            read(*n);
    }
};

// One labelled edit or read. The builders below capture their arguments by value, since a step
// runs long after the builder has returned.
struct Step
{
    const char* what;
    std::function<void(Town&)> run;
};

// Sets a world position, so the local pose that results depends on the parent's pose at that
// moment, which may itself still be waiting for a refresh.
Step Move(char n, Vector3 p)
{
    return {"move", [n, p](Town& w)
            {
                w.t(n).setPosition(p);
                w.edited(n);
            }};
}
Step Turn(char n, Vector3 euler)
{
    return {"turn", [n, euler](Town& w)
            {
                w.t(n).rotate(euler);
                w.edited(n);
            }};
}
Step Scale(char n, float s)
{
    return {"scale", [n, s](Town& w)
            {
                w.t(n).setLocalScale({s, s, s});
                w.edited(n);
            }};
}
// Sets position and rotation in a single call, in world terms like Move.
Step Place(char n, Vector3 p, Vector3 euler)
{
    return {"place", [n, p, euler](Town& w)
            {
                w.t(n).setPositionAndRotation(p, Euler(euler));
                w.edited(n);
            }};
}
Step Reparent(char n, char parent, bool keepWorld)
{
    return {"reparent", [n, parent, keepWorld](Town& w)
            {
                // Remembered so that a refused move can be told from a real one. Putting A under
                // its own descendant D leaves the parent null, nothing is marked, and the next
                // read then insists on an unchanged version.
                const Transform* before = w.t(n).parent();
                w.t(n).setParent(parent ? &w.t(parent) : nullptr, keepWorld);
                if (w.t(n).parent() != before) w.edited(n); // a refused move changes nothing
            }};
}
Step Show(char n, bool on)
{
    // Does not mark the node as edited: switching activity must leave the pose version alone, and
    // read checks the active flag separately.
    return {"show", [n, on](Town& w) { w.at[n]->setActive(on); }};
}
Step Read(char n)
{
    return {"read", [n](Town& w) { w.read(n); }};
}

} // namespace

TEST(TransformCache, HierarchyEditsMatchAFromScratchComputation)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    // Each list mixes nodes already read with nodes still waiting. In the third case, reading C
    // leaves D waiting; the root then moves twice more, and D must end up with the last position
    // while C needs a new version again.
    const std::vector<Case> cases{
        {"move the parent, then read the child", {Move('B', {5, 1, 0}), Read('D')}},
        {"move the child, then its parent, then read the child",
         {Move('D', {1, 1, 1}), Move('A', {-3, 0, 2}), Read('D'), Read('C')}},
        {"read the middle, move the root twice, read the leaf",
         {Move('A', {1, 0, 0}), Read('C'), Move('A', {2, 0, 0}), Move('A', {3, 0, 0}), Read('D')}},
        {"a moved leaf under a clean parent", {Read('C'), Move('D', {0, 9, 0}), Read('D'), Read('C')}},
        {"the parent is read between sets of the child",
         {Move('C', {1, 2, 3}), Read('B'), Turn('C', {0, 45, 0}), Read('D')}},
        {"turn and scale in the middle of the chain", {Turn('B', {0, 90, 0}), Scale('C', 0.5f), Read('D')}},
        {"a clean subtree moves under a dirty parent",
         {Read('G'), Move('E', {4, 4, 4}), Reparent('G', 'E', true), Read('G'), Move('E', {0, 0, 0}),
          Read('G')}},
        {"a dirty subtree moves under a clean parent",
         {Move('C', {7, 0, 7}), Read('E'), Reparent('C', 'E', false), Read('D'), Read('C')}},
        {"out to the top, keeping or dropping the world pose",
         {Move('B', {1, 1, 1}), Reparent('D', 0, true), Read('D'), Reparent('C', 0, false), Read('C')}},
        {"kinematic-style writes every step, read once a frame",
         {Place('A', {1, 0, 1}, {0, 10, 0}), Place('C', {2, 0, 2}, {0, 20, 0}), Read('D'),
          Place('A', {1, 0, 2}, {0, 15, 0}), Read('A'), Place('C', {2, 0, 3}, {0, 25, 0}), Read('D')}},
        {"deactivating a parent, then moving a child out of it",
         {Show('B', false), Read('D'), Reparent('D', 'F', true), Read('D'), Show('B', true), Read('C')}},
        {"an inactive object moved under an inactive parent and shown again",
         {Show('D', false), Show('F', false), Reparent('D', 'G', false), Read('D'), Show('F', true),
          Read('D'), Show('D', true), Read('D')}},
        {"a refused cycle leaves the tree as it was", {Reparent('A', 'D', true), Read('A'), Read('D')}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh tree per case, so no marks or versions carry over from the one before.
        Town w;
        for (const Step& s : c.steps)
        {
            SCOPED_TRACE(s.what);
            s.run(w);
        }
        // Catches damage to nodes the steps never read, such as a sibling whose version moved by
        // mistake.
        w.readAll();
    }
}
