// GPU instance records of screen and world sprites, and the ordering of both queues.
#include "vesk/drawers/SpriteRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace Orv;

// Places a point of the unit quad with the record's matrix. Points are row vectors, so rows 0 and
// 1 are weighed by x and y and row 3 is the translation; row 2 drops out because the quad lies at
// z = 0.
Vector4f Corner(const SpriteInstanceBufferData& aRecord, float aX, float aY)
{
    const Vector4f* r = aRecord.myTransform;
    return {aX * r[0].x + aY * r[1].x + r[3].x, aX * r[0].y + aY * r[1].y + r[3].y, aX * r[0].z + aY * r[1].z + r[3].z,
            aX * r[0].w + aY * r[1].w + r[3].w};
}

TEST(SpriteRecords, ScreenSpriteCornersRotateAboutThePivotThenTakeTheStateTransform)
{
    Sprite2DInstanceData sprite;
    sprite.myPosition = {100.f, 50.f};
    sprite.myPivot = {0.25f, 0.5f};
    sprite.mySize = {20.f, 10.f};
    sprite.mySizeScale = {2.f, 3.f};
    sprite.myRotation = 0.5f;
    sprite.myColor = {0.5f, 0.25f, 1.f, 0.75f};
    sprite.myClipRect = {0.1f, 0.2f, 0.3f, 0.4f};
    sprite.myUVRect = {0.1f, 0.2f, 0.6f, 0.9f};
    const Matrix4x4 state = Matrix4x4::CreateTranslation({7.f, -3.f, 0.f});

    SpriteInstanceBufferData record;
    WriteSpriteInstance(sprite, 0, state, record);

    // The size 20 x 10 times the scale 2 x 3 gives a 40 x 30 quad. Its y runs from 0 down to -1,
    // so the pivot's y is added: at corner (0, 0) dx is -0.25 x 40 = -10 and dy is 0.5 x 30 = 15.
    const float w = 40.f, h = 30.f, c = std::cos(0.5f), s = std::sin(0.5f);
    for (const auto& [vx, vy] : {std::pair{0.f, 0.f}, {1.f, -1.f}, {0.f, -1.f}, {1.f, 0.f}})
    {
        const float dx = (vx - 0.25f) * w;
        const float dy = (vy + 0.5f) * h;
        const Vector4f corner = Corner(record, vx, vy);
        EXPECT_NEAR(corner.x, 100.f + dx * c - dy * s + 7.f, 1e-3f);
        EXPECT_NEAR(corner.y, 50.f + dx * s + dy * c - 3.f, 1e-3f);
        EXPECT_FLOAT_EQ(corner.w, 1.f);
    }
    EXPECT_NEAR(record.myColor.x, Color::ChannelToLinear(0.5f), 1e-6f);
    EXPECT_NEAR(record.myColor.y, Color::ChannelToLinear(0.25f), 1e-6f);
    // Full intensity stays 1 in linear space, and alpha is passed on without conversion.
    EXPECT_FLOAT_EQ(record.myColor.z, 1.f);
    EXPECT_FLOAT_EQ(record.myColor.w, 0.75f);
    EXPECT_EQ(record.myClipRect, sprite.myClipRect);
    // The two V values trade places: 0.2 and 0.9 go in as the second and fourth components and
    // come out as 0.9 and 0.2.
    EXPECT_EQ(record.myUVRect, (Vector4f{0.1f, 0.9f, 0.6f, 0.2f}));
}

TEST(SpriteRecords, ScreenDepthIsSortOrderTimesArrayIndex)
{
    Sprite2DInstanceData sprite;
    sprite.mySortOrder = 2;
    // The depth is -(sort order x index) / 100: with sort order 2, index 1 gives -0.02 and index 2
    // gives -0.04.
    const float expected[] = {0.f, -0.02f, -0.04f};
    for (size_t i = 0; i < 3; ++i)
    {
        SpriteInstanceBufferData record;
        WriteSpriteInstance(sprite, i, Matrix4x4(), record);
        EXPECT_FLOAT_EQ(record.myTransform[3].z, expected[i]);
    }
}

TEST(SpriteRecords, WorldSpritePivotOffsetIsNotTurnedByTheInstanceTransform)
{
    Sprite3DInstanceData sprite;
    // With row vectors the scale acts first, then the quarter turn. SetTranslation comes last and
    // writes the translation itself, so neither of them changes it.
    sprite.myTransform = Matrix4x4::CreateScale({2.f, 2.f, 2.f}) * Matrix4x4::CreateRotationAroundZ(1.5707964f);
    sprite.myTransform.SetTranslation({5.f, 6.f, 7.f});
    sprite.mySize = {4.f, 2.f};
    sprite.myPivot = {0.5f, 0.5f};
    const Matrix4x4 state = Matrix4x4::CreateTranslation({0.f, 0.f, 1.f});

    SpriteInstanceBufferData record;
    WriteSpriteInstance(sprite, state, record);
    // The quad's top-left corner: the instance translation plus the plain pivot offset (-0.5 x 4, 0.5 x 2).
    const Vector4f origin = Corner(record, 0.f, 0.f);
    EXPECT_NEAR(origin.x, 3.f, 1e-5f);
    // Had the transform acted on the offset (-2, 1), it would be scaled to (-4, 2) and turned to
    // (-2, -4), putting the origin at (3, 2). The x would be the same, so y is what tells the two
    // apart.
    EXPECT_NEAR(origin.y, 7.f, 1e-5f);
    EXPECT_NEAR(origin.z, 8.f, 1e-5f);
    // The quad's x edge is sized (4), scaled (2) and turned to +y by the instance transform.
    const Vector4f right = Corner(record, 1.f, 0.f);
    EXPECT_NEAR(right.x - origin.x, 0.f, 1e-5f);
    EXPECT_NEAR(right.y - origin.y, 8.f, 1e-5f);
}

// b and d tie at 1 and must keep their queue order. The entry without instances starts at the
// front, so it has to be moved, and its null pointer must not be read for a sort order.
TEST(SpriteRecords, ScreenQueueSortsByFirstSortOrderStablyWithEmptyEntriesLast)
{
    Sprite2DInstanceData a, b, c, d;
    a.mySortOrder = 5;
    b.mySortOrder = 1;
    c.mySortOrder = 3;
    d.mySortOrder = 1;
    SpriteSharedData shared;
    std::vector<SpriteQueueEntry> queue = {
        {&shared, nullptr, 1}, {&shared, &a, 1}, {&shared, &b, 1}, {&shared, &c, 1}, {&shared, &d, 1}};
    SortSpriteQueue2D(queue);
    const Sprite2DInstanceData* expected[] = {&b, &d, &c, &a, nullptr};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(queue[i].my2DInstances, expected[i]) << i;
    }
}

// NaN compares false with every number, so a plain comparison would treat it as equal to all
// depths and break the ordering that a sort relies on. It needs a place of its own, after the real
// depths and before the entry without instances. middle and tie share depth 20 and keep their
// queue order.
TEST(SpriteRecords, WorldQueueSortsFarthestFirstWithNaNAndEmptyEntriesLast)
{
    Sprite3DInstanceData near, far, middle, broken, tie;
    near.myTransform.SetTranslation({0.f, 0.f, 10.f});
    far.myTransform.SetTranslation({0.f, 0.f, 30.f});
    middle.myTransform.SetTranslation({0.f, 0.f, 20.f});
    broken.myTransform.SetTranslation({0.f, 0.f, std::numeric_limits<float>::quiet_NaN()});
    tie.myTransform.SetTranslation({0.f, 0.f, 20.f});
    SpriteSharedData shared;
    std::vector<SpriteQueueEntry> queue = {{&shared, &broken, 1}, {&shared, &near, 1},   {&shared, nullptr, 1},
                                           {&shared, &far, 1},    {&shared, &middle, 1}, {&shared, &tie, 1}};
    SortSpriteQueue3D(queue);
    const Sprite3DInstanceData* expected[] = {&far, &middle, &tie, &near, &broken, nullptr};
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(queue[i].my3DInstances, expected[i]) << i;
    }
}
} // namespace
