/*
 * Checks how UIElement::FromJson turns one JSON object into common data plus a variant that holds
 * the data of its kind. Most inputs are JSON text passed through a small helper, and the tests
 * compare the resulting fields. They settle three sorts of behaviour: defaults and number
 * conversion for absent or extreme values, a fallback to an image when the type cannot be used,
 * and exceptions from the JSON library when the data has the wrong shape.
 */
#include "vesk/UI/UIElement.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <string>

using namespace Orv;
using nlohmann::json;

namespace
{
// Malformed text would throw from json::parse before FromJson runs, so a literal has to be valid
// JSON for its test to reach the loader.
UIElement Read(const char* aJson)
{
    return UIElement::FromJson(json::parse(aJson));
}
} // namespace

TEST(UIElement, AnImageWithoutDataHasEveryDefault)
{
    const UIElement element = Read(R"({"type": "Image"})");
    EXPECT_EQ(element.myType, UIElementType::Image);
    // Index 0 is the UIImage alternative. The fatal ASSERT ends the test here, because
    // std::get<UIImage> further down would throw on another alternative.
    ASSERT_EQ(element.myKind.index(), 0u);
    const UIElementCommonData& c = element.myCommon;
    EXPECT_STREQ(c.myName, "New UI");
    EXPECT_EQ(c.myPosition, (Vector2<float>{0, 0}));
    EXPECT_EQ(c.myAnchor, (Vector2<float>{0, 0}));
    EXPECT_EQ(c.mySize, (Vector2<float>{100, 100}));
    EXPECT_EQ(c.myPivot, (Vector2<float>{0, 0}));
    EXPECT_TRUE(c.myScaleUniformly);
    EXPECT_EQ(c.myRenderOrder, 0);
    EXPECT_EQ(c.myGroupIndex, -1);
    EXPECT_FALSE(c.myHide);
    const UIImage& image = std::get<UIImage>(element.myKind);
    EXPECT_EQ(image.myTint, (Color{1, 1, 1, 1}));
    EXPECT_TRUE(image.myTexturePath.Get().scenePath.IsEmpty());
}

TEST(UIElement, ReadsCommonKeysWithTheLibrarysNumberRules)
{
    const std::string longName(200, 'n');
    // Braces whose items are all pairs starting with a string become a JSON object, while {true,
    // 50} becomes an array because its first item is no string. Building the value in code also
    // allows the 200-character name.
    const UIElement element = UIElement::FromJson(json{{"type", "Image"},
                                                       {"name", longName},
                                                       {"renderOrder", 2.7},
                                                       {"size", {true, 50}},
                                                       {"position", {-3.5, 4}},
                                                       {"anchor", {1, -1}},
                                                       {"pivot", {-1, 1}},
                                                       {"scaleUniformly", false},
                                                       {"groupIndex", 4},
                                                       {"hiercharyDisplayOrder", 9},
                                                       {"hide", true}});
    const UIElementCommonData& c = element.myCommon;
    // A long name is cut to 127 characters instead of failing the load, so the last 73 of the 200
    // are lost.
    EXPECT_EQ(std::strlen(c.myName), 127u);
    // Fractions are dropped, not rounded: 2.7 becomes 2. In the size below, true counts as the
    // number 1.
    EXPECT_EQ(c.myRenderOrder, 2);
    EXPECT_EQ(c.mySize, (Vector2<float>{1, 50}));
    EXPECT_EQ(c.myPosition, (Vector2<float>{-3.5f, 4}));
    EXPECT_EQ(c.myAnchor, (Vector2<float>{1, -1}));
    EXPECT_EQ(c.myPivot, (Vector2<float>{-1, 1}));
    EXPECT_FALSE(c.myScaleUniformly);
    EXPECT_EQ(c.myGroupIndex, 4);
    EXPECT_EQ(c.myHiercharyDisplayOrder, 9);
    EXPECT_TRUE(c.myHide);
}

// Numbers beyond the range of the field they fill are clamped to it: converting them would be undefined.
TEST(UIElement, NumbersBeyondTheirFieldsRangeAreClamped)
{
    // 3e9 lies above INT32_MAX (2147483647) and 1e39 above FLT_MAX (about 3.4e38), so both must
    // stop at the limit. 2.5e38 still fits a float and must come through unchanged, which shows
    // that large values are not clamped too early.
    const UIElement element = Read(R"({"type": "Slider", "renderOrder": 3e9, "groupIndex": -1e300,
        "hiercharyDisplayOrder": 1e10, "size": [1e39, -1e39], "position": [2.5e38, 0],
        "data": {"defaultValue": 1e39, "minValue": -1e39, "maxValue": 1e300, "navigation": [1e300, -1e300, 5e9, 1],
        "mouseSelectionBounds": [1e40, 1], "background": {"tint": [1e39, 0, 0, 1]}, "fill": {}, "handle": {}}})");
    const UIElementCommonData& c = element.myCommon;
    EXPECT_EQ(c.myRenderOrder, INT32_MAX);
    EXPECT_EQ(c.myGroupIndex, INT32_MIN);
    EXPECT_EQ(c.myHiercharyDisplayOrder, INT32_MAX);
    EXPECT_EQ(c.mySize, (Vector2<float>{FLT_MAX, -FLT_MAX}));
    EXPECT_EQ(c.myPosition, (Vector2<float>{2.5e38f, 0}));
    const UISlider& slider = std::get<UISlider>(element.myKind);
    EXPECT_EQ(slider.myDefaultValue, FLT_MAX);
    EXPECT_EQ(slider.myMinValue, -FLT_MAX);
    EXPECT_EQ(slider.myMaxValue, FLT_MAX);
    EXPECT_EQ(slider.myNavigation.myUp, INT32_MAX);
    EXPECT_EQ(slider.myNavigation.myDown, INT32_MIN);
    EXPECT_EQ(slider.myNavigation.myLeft, INT32_MAX);
    EXPECT_EQ(slider.myNavigation.myMouseSelectionBounds, (Vector2<float>{FLT_MAX, 1}));
    EXPECT_EQ(slider.myBackground.myTint.r, FLT_MAX);

    // The UIText is taken out by value because the element returned by Read is a temporary that
    // ends with this statement; a reference into its variant would dangle. The toggles and the
    // slider read further down follow the same rule.
    const UIText text = std::get<UIText>(
        Read(R"({"type": "Text", "data": {"fontSize": 1e10, "fontScale": -1e39, "horizontalAlign": -3e9}})").myKind);
    EXPECT_EQ(text.myFontSize, INT32_MAX);
    EXPECT_EQ(text.myFontScale, -FLT_MAX);
    // An alignment is limited to the range of its integer field and no further, so -3e9 arrives as
    // INT32_MIN.
    EXPECT_EQ(text.myHorizontalAlign, INT32_MIN);
    // A slider whose "data" is no object still fails the load with the library's own error.
    EXPECT_THROW(Read(R"({"type": "Slider", "data": [1]})"), json::type_error);
}

TEST(UIElement, ReportsAMissingOrUnknownTypeAndKeepsAnImage)
{
    // The loader asserts and then carries on, so the capture is needed to see the report. It is
    // searched for the text of the failed condition, which includes the message because the assert
    // has the form false && "message".
    Orv::Test::ScopedAssertCapture capture;
    // The name is still read without a type. The data is not taken for a toggle's, although
    // defaultOn is a toggle key: the kind follows from the type alone.
    const UIElement missing = Read(R"({"name": "Lost", "data": {"defaultOn": true}})");
    EXPECT_TRUE(capture.Contains("false && \"UIElement missing type!\""));
    EXPECT_STREQ(missing.myCommon.myName, "Lost");
    EXPECT_EQ(missing.myKind.index(), 0u);

    // Type names are case sensitive, so "image" is unknown. The element falls back to Image and
    // its data is then read as an image's, which is why the tint still arrives.
    const UIElement lower = Read(R"({"type": "image", "data": {"tint": [1, 0, 0, 1]}})");
    EXPECT_TRUE(capture.Contains("false && \"Invalid UIElementType string in JSON\""));
    EXPECT_EQ(lower.myType, UIElementType::Image);
    EXPECT_EQ(std::get<UIImage>(lower.myKind).myTint, (Color{1, 0, 0, 1}));
}

TEST(UIElement, KeepsAnImageKindForGroupsAndElementsWithoutData)
{
    // myType and the variant can disagree: a group, or a text without data, keeps its own type but
    // holds a UIImage. Code must therefore check the variant before calling std::get for the kind
    // that myType suggests.
    const UIElement group = Read(R"({"type": "ElementGroup", "data": {"defaultOn": true}})");
    EXPECT_EQ(group.myType, UIElementType::ElementGroup);
    EXPECT_EQ(group.myKind.index(), 0u);
    const UIElement text = Read(R"({"type": "Text"})");
    EXPECT_EQ(text.myType, UIElementType::Text);
    EXPECT_EQ(text.myKind.index(), 0u);
}

TEST(UIElement, ReadsEachKindsData)
{
    const UIElement image =
        Read(R"({"type": "Image", "data": {"tint": [0.5, 0.25, 1, 0], "sceneReference": "UI/T_Bg.dds"}})");
    EXPECT_EQ(std::get<UIImage>(image.myKind).myTint, (Color{0.5f, 0.25f, 1, 0}));
    EXPECT_STREQ(std::get<UIImage>(image.myKind).myTexturePath.Get().scenePath.GetString(), "UI/T_Bg.dds");

    const UIElement text = Read(R"({"type": "Text", "data": {"text": "Options", "fontSize": 48, "fontScale": 2,
        "horizontalAlign": 1, "verticalAlign": 2, "sceneReference": "Text/arial.ttf"}})");
    const UIText& t = std::get<UIText>(text.myKind);
    EXPECT_STREQ(t.myText, "Options");
    EXPECT_EQ(t.myFontSize, 48);
    EXPECT_EQ(t.myFontScale, 2.0f);
    EXPECT_EQ(t.myHorizontalAlign, 1);
    EXPECT_EQ(t.myVerticalAlign, 2);
    EXPECT_STREQ(t.myFontPath.Get().scenePath.GetString(), "Text/arial.ttf");

    // The navigation array is ordered up, down, left, right, so [4, 3, -1, 2] gives left -1. The
    // button nests an image and a text object, each read with the same keys as a standalone
    // element of that kind.
    const UIElement button = Read(R"({"type": "Button", "data": {"image": {"sceneReference": "UI/T_Button.dds"},
        "text": {"text": "Back"}, "navigation": [4, 3, -1, 2], "customMouseSelectionBounds": true,
        "mouseSelectionBounds": [300, 100]}})");
    const UIButton& b = std::get<UIButton>(button.myKind);
    EXPECT_STREQ(b.myText.myText, "Back");
    EXPECT_STREQ(b.myImage.myTexturePath.Get().scenePath.GetString(), "UI/T_Button.dds");
    EXPECT_EQ(b.myNavigation.myUp, 4);
    EXPECT_EQ(b.myNavigation.myDown, 3);
    EXPECT_EQ(b.myNavigation.myLeft, -1);
    EXPECT_EQ(b.myNavigation.myRight, 2);
    EXPECT_TRUE(b.myNavigation.myCustomMouseSelectionBounds);
    EXPECT_EQ(b.myNavigation.myMouseSelectionBounds, (Vector2<float>{300, 100}));

    // defaultOn sets both the default and the current state, so a freshly loaded toggle starts in
    // its default position.
    const UIToggle on = std::get<UIToggle>(
        Read(R"({"type": "Toggle", "data": {"defaultOn": true, "background": {}, "checkmark": {}}})").myKind);
    EXPECT_TRUE(on.myDefaultOn);
    EXPECT_TRUE(on.myIsOn);
    // Without defaultOn the toggle starts off, and without a navigation array the neighbour index
    // is -1.
    const UIToggle off =
        std::get<UIToggle>(Read(R"({"type": "Toggle", "data": {"background": {}, "checkmark": {}}})").myKind);
    EXPECT_FALSE(off.myDefaultOn);
    EXPECT_FALSE(off.myIsOn);
    EXPECT_EQ(off.myNavigation.myUp, -1);

    // The current value starts at defaultValue, and the range falls back to 0 to 1 when its keys
    // are absent.
    const UISlider slider = std::get<UISlider>(Read(R"({"type": "Slider", "data": {"defaultValue": 0.25,
        "background": {}, "fill": {"tint": [1, 0, 0, 1]}, "handle": {}}})")
                                                   .myKind);
    EXPECT_EQ(slider.myValue, 0.25f);
    EXPECT_EQ(slider.myDefaultValue, 0.25f);
    EXPECT_EQ(slider.myMinValue, 0.0f);
    EXPECT_EQ(slider.myMaxValue, 1.0f);
    EXPECT_EQ(slider.myFill.myTint, (Color{1, 0, 0, 1}));
}

TEST(UIElement, BrokenElementsRaiseTheJsonLibrarysErrors)
{
    struct Case
    {
        const char* myJson;
        int myId; // the JSON library's error id
    };
    // Id 302 stands for a value of the wrong type: hide and defaultOn do not accept the number 1
    // for a boolean. 401 is an array that is too short, 403 a required part that is absent, such
    // as a button's image or a slider's handle. 304 and 306 arise when a keyed or indexed lookup
    // meets a value that does not support it, such as navigation given as 1.
    const Case cases[] = {
        {R"({"type": "Image", "hide": 1})", 302},
        {R"({"type": "Image", "name": 5})", 302},
        {R"({"type": 0})", 302},
        {R"({"type": "Image", "size": [5]})", 401},
        {R"({"type": "Image", "data": {"tint": [1, 1, 1]}})", 401},
        {R"({"type": "Image", "data": {"sceneReference": 3}})", 302},
        {R"({"type": "Button", "data": {"text": {}}})", 403},
        {R"({"type": "Button", "data": {"image": {}, "text": {}, "navigation": [1, 2, 3]}})", 401},
        {R"({"type": "Button", "data": {"image": {}, "text": {}, "navigation": 1}})", 304},
        {R"({"type": "Toggle", "data": {"background": {}}})", 403},
        {R"({"type": "Toggle", "data": {"defaultOn": 1, "background": {}, "checkmark": {}}})", 302},
        {R"({"type": "Toggle", "data": [1]})", 306},
        {R"({"type": "Slider", "data": {"background": {}, "fill": {}}})", 403},
        {R"({"type": "Slider", "data": 2})", 306},
    };
    for (const Case& c : cases)
    {
        try
        {
            // The result is discarded, as only the exception matters. If nothing is thrown,
            // ADD_FAILURE records the input without ending the test, so the remaining cases still
            // run.
            Read(c.myJson);
            ADD_FAILURE() << c.myJson << " loaded";
        }
        catch (const json::exception& e)
        {
            EXPECT_EQ(e.id, c.myId) << c.myJson << ": " << e.what();
        }
    }
}
