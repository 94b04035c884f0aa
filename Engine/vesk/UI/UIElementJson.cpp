// Reading UI elements and their kind records from a canvas file's element objects.
#include "vesk/UI/UIElement.h"

#include "vesk/UI/UIJsonReaders.h"
#include "vesk/core/Assert.h"
#include "vesk/stringRegistry/StringRegistry.h"

namespace Orv
{
namespace
{
// Builds elements from the JSON objects of a canvas. The common keys are read first, then the type
// name selects which kind record is filled from "data" and moved into the element. The nested
// images and texts of buttons, toggles and sliders go through the same image and text readers as
// standalone ones. Absent optional keys leave defaults standing, while a missing required part
// raises an error that ends the load.
void ReadPath(const nlohmann::json& aData, CopyOnWriteWrapper<SceneReference>& aPath)
{
    if (aData.contains("sceneReference"))
    {
        const std::string path = aData.at("sceneReference").get<std::string>();
        aPath.Write().scenePath = StringRegistry::RegisterOrGetString(path);
    }
}
} // namespace

UIElementType UIElementTypeFromString(const std::string& aName)
{
    // The position in this list is the enum value: "Toggle" is found at 3, which is
    // UIElementType::Toggle. List, loop bound and enum must change together.
    static const char* const NAMES[] = {"Image", "Text", "Button", "Toggle", "Slider", "ElementGroup"};
    for (int i = 0; i < 6; ++i)
    {
        if (aName == NAMES[i])
        {
            return static_cast<UIElementType>(i);
        }
    }
    ORV_ASSERT(false && "Invalid UIElementType string in JSON");
    return UIElementType::Image;
}

void UIImage::FromJson(const nlohmann::json& aData, UIImage& aImage)
{
    UIJson::ReadColor(aData, "tint", aImage.myTint);
    ReadPath(aData, aImage.myTexturePath);
}

void UIText::FromJson(const nlohmann::json& aData, UIText& aText)
{
    UIJson::ReadText(aData, "text", aText.myText);
    UIJson::Read(aData, "fontSize", aText.myFontSize);
    UIJson::Read(aData, "fontScale", aText.myFontScale);
    UIJson::Read(aData, "horizontalAlign", aText.myHorizontalAlign);
    UIJson::Read(aData, "verticalAlign", aText.myVerticalAlign);
    UIJson::ReadColor(aData, "tint", aText.myTint);
    ReadPath(aData, aText.myFontPath);
    // Must come last, since it builds the text object from the fields read above.
    aText.RefreshText();
}

// Rebuilds the text object from the stored fields, discarding its earlier state. The text is still
// unwrapped and the scale lacks the layout factor; UIText::Draw sets both for the actual target
// size.
void UIText::RefreshText()
{
    const StringId fontPath = myFontPath.Get().scenePath;
    if (fontPath.IsEmpty())
    {
        // Without a font path the text object stays as it was.
        return;
    }
    myTextObject = Text(Text::PLACEHOLDER_FONT, Text::PLACEHOLDER_FONT_SIZE, 0);
    myTextObject.SetFont(fontPath.GetString(), myFontSize, 0);
    myTextObject.SetText(myText);
    myTextObject.SetScale(myFontScale);
    myTextObject.SetColor(myTint);
}

// value() on a non-object "data" raises the JSON library's type error, as the load should.
void UIToggle::FromJson(const nlohmann::json& aData, UIToggle& aToggle)
{
    aToggle.myDefaultOn = aData.value("defaultOn", false);
    aToggle.myIsOn = aToggle.myDefaultOn;
    // Both images are required: at() raises the JSON library's error when either key is missing.
    UIImage::FromJson(aData.at("background"), aToggle.myBackground);
    UIImage::FromJson(aData.at("checkmark"), aToggle.myCheckmark);
}

void UISlider::FromJson(const nlohmann::json& aData, UISlider& aSlider)
{
    aSlider.myDefaultValue = UIJson::FloatValue(aData, "defaultValue", 0.0f);
    aSlider.myMinValue = UIJson::FloatValue(aData, "minValue", 0.0f);
    aSlider.myMaxValue = UIJson::FloatValue(aData, "maxValue", 1.0f);
    UIImage::FromJson(aData.at("background"), aSlider.myBackground);
    UIImage::FromJson(aData.at("fill"), aSlider.myFill);
    UIImage::FromJson(aData.at("handle"), aSlider.myHandle);
    // Taken over without clamping. A default of 5 in a range of 0 to 1 stays 5 here, and
    // GetFraction limits it to 1 when drawing.
    aSlider.myValue = aSlider.myDefaultValue;
}

UIElement UIElement::FromJson(const nlohmann::json& aJson)
{
    UIElement element;
    // Read before the type, so an element that returns early below still has its name, placement
    // and group link.
    UIElementCommonData::FromJson(aJson, element.myCommon);

    if (!aJson.contains("type"))
    {
        ORV_ASSERT(false && "UIElement missing type!");
        return element;
    }
    element.myType = UIElementTypeFromString(aJson.at("type").get<std::string>());
    if (!aJson.contains("data"))
    {
        return element;
    }
    const nlohmann::json& data = aJson.at("data");
    switch (element.myType)
    {
    case UIElementType::Image: {
        // The record is filled as a local and then moved in; the assignment also switches the
        // variant to the matching alternative.
        UIImage image;
        UIImage::FromJson(data, image);
        element.myKind = std::move(image);
        break;
    }
    case UIElementType::Text: {
        UIText text;
        UIText::FromJson(data, text);
        element.myKind = std::move(text);
        break;
    }
    case UIElementType::Button: {
        UIButton button;
        // "image" and "text" are required nested objects, whereas navigation is read from the
        // "data" object itself.
        UIImage::FromJson(data.at("image"), button.myImage);
        UIText::FromJson(data.at("text"), button.myText);
        UINavigation::FromJson(data, button.myNavigation);
        element.myKind = std::move(button);
        break;
    }
    case UIElementType::Toggle: {
        UIToggle toggle;
        UIToggle::FromJson(data, toggle);
        UINavigation::FromJson(data, toggle.myNavigation);
        element.myKind = std::move(toggle);
        break;
    }
    case UIElementType::Slider: {
        UISlider slider;
        UISlider::FromJson(data, slider);
        UINavigation::FromJson(data, slider.myNavigation);
        element.myKind = std::move(slider);
        break;
    }
    // The content of "data" is not read for a group; the hide flag that its members depend on
    // comes from the common keys.
    case UIElementType::ElementGroup:
        break;
    }
    return element;
}
} // namespace Orv
