/*
 * Checks the geometry that places a UI box on a target of another size than the one it was
 * designed for, together with hit testing and the way back from a screen point to an element
 * position. Each test builds common element data, passes it through ComputeUILayout and examines
 * the layout or hands it to the other two functions. Coordinates grow to the right and upward, so
 * the top of a box has the larger y.
 */
#include "vesk/UI/UILayout.h"

#include "vesk/UI/UINavigation.h"

#include <gtest/gtest.h>

using namespace Orv;

namespace
{
// Positions and sizes are given in pixels of this resolution; the scale is the target size divided
// by it.
const Vector2<int> REFERENCE{1920, 1080};

UIElementCommonData Element(Vector2<float> aPosition, Vector2<float> aAnchor, Vector2<float> aPivot,
                            Vector2<float> aSize = {100, 100}, bool aUniform = true)
{
    UIElementCommonData data;
    data.myPosition = aPosition;
    data.myAnchor = aAnchor;
    data.myPivot = aPivot;
    data.mySize = aSize;
    data.myScaleUniformly = aUniform;
    return data;
}
} // namespace

TEST(ComputeUILayout, PlacesTheBoxForEachPivotAnchorAndTarget)
{
    struct Case
    {
        const char* myLabel;
        UIElementCommonData myData;
        Vector2<int> myTarget;
        Vector2<float> mySprite, myPivot, mySize;
        float myLeft, myTop;
    };
    // The left edge is the sprite x minus pivot x times width, and the top is the sprite y plus
    // pivot y times height: centred, 960 - 0.5 * 100 = 910 and 540 + 0.5 * 100 = 590. In the last
    // case the anchor lands at (960, 540), and the position adds (-100, -50) * 0.5, giving (910,
    // 515). On the wide target a uniform box keeps its width of 100, while the per-axis box
    // doubles to 200.
    const Case cases[] = {
        {"centred", Element({0, 0}, {0, 0}, {0, 0}), {1920, 1080}, {960, 540}, {0.5f, 0.5f}, {100, 100}, 910, 590},
        {"wide, uniform",
         Element({0, 0}, {0, 0}, {0, 0}),
         {3840, 1080},
         {1920, 540},
         {0.5f, 0.5f},
         {100, 100},
         1870,
         590},
        {"wide, per axis",
         Element({0, 0}, {0, 0}, {0, 0}, {100, 100}, false),
         {3840, 1080},
         {1920, 540},
         {0.5f, 0.5f},
         {200, 100},
         1820,
         590},
        // pivot (1, 1): the bottom-left corner sits on the anchor point; (-1, -1): the top-right corner does
        {"pivot +1", Element({0, 0}, {0, 0}, {1, 1}), {1920, 1080}, {960, 540}, {0, 1}, {100, 100}, 960, 640},
        {"pivot -1", Element({0, 0}, {0, 0}, {-1, -1}), {1920, 1080}, {960, 540}, {1, 0}, {100, 100}, 860, 540},
        // the anchor is in target pixels, the position in scaled reference pixels
        {"top right, half size",
         Element({-100, -50}, {1, 1}, {-1, -1}),
         {960, 540},
         {910, 515},
         {1, 0},
         {50, 50},
         860,
         515},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.myLabel);
        const UILayout layout = ComputeUILayout(c.myData, REFERENCE, c.myTarget);
        EXPECT_EQ(layout.GetSpritePosition(), c.mySprite);
        EXPECT_EQ((Vector2<float>{layout.myPivotX, layout.myPivotY}), c.myPivot);
        EXPECT_EQ((Vector2<float>{layout.myBoxWidth, layout.myBoxHeight}), c.mySize);
        EXPECT_FLOAT_EQ(layout.myLeft, c.myLeft);
        EXPECT_FLOAT_EQ(layout.myTop, c.myTop);
    }
}

TEST(ComputeUILayout, ScalesInFloatAndIgnoresAnUnusableReference)
{
    const UIElementCommonData data = Element({0, 0}, {-1, -1}, {0, 0}, {100, 100}, false);
    // 1920 / 1280 must give 1.5; an integer division would give 1 and leave the box at 100 instead
    // of 150.
    const UILayout odd = ComputeUILayout(data, {1280, 720}, {1920, 1080});
    EXPECT_FLOAT_EQ(odd.myScaleX, 1.5f);
    EXPECT_FLOAT_EQ(odd.myBoxWidth, 150.0f);

    // One zero axis resets both scales to 1. The vertical axis alone would have given 1080 / 720 =
    // 1.5.
    const UILayout zero = ComputeUILayout(data, {0, 720}, {1920, 1080});
    EXPECT_FLOAT_EQ(zero.myScaleX, 1.0f);
    EXPECT_FLOAT_EQ(zero.myScaleY, 1.0f);
}

TEST(IsPointInsideUILayout, IsStrictOnEveryEdgeAndHonoursCustomBounds)
{
    const UILayout layout = ComputeUILayout(Element({0, 0}, {0, 0}, {0, 0}), REFERENCE, {1920, 1080});
    UINavigation custom;
    custom.myCustomMouseSelectionBounds = true;
    custom.myMouseSelectionBounds = {40, 20};
    UINavigation plain; // bounds without the flag are ignored
    plain.myMouseSelectionBounds = {40, 20};

    struct Case
    {
        Vector2<float> myPoint;
        const UINavigation* myNavigation;
        bool myInside;
    };
    // The box spans 910 to 1010 and 490 to 590, and points exactly on an edge are outside. The
    // custom bounds of 40 by 20 replace it with 940 to 980 and 530 to 550, so (1000, 540) is
    // inside for plain but outside for custom.
    const Case cases[] = {
        {{960, 540}, nullptr, true},   {{910.5f, 489.5f}, nullptr, false}, {{910.5f, 490.5f}, nullptr, true},
        {{910, 540}, nullptr, false},  {{1010, 540}, nullptr, false},      {{960, 490}, nullptr, false},
        {{960, 590}, nullptr, false},  {{1009.9f, 589.9f}, nullptr, true}, {{1000, 540}, &plain, true},
        {{1000, 540}, &custom, false}, {{979, 549}, &custom, true},        {{980, 540}, &custom, false},
        {{960, 550}, &custom, false},  {{941, 531}, &custom, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsPointInsideUILayout(c.myPoint, layout, c.myNavigation), c.myInside)
            << c.myPoint.x << ", " << c.myPoint.y << (c.myNavigation == &custom ? " custom" : "");
    }

    // custom bounds scale per axis with the layout
    const UILayout wide = ComputeUILayout(Element({0, 0}, {0, 0}, {0, 0}, {100, 100}, false), REFERENCE, {3840, 1080});
    EXPECT_TRUE(IsPointInsideUILayout({1920 + 39, 540}, wide, &custom));
    EXPECT_FALSE(IsPointInsideUILayout({1920 + 41, 540}, wide, &custom));
}

TEST(ScreenToLayoutPosition, GivesThePositionThatPutsThePivotOnThePoint)
{
    UIElementCommonData data = Element({0, 0}, {0, 0}, {1, -1});
    EXPECT_EQ(ScreenToLayoutPosition({960, 540}, ComputeUILayout(data, REFERENCE, {1920, 1080})),
              (Vector2<float>{0, 0}));
    // The centre anchor sits at (960, 540), so the point (100, 50) needs the position (100 - 960,
    // 50 - 540) = (-860, -490). The next check feeds that back to confirm the two functions are
    // inverses.
    data.myPosition = ScreenToLayoutPosition({100, 50}, ComputeUILayout(data, REFERENCE, {1920, 1080}));
    EXPECT_EQ(data.myPosition, (Vector2<float>{-860, -490}));
    EXPECT_EQ(ComputeUILayout(data, REFERENCE, {1920, 1080}).GetSpritePosition(), (Vector2<float>{100, 50}));

    data.myScaleUniformly = false;
    data.myAnchor = {1, -1};
    // The anchor point is now (960, 0) and the scale (0.5, 1), so (300, 200) needs the position
    // (-1320, 200). The data still holds the previous position here, which shows that the result
    // is a full position and not an offset to add.
    const UILayout scaled = ComputeUILayout(data, REFERENCE, {960, 1080});
    data.myPosition = ScreenToLayoutPosition({300, 200}, scaled);
    EXPECT_EQ(ComputeUILayout(data, REFERENCE, {960, 1080}).GetSpritePosition(), (Vector2<float>{300, 200}));
}
