// Tests of the collision system: the narrow phase of every pairing, the height-sorted static list, the layer
// queries and rays.
#include "GameTestSupport.h"

#include "BehaviourBase.h"
#include "Collisions.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Orv;
using GameTest::At;
using GameTest::Owner;

namespace
{
// Builds small colliders on matrices the tests own, runs overlap, layer and ray queries on them
// and compares the hit, direction, contact, layer and owner that come back. A collider enters one
// of two global lists as it is constructed and leaves it when destroyed, so the fixture expects
// both lists empty before and after a test. Construction order matters, because queries over the
// dynamic list take hits in list order. Tests that look static pieces up by height must call
// SortStaticColliders once the pieces exist.
struct ShapeCase
{
    const char* myName;
    // Box when the radius is negative; (x, y) centre, (w, h) size.
    float myAx, myAy, myAw, myAh, myAr;
    // B is the collider being asked about; A is the one CheckCollision is called on. Swapping them
    // can change the answer, as the rows with a small sphere inside a large one show.
    float myBx, myBy, myBw, myBh, myBr;
    bool myHit;
    // Compared only when myHit is true, so the rows that miss leave this and the contact as {}.
    Vector2f myDirection;
    Vector2f myContact;
};

// The sign of the radius picks the type: -1 gives a box, while 0 still gives a sphere, which the
// "zero sphere asked" row relies on. The collider is handed the address of aTransform, so the
// caller's matrix has to outlive it.
std::unique_ptr<BaseCollisions> Make(float aX, float aY, float aW, float aH, float aR, Matrix4x4& aTransform)
{
    // The position goes in before construction, because the table test queries straight away
    // without calling UpdateBounds.
    aTransform = At(aX, aY);
    if (aR < 0.0f)
    {
        return std::make_unique<BoxCollider2D>(NO_COLLISION_LAYER, Vector2f(aW, aH), &aTransform, nullptr);
    }
    return std::make_unique<SphereCollider2D>(NO_COLLISION_LAYER, aR, &aTransform, nullptr);
}

// Compares with a tolerance because contacts and directions come out of float arithmetic, such as
// the square root behind a unit diagonal.
void ExpectNear(Vector2f aActual, Vector2f aExpected)
{
    EXPECT_NEAR(aActual.x, aExpected.x, 1e-5f);
    EXPECT_NEAR(aActual.y, aExpected.y, 1e-5f);
}

class CollisionsTest : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running: a leftover collider would shift the
    // list sizes and indices the tests compare.
    void SetUp() override
    {
        ASSERT_TRUE(gDynamicColliders.empty());
        ASSERT_TRUE(gStaticColliders.empty());
    }
    // Runs after the body's locals are gone, so it passes only if their destructors took them out
    // of the lists.
    void TearDown() override
    {
        EXPECT_TRUE(gDynamicColliders.empty());
        EXPECT_TRUE(gStaticColliders.empty());
    }
};
} // namespace

TEST_F(CollisionsTest, NarrowPhaseTable)
{
    const float none = -1.0f;
    // Each component of the unit vector along the diagonal from (0, 0) to (1, 1): 1 / sqrt(2),
    // about 0.707.
    const float s = std::sqrt(0.5f);
    // Box pairs expect the centre of the overlap as contact, and as direction the unit vector from
    // A's centre to it. The small box at (1, 1) overlaps the large one over 0..2 on both axes, so
    // the contact (1, 1) is its own centre and the direction is (0, 0); asked by the large box at
    // (0, 0), the same contact gives (s, s).
    const ShapeCase cases[] = {
        // Boxes sharing an edge touch: the overlap centre sits on A's right edge.
        {"edge-touching boxes", 0, 0, 2, 2, none, 2, 0, 2, 2, none, true, {1, 0}, {1, 0}},
        {"separate boxes", 0, 0, 2, 2, none, 3, 0, 2, 2, none, false, {}, {}},
        {"zero box asking, at the origin", 0, 0, 0, 0, none, 0, 0, 10, 10, none, false, {}, {}},
        {"zero box asked, at the origin", 0, 0, 10, 10, none, 0, 0, 0, 0, none, false, {}, {}},
        // A box shrunk to (0, 0) is switched off wherever it sits, asking or asked.
        {"zero-size box asking, away from the origin", 5, 5, 0, 0, none, 5, 5, 10, 10, none, false, {}, {}},
        {"zero-size box asked, away from the origin", 5, 5, 10, 10, none, 5, 5, 0, 0, none, false, {}, {}},
        {"sphere asks about a zero-size box", 5, 5, 0, 0, 3, 5, 5, 0, 0, none, false, {}, {}},
        {"zero-size box asks about a sphere", 5, 5, 0, 0, none, 5, 5, 0, 0, 3, false, {}, {}},
        // Only no extent in both directions disables a box: a flat one still touches.
        {"zero-height box across another", 0, 0, 10, 0, none, 0, 0, 4, 4, none, true, {0, 0}, {0, 0}},
        {"small box inside a large one", 1, 1, 2, 2, none, 0, 0, 10, 10, none, true, {0, 0}, {1, 1}},
        {"large box around a small one", 0, 0, 10, 10, none, 1, 1, 2, 2, none, true, {s, s}, {1, 1}},
        {"equal sphere centres", 0, 0, 0, 0, 10, 0, 0, 0, 0, 10, true, {1, 0}, {10, 0}},
        {"touching spheres", 0, 0, 0, 0, 1, 3, 0, 0, 0, 2, true, {1, 0}, {1, 0}},
        {"apart spheres", 0, 0, 0, 0, 1, 3.5f, 0, 0, 0, 2, false, {}, {}},
        // The large sphere's surface point facing the small one lies beyond it; the small one's reaches in.
        {"large sphere asks about a small one inside", 0, 0, 0, 0, 10, 1, 0, 0, 0, 2, false, {}, {}},
        {"small sphere inside asks about the large one", 1, 0, 0, 0, 2, 0, 0, 0, 0, 10, true, {-1, 0}, {-1, 0}},
        {"zero sphere asked", 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, false, {}, {}},
        {"sphere centre inside a box", 1, 1, 0, 0, 1, 0, 0, 10, 10, none, true, {0, 0}, {1, 1}},
        {"sphere beside a box", 4, 0, 0, 0, 2, 0, 0, 4, 4, none, true, {-1, 0}, {2, 0}},
        {"sphere off a box's corner", 4, 4, 0, 0, 2, 0, 0, 4, 4, none, false, {}, {}},
        // Asked by the box, the direction points from the sphere towards the box.
        {"box asks about a sphere beside it", 0, 0, 4, 4, none, 4, 0, 0, 0, 2, true, {-1, 0}, {2, 0}},
    };
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(c.myName);
        // Declared before the colliders so that they are destroyed after them.
        Matrix4x4 aTransform;
        Matrix4x4 bTransform;
        std::unique_ptr<BaseCollisions> a = Make(c.myAx, c.myAy, c.myAw, c.myAh, c.myAr, aTransform);
        std::unique_ptr<BaseCollisions> b = Make(c.myBx, c.myBy, c.myBw, c.myBh, c.myBr, bTransform);
        CollisionResult result;
        // For two spheres the point of A's surface facing B must lie within B. Radii 1 and 2 with
        // centres 3 apart: that point is (1, 0), 2 from B's centre, a hit; at 3.5 apart it is 2.5
        // away, a miss.
        EXPECT_EQ(a->CheckCollision(b.get(), result), c.myHit);
        EXPECT_EQ(result.hit, c.myHit);
        // Both shapes are built on this layer, so rows that hit and rows that miss expect the same
        // value.
        EXPECT_EQ(result.layer, NO_COLLISION_LAYER);
        if (c.myHit)
        {
            ExpectNear(result.direction, c.myDirection);
            ExpectNear(result.contact, c.myContact);
        }
    }
}

TEST_F(CollisionsTest, BoundsFollowTheTransformUntilItIsDropped)
{
    Matrix4x4 transform = At(10.0f, 20.0f);
    BoxCollider2D box(NO_COLLISION_LAYER, {4.0f, 2.0f}, &transform, nullptr);
    // Centre (10, 20) less half the size, (2, 1).
    EXPECT_EQ(box.GetMin(), Vector3f(8.0f, 19.0f, 0.0f));
    transform = At(0.0f, 0.0f);
    // The collider kept the pointer, so the new position is picked up from the same matrix.
    box.UpdateBounds();
    EXPECT_EQ(box.GetMax(), Vector3f(2.0f, 1.0f, 0.0f));
    box.SetTransform(nullptr);
    transform = At(50.0f, 50.0f);
    // Without a transform a new size must not reach the bounds; a 100 wide box around the last
    // centre would give a maximum of 50 instead of 2.
    box.SetSize({100.0f, 100.0f});
    EXPECT_EQ(box.GetMax(), Vector3f(2.0f, 1.0f, 0.0f));

    SphereCollider2D unplaced(NO_COLLISION_LAYER, 5.0f, nullptr, nullptr);
    // The radius 5 passed in does not show while there is no transform to place the sphere.
    EXPECT_EQ(unplaced.GetRadius(), 0.0f);
    EXPECT_TRUE(unplaced.IsAllZero());
}

TEST_F(CollisionsTest, ListMembershipIsFixedAtConstruction)
{
    Owner owner(0.0f);
    Matrix4x4 transform;
    {
        BoxCollider2D placeholder(NO_COLLISION_LAYER, {}, nullptr, nullptr);
        EXPECT_EQ(gDynamicColliders.size(), 1u);
        // A level piece built in Init passes through the static list and is assigned to the member.
        placeholder = BoxCollider2D(STATIC_COLLISION_LAYER, {10.0f, 10.0f}, &transform, &owner.myBehaviour);
        // The temporary entered the static list but died at the end of the assignment, taking its
        // entry with it.
        EXPECT_EQ(gStaticColliders.size(), 0u);
        ASSERT_EQ(gDynamicColliders.size(), 1u);
        EXPECT_EQ(gDynamicColliders[0], &placeholder);
        // Assignment carries the layer over but not the list, so a collider's layer need not tell
        // which list holds it.
        EXPECT_EQ(placeholder.GetLayer(), STATIC_COLLISION_LAYER);

        // A copy is a collider of its own, in the list of its layer.
        BoxCollider2D copy(placeholder);
        EXPECT_EQ(gStaticColliders.size(), 1u);

        // The layer-4 box sitting in the dynamic list is found there.
        Matrix4x4 askerTransform;
        SphereCollider2D asker(NO_COLLISION_LAYER, 1.0f, &askerTransform, nullptr);
        CollisionResult result;
        EXPECT_TRUE(asker.CheckCollisionWithLayer(STATIC_COLLISION_LAYER, result));
        EXPECT_EQ(result.owner, &owner.myBehaviour);
    }
}

TEST_F(CollisionsTest, StaticCollidersNearAPointInBisectionOrder)
{
    EXPECT_TRUE(BaseCollisions::GetStaticCollidersNear({0.0f, 0.0f, 0.0f}).empty());

    // Deliberately unsorted, with values on and just past 200 to pin down that the search range
    // includes its ends.
    const float heights[] = {201.0f, -300.0f, 0.0f, 199.0f, -200.0f, 100.0f, 200.0f, -100.0f};
    // Held by pointer so that growing the vector does not move an Owner whose behaviour a box
    // already points to.
    std::vector<std::unique_ptr<Owner>> owners;
    std::vector<std::unique_ptr<BoxCollider2D>> boxes;
    // One matrix serves all the boxes: the sort goes by the owner's height, not by where the box
    // lies.
    Matrix4x4 transform;
    for (const float height : heights)
    {
        owners.push_back(std::make_unique<Owner>(height));
        boxes.push_back(std::make_unique<BoxCollider2D>(STATIC_COLLISION_LAYER, Vector2f(1.0f, 1.0f), &transform,
                                                        &owners.back()->myBehaviour));
    }
    // The search bisects the list, so it needs ascending heights.
    BaseCollisions::SortStaticColliders();
    std::vector<float> sorted;
    for (BaseCollisions* collider : gStaticColliders)
    {
        sorted.push_back(BaseCollisions::GetOwnerHeight(collider));
    }
    EXPECT_EQ(sorted, (std::vector<float>{-300, -200, -100, 0, 100, 199, 200, 201}));
    // lo 0, hi 7: mid 3 (height 0) is inside [-200, 200]; then downwards to -200, upwards to 200.
    EXPECT_EQ(BaseCollisions::GetStaticCollidersNear({0.0f, 0.0f, 0.0f}), (std::vector<int>{3, 2, 1, 4, 5, 6}));
    // [-350, 50]: mid 3 again; the walk down reaches the lowest piece, entry 0.
    EXPECT_EQ(BaseCollisions::GetStaticCollidersNear({0.0f, -150.0f, 0.0f}), (std::vector<int>{3, 2, 1, 0}));
    // The range is [-700, -300]: mid 3 and then mid 1 lie too high, which leaves entry 0 at
    // exactly -300. One unit lower, the range ends at -301 and finds nothing.
    EXPECT_EQ(BaseCollisions::GetStaticCollidersNear({0.0f, -500.0f, 0.0f}), (std::vector<int>{0}));
    EXPECT_TRUE(BaseCollisions::GetStaticCollidersNear({0.0f, -501.0f, 0.0f}).empty());
    EXPECT_TRUE(BaseCollisions::GetStaticCollidersNear({0.0f, 5000.0f, 0.0f}).empty());

    // Removal keeps the order.
    boxes[2].reset(); // height 0
    // Seven entries remain, so mid 3 is now height 100; the walk goes down to -200 at entry 1 and
    // up to 200 at entry 5.
    EXPECT_EQ(BaseCollisions::GetStaticCollidersNear({0.0f, 0.0f, 0.0f}), (std::vector<int>{3, 2, 1, 4, 5}));
    boxes.clear();
}

TEST_F(CollisionsTest, StaticPieceWithoutOwnerIsReportedAndPlacedByItsCentre)
{
    Matrix4x4 transform = At(0.0f, 700.0f);
    BoxCollider2D orphan(STATIC_COLLISION_LAYER, {10.0f, 10.0f}, &transform, nullptr);
    // Has to exist before the sort, which is where the assertion fires.
    Orv::Test::ScopedAssertCapture capture;
    BaseCollisions::SortStaticColliders();
    // Matches the text of the asserted expression, so rewording that condition means changing this
    // string too.
    EXPECT_TRUE(capture.Contains("collider->myOwner != nullptr && collider->myOwner->GetSceneObject() != nullptr"));
    // The range 450 to 850 takes in the box's centre at 700; a fallback height of 0 would not be
    // found.
    EXPECT_EQ(BaseCollisions::GetStaticCollidersNear({0.0f, 650.0f, 0.0f}), (std::vector<int>{0}));
}

TEST_F(CollisionsTest, LayerQueries)
{
    Owner ground(0.0f);
    Owner farGround(1000.0f);
    Matrix4x4 groundTransform = At(0.0f, 0.0f);
    Matrix4x4 farTransform = At(0.0f, 0.0f); // overlaps the asker, but its owner is far away
    BoxCollider2D level(STATIC_COLLISION_LAYER, {100.0f, 10.0f}, &groundTransform, &ground.myBehaviour);
    BoxCollider2D farLevel(STATIC_COLLISION_LAYER, {100.0f, 10.0f}, &farTransform, &farGround.myBehaviour);
    BaseCollisions::SortStaticColliders();

    Matrix4x4 spikeTransform = At(0.0f, 0.0f);
    Matrix4x4 checkpointTransform = At(0.0f, 0.0f);
    BoxCollider2D spikes(12, {10.0f, 10.0f}, &spikeTransform, nullptr);
    BoxCollider2D checkpoint(11, {10.0f, 10.0f}, &checkpointTransform, nullptr);

    // The player spans -1 to 9 in height and the level -5 to 5, so they overlap.
    Matrix4x4 playerTransform = At(0.0f, 4.0f);
    BoxCollider2D player(0, {10.0f, 10.0f}, &playerTransform, nullptr);

    CollisionResult result;
    EXPECT_TRUE(player.CheckCollisionWithLayer(STATIC_COLLISION_LAYER, result));
    EXPECT_EQ(result.layer, STATIC_COLLISION_LAYER);
    // Both level pieces lie in the same place, so only the owner tells them apart; the one at
    // height 1000 is outside the player's range of 200.
    EXPECT_EQ(result.owner, &ground.myBehaviour);

    EXPECT_TRUE(player.CheckCollisionWithLayers({11, 12}, result));
    EXPECT_EQ(result.layer, 12); // dynamic list order: the spikes come first
    EXPECT_TRUE(player.CheckCollisionWithLayer(11, result));
    EXPECT_EQ(result.layer, 11);
    EXPECT_FALSE(player.CheckCollisionWithLayer(2, result));
    // The query before left hit set, so a miss has to clear it.
    EXPECT_FALSE(result.hit);
    // An empty list means every layer, static ones first.
    EXPECT_TRUE(player.CheckCollisionWithLayers({}, result));
    EXPECT_EQ(result.owner, &ground.myBehaviour);

    // All-hits queries never report level geometry.
    std::vector<CollisionResult> results;
    EXPECT_FALSE(player.CheckCollisionsWithLayer(STATIC_COLLISION_LAYER, results));
    EXPECT_TRUE(player.CheckCollisionsWithLayers({}, results));
    // The player is in the dynamic list as well; a count of 2 shows that it does not report
    // itself.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].layer, 12);
    EXPECT_EQ(results[1].layer, 11);
    results.clear();
    EXPECT_TRUE(player.CheckCollisions({&spikes, &player, &level}, results));
    // The player is skipped again, but a static piece named in the list is tested like the others.
    EXPECT_EQ(results.size(), 2u);
    results.clear();
    // The numbers are places in the static list. No height filter applies here, so the piece with
    // the distant owner counts too.
    EXPECT_TRUE(player.CheckStaticCollisionsAll({0, 1}, results));
    EXPECT_EQ(results.size(), 2u);

    // Far from every piece's owner the static part finds nothing, however the boxes lie.
    playerTransform = At(0.0f, 4.0f);
    Owner unused(0.0f);
    groundTransform = At(0.0f, 5000.0f);
    player.UpdateBounds();
    EXPECT_FALSE(player.CheckCollisionWithLayer(STATIC_COLLISION_LAYER, result));
}

TEST_F(CollisionsTest, RaysAgainstSpheresAndBoxes)
{
    Matrix4x4 boxTransform = At(10.0f, 0.0f);
    Matrix4x4 sphereTransform = At(0.0f, 10.0f);
    BoxCollider2D box(NO_COLLISION_LAYER, {2.0f, 2.0f}, &boxTransform, nullptr);
    SphereCollider2D sphere(NO_COLLISION_LAYER, 1.0f, &sphereTransform, nullptr);
    // Same place as the box above, so its rows differ from that box's only through the size.
    Matrix4x4 disabledTransform = At(10.0f, 0.0f);
    BoxCollider2D disabled(NO_COLLISION_LAYER, {0.0f, 0.0f}, &disabledTransform, nullptr);
    struct RayCase
    {
        const char* myName;
        BaseCollisions* myTarget;
        Vector3f myOrigin;
        Vector3f myDirection;
        bool myHit;
        Vector2f myContact;
    };
    // The box spans 9 to 11 in x and -1 to 1 in y. A ray starting inside it reports its origin as
    // contact, whereas one starting inside the sphere reports where it leaves: centre 10 plus
    // radius 1 gives (0, 11).
    const RayCase cases[] = {
        {"towards the box", &box, {0, 0, 0}, {20, 0, 0}, true, {9, 0}},
        {"away from the box", &box, {0, 0, 0}, {-20, 0, 0}, false, {}},
        {"short of the box", &box, {0, 0, 0}, {5, 0, 0}, true, {9, 0}}, // a ray is a line from its origin on
        {"origin inside the box", &box, {10.5f, 0.5f, 0}, {1, 0, 0}, true, {10.5f, 0.5f}},
        {"zero length inside the box", &box, {10, 0, 0}, {0, 0, 0}, true, {10, 0}},
        {"zero length outside the box", &box, {0, 0, 0}, {0, 0, 0}, false, {}},
        {"parallel beside the box", &box, {0, 2, 0}, {1, 0, 0}, false, {}},
        {"parallel along the box's edge", &box, {0, 1, 0}, {1, 0, 0}, true, {9, 1}},
        {"towards the sphere", &sphere, {0, 0, 0}, {0, 2, 0}, true, {0, 9}},
        {"inside the sphere", &sphere, {0, 10, 0}, {0, 1, 0}, true, {0, 11}},
        {"sphere behind", &sphere, {0, 0, 0}, {0, -1, 0}, false, {}},
        {"sphere missed", &sphere, {5, 0, 0}, {0, 1, 0}, false, {}},
        {"zero length in the sphere", &sphere, {0, 10, 0}, {0, 0, 0}, false, {}},
        {"through a zero-size box", &disabled, {0, 0, 0}, {20, 0, 0}, false, {}},
        {"zero length on a zero-size box", &disabled, {10, 0, 0}, {0, 0, 0}, false, {}},
    };
    for (const RayCase& c : cases)
    {
        SCOPED_TRACE(c.myName);
        CollisionResult result;
        // The extra parentheses keep the macro from splitting its argument at the comma inside the
        // braces.
        EXPECT_EQ((CollisionRay{c.myOrigin, c.myDirection}.Intersect(c.myTarget, result)), c.myHit);
        if (c.myHit)
        {
            ExpectNear(result.contact, c.myContact);
            // The direction reported is the ray's own, not normalised: the first row expects (20,
            // 0).
            ExpectNear(result.direction, {c.myDirection.x, c.myDirection.y});
        }
    }
}

TEST_F(CollisionsTest, RaycastTakesTheNearestHit)
{
    Owner ground(0.0f);
    Matrix4x4 nearTransform = At(10.0f, 0.0f);
    Matrix4x4 tieTransform = At(10.0f, 0.0f);
    Matrix4x4 farTransform = At(30.0f, 0.0f);
    BoxCollider2D farLevel(STATIC_COLLISION_LAYER, {2.0f, 2.0f}, &farTransform, &ground.myBehaviour);
    // Must be built before tieEnemy: both are hit at x = 9, and the earlier list entry wins the
    // tie.
    BoxCollider2D nearEnemy(2, {2.0f, 2.0f}, &nearTransform, nullptr);
    BoxCollider2D tieEnemy(3, {2.0f, 2.0f}, &tieTransform, nullptr);
    BaseCollisions::SortStaticColliders();

    CollisionResult result;
    EXPECT_TRUE(Raycast(CollisionRay{{0, 0, 0}, {1, 0, 0}}, {}, result));
    EXPECT_EQ(result.layer, 2); // nearer than the level piece; the first of the two equal hits stays
    ExpectNear(result.contact, {9.0f, 0.0f});

    // The layer filter passes over the nearer enemies, so the hit is the level piece's left side,
    // 30 - 1 = 29.
    EXPECT_TRUE(Raycast({0, 0, 0}, {1, 0, 0}, STATIC_COLLISION_LAYER, result));
    EXPECT_EQ(result.layer, STATIC_COLLISION_LAYER);
    ExpectNear(result.contact, {29.0f, 0.0f});

    // Filled with values no hit here would give, to show that a ray that misses leaves the result
    // alone, unlike a layer query, which clears hit.
    CollisionResult untouched;
    untouched.contact = {-7.0f, -7.0f};
    untouched.layer = 99;
    EXPECT_FALSE(Raycast({0, 0, 0}, {-1, 0, 0}, 2, untouched));
    EXPECT_EQ(untouched.layer, 99);
    EXPECT_EQ(untouched.contact, Vector2f(-7.0f, -7.0f));

    CollisionResult staticOnly;
    EXPECT_TRUE(CollisionRay::FindNearestStaticHit({0, 0, 0}, {1, 0, 0}, {0}, staticOnly));
    EXPECT_EQ(staticOnly.owner, &ground.myBehaviour);
    // The origin's depth counts into the distance.
    EXPECT_FLOAT_EQ((CollisionRay{{0, 0, 3}, {1, 0, 0}}.GetHitDistance(CollisionResult{{}, {4.0f, 0.0f}})), 5.0f);
}
