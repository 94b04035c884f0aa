// Queued drawing of UI elements through the sprite drawer and the text service, and the UI texture cache.
#include "vesk/UI/UIDraw.h"

#include "vesk/UI/UICanvas.h"
#include "vesk/UI/UILayout.h"
#include "vesk/core/ReportOnce.h"
#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/GraphicsEngine.h"
#include "vesk/loaders/TextureManager.h"
#include "vesk/text/TextService.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace Orv
{
namespace
{
// Turns canvas elements into sprite queue entries and rendered text. A draw passes from the
// element through the visitor, which picks the overload for the active kind, to that kind's own
// draw; this fetches a texture or font, computes the layout for the target size and writes the
// results into the element itself. Sprites are queued as pointers to that data, so an element must
// stay alive and in place until its entries are consumed or removed. Textures come from a
// process-wide cache of plain pointers. The point queries share the layout calculation and queue
// nothing.
constexpr int UI_SRGB_MODE = 1;

std::unordered_map<StringId, Texture*, StringIdHash>& GetTextureCache()
{
    // Built on first use and shared by every canvas. The pointers do not keep their textures
    // alive, so the cache has to be emptied before those textures go away.
    static std::unordered_map<StringId, Texture*, StringIdHash> cache;
    return cache;
}

// Recomputed from the context at each draw, so a changed target size takes effect with the next
// draw and no layout is stored in the element.
UILayout Layout(const UIElementCommonData& aCommon, const UICanvas& aCanvas, const UIDrawContext& aContext)
{
    return ComputeUILayout(aCommon, aCanvas.myReferenceResolution, {aContext.myWidth, aContext.myHeight});
}

// Steps shared by every image draw: the texture, or false without one. A texture that no loader could read
// draws as the error pattern; the canvas file and the element that name it are reported once.
Texture* PrepareImage(UIImage& aImage, const UIElementCommonData& aCommon, const UICanvas& aCanvas)
{
    const StringId path = aImage.myTexturePath.Get().scenePath;
    if (path.IsEmpty())
    {
        return nullptr;
    }
    Texture* texture = GetUITexture(path, UI_SRGB_MODE);
    if (texture != nullptr)
    {
        // The queue entry refers to this shared data, so the texture must be in place before Queue
        // is called.
        aImage.mySpriteSharedData.myColorTexture = texture;
        if (texture->IsPlaceholder())
        {
            ReportOnce("Canvas " + aCanvas.myPath + ": element \"" + aCommon.myName + "\" names the texture \"" +
                       path.GetString() + "\", which cannot be loaded; it shows the error pattern");
        }
    }
    return texture;
}

// Stores addresses, not copies. Drawing the same image twice before the queue is consumed gives
// two entries that both read the values written last.
void Queue(UIImage& aImage)
{
    if (SpriteDrawer* drawer = FindUISpriteDrawer())
    {
        drawer->my2DQueue.emplace_back(&aImage.mySpriteSharedData, &aImage.mySpriteInstance, 1);
    }
}
} // namespace

Texture* GetUITexture(StringId aPath, int aSrgbMode)
{
    if (aPath.IsEmpty())
    {
        return nullptr;
    }
    auto& cache = GetTextureCache();
    if (const auto it = cache.find(aPath); it != cache.end())
    {
        return it->second;
    }
    Engine* engine = Engine::GetInstance();
    if (engine == nullptr || engine->GetTextureManager() == nullptr)
    {
        // Nothing is cached here, so the same path is looked up again once an engine with a
        // texture manager exists.
        return nullptr;
    }
    Texture* texture =
        engine->GetTextureManager()->GetTexture(aPath.GetString(), static_cast<SrgbMode>(aSrgbMode), false);
    // The result is stored whatever it is: a null texture is also remembered, and the path is not
    // requested again until the cache is cleared.
    cache.emplace(aPath, texture);
    return texture;
}

void ClearUITextureCache()
{
    GetTextureCache().clear();
}

// Looked up through the engine at each call instead of being kept, so callers follow a replaced
// engine. Both the engine and its graphics engine may be absent.
SpriteDrawer* FindUISpriteDrawer()
{
    Engine* engine = Engine::GetInstance();
    return engine != nullptr && engine->GetGraphicsEngine() != nullptr ? engine->GetGraphicsEngine()->FindSpriteDrawer()
                                                                       : nullptr;
}

// Fills the sprite instance from the layout and queues it. aOrderOffset is applied to the
// element's render order, which lets kinds made of several images rank their layers.
bool UIImage::Draw(const UIElementCommonData& aCommon, const UICanvas& aCanvas, const UIDrawContext& aContext,
                   int aOrderOffset)
{
    if (PrepareImage(*this, aCommon, aCanvas) == nullptr)
    {
        return false;
    }
    const UILayout layout = Layout(aCommon, aCanvas, aContext);
    mySpriteInstance.myPivot = {layout.myPivotX, layout.myPivotY};
    mySpriteInstance.mySize = {layout.myBoxWidth, layout.myBoxHeight};
    mySpriteInstance.myPosition = layout.GetSpritePosition();
    mySpriteInstance.myColor = myTint;
    mySpriteInstance.mySortOrder = OffsetSortOrder(aCommon.myRenderOrder, aOrderOffset);
    Queue(*this);
    return true;
}

// Draws the left part of the box. With position 100, width 200, pivot share 0.5 and fraction 0.25,
// the sprite is 50 wide at 100 - 100 + 25 = 25, so its left edge is 25 - 25 = 0, the same as that
// of the full box.
bool UIImage::DrawFilled(const UIElementCommonData& aCommon, const UICanvas& aCanvas, const UIDrawContext& aContext,
                         float aFraction)
{
    if (PrepareImage(*this, aCommon, aCanvas) == nullptr)
    {
        return false;
    }
    const UILayout layout = Layout(aCommon, aCanvas, aContext);
    const Vector2<float> position = layout.GetSpritePosition();
    mySpriteInstance.myPivot = {layout.myPivotX, layout.myPivotY};
    mySpriteInstance.mySize = {layout.myBoxWidth * aFraction, layout.myBoxHeight};
    // Shifting by the pivot's share of the missing width keeps the left edge where the full box has it.
    mySpriteInstance.myPosition = {
        position.x - layout.myBoxWidth * layout.myPivotX + layout.myBoxWidth * aFraction * layout.myPivotX, position.y};
    // Cuts the texture to the same fraction as the width, so the image is revealed from the left
    // instead of being squeezed.
    mySpriteInstance.myUVRect = {0.0f, 0.0f, aFraction, 1.0f};
    mySpriteInstance.myColor = myTint;
    mySpriteInstance.mySortOrder = OffsetSortOrder(aCommon.myRenderOrder, 1);
    Queue(*this);
    return true;
}

// Maps the value onto 0 to 1. In a range of 0 to 10, the value 5 gives 0.5 and 15 gives 1. A
// reversed range works too: from 10 to 0, the value 2 gives -8 / -10 = 0.8. Equal limits give 0
// even when the value lies above them.
float UISlider::GetFraction() const
{
    const float t = (myValue - myMinValue) / (myMaxValue - myMinValue);
    // An empty range (or a non-finite value) would give NaN or infinity here.
    return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
}

void UISlider::DrawHandle(const UIElementCommonData& aCommon, const UICanvas& aCanvas, const UIDrawContext& aContext,
                          float aFraction)
{
    const Texture* texture = PrepareImage(myHandle, aCommon, aCanvas);
    if (texture == nullptr)
    {
        return;
    }
    const UILayout layout = Layout(aCommon, aCanvas, aContext);
    const Vector2<float> position = layout.GetSpritePosition();
    const float pixelWidth = static_cast<float>(texture->GetPixelSize().x);
    const float pixelHeight = static_cast<float>(texture->GetPixelSize().y);
    // Keeps the texture's proportions at the height of the box: a 32 x 64 texture in a box 40 high
    // gives a handle 20 wide. A texture without height counts as square.
    const float aspect = pixelHeight > 0.0f ? pixelWidth / pixelHeight : 1.0f;

    Sprite2DInstanceData& instance = myHandle.mySpriteInstance;
    instance.myPivot = {layout.myPivotX, layout.myPivotY};
    instance.mySize = {layout.myBoxHeight * aspect, layout.myBoxHeight};
    // The travel ignores the element's pivot: half the box width either side of the position.
    instance.myPosition = {position.x - 0.5f * layout.myBoxWidth + aFraction * layout.myBoxWidth, position.y};
    instance.myColor = myHandle.myTint;
    instance.mySortOrder = OffsetSortOrder(aCommon.myRenderOrder, 2);
    Queue(myHandle);
}

// Wraps the text to the box, then renders it line by line with the one text object. Font and scale
// are set first because that object is handed to the wrapping and measuring calls.
bool UIText::Draw(const UIElementCommonData& aCommon, const UICanvas& aCanvas, const UIDrawContext& aContext)
{
    const StringId fontPath = myFontPath.Get().scenePath;
    if (fontPath.IsEmpty())
    {
        return false;
    }
    const UILayout layout = Layout(aCommon, aCanvas, aContext);
    myTextObject.SetFont(fontPath.GetString(), myFontSize, 0);
    // Without a text service (a windowless run) no font loads at all; with one, a font that does not load
    // leaves the text undrawn, which the canvas file and the element are told by, once.
    if (myTextObject.GetFont() == nullptr && myTextObject.GetTextService() != nullptr)
    {
        ReportOnce("Canvas " + aCanvas.myPath + ": text \"" + aCommon.myName + "\" names the font \"" +
                   fontPath.GetString() + "\", which cannot be loaded; the text is not drawn");
    }
    myTextObject.SetScale(layout.myScaleX * myFontScale);
    myTextObject.SetColor(myTint);

    // Both wrap dimensions use the horizontal scale, while alignment uses the box.
    const std::string wrapped = Text::WrapText(myTextObject, myText, layout.myScaleX * aCommon.mySize.x,
                                               layout.myScaleX * aCommon.mySize.y, false);
    myTextObject.SetText(wrapped);
    const std::vector<std::string> lines = Text::SplitLines(wrapped);
    const float lineCount = static_cast<float>(lines.size());

    const float lineHeight = myTextObject.GetLineHeight();
    TextService* service = myTextObject.GetTextService();
    const float ascent = service != nullptr ? service->GetAscent(myTextObject) : 0.0f;
    const float descent = service != nullptr ? service->GetDescent(myTextObject) : 0.0f;
    // Baselines lie one line height apart, with the ascent above the first and the descent below
    // the last. Three lines with line height 20, ascent 15 and descent 5 give 2 * 20 + 15 + 5 =
    // 60.
    const float textHeight = (lineCount - 1.0f) * lineHeight + ascent + descent;

    // Distance from the box top to the text top; alignments other than 1 and 2 keep it at 0. Text
    // 60 high in a box of 100 gets 20 when centred and 40 at the bottom. Text taller than the box
    // gives a negative offset and sticks out above.
    float offset = 0.0f;
    if (myVerticalAlign == 1)
    {
        offset = (layout.myBoxHeight - textHeight) * 0.5f;
    }
    else if (myVerticalAlign == 2)
    {
        offset = layout.myBoxHeight - textHeight;
    }

    // The first baseline. Y grows upwards, so offset and ascent are subtracted here and each
    // further line goes down by one line height.
    float y = layout.myTop - offset - ascent;
    for (const std::string& line : lines)
    {
        // Each line is measured and indented on its own. The object holds just the last line
        // afterwards, which is why every draw starts again from myText.
        myTextObject.SetText(line);
        const float width = myTextObject.GetWidth();
        float indent = 0.0f;
        if (myHorizontalAlign == 1)
        {
            indent = (layout.myBoxWidth - width) * 0.5f;
        }
        else if (myHorizontalAlign == 2)
        {
            indent = layout.myBoxWidth - width;
        }
        myTextObject.mySortOrder = aCommon.myRenderOrder;
        myTextObject.SetPosition({layout.myLeft + indent, y});
        myTextObject.Render(false);
        y -= lineHeight;
    }
    return true;
}

bool UIElementDrawVisitor::operator()(UIImage& aImage) const
{
    return aImage.Draw(myElement.myCommon, myCanvas, myContext, 0);
}

bool UIElementDrawVisitor::operator()(UIText& aText) const
{
    return aText.Draw(myElement.myCommon, myCanvas, myContext);
}

// Text and image both use the element's render order with no added offset, so the sort order does
// not separate them. Keep the order of these two calls.
bool UIElementDrawVisitor::operator()(UIButton& aButton) const
{
    aButton.myText.Draw(myElement.myCommon, myCanvas, myContext);
    aButton.myImage.Draw(myElement.myCommon, myCanvas, myContext, 0);
    return true;
}

// The checkmark gets offset 1 over the background's 0. Switching the toggle off just leaves the
// checkmark out; the background is drawn in both states.
bool UIElementDrawVisitor::operator()(UIToggle& aToggle) const
{
    if (aToggle.myIsOn)
    {
        aToggle.myCheckmark.Draw(myElement.myCommon, myCanvas, myContext, 1);
    }
    aToggle.myBackground.Draw(myElement.myCommon, myCanvas, myContext, 0);
    return true;
}

// The fraction is computed once so that handle and fill agree. The layers have separate offsets:
// background 0, fill 1, handle 2.
bool UIElementDrawVisitor::operator()(UISlider& aSlider) const
{
    const float t = aSlider.GetFraction();
    aSlider.DrawHandle(myElement.myCommon, myCanvas, myContext, t);
    aSlider.myFill.DrawFilled(myElement.myCommon, myCanvas, myContext, t);
    aSlider.myBackground.Draw(myElement.myCommon, myCanvas, myContext, 0);
    return true;
}

// A group has no picture of its own; it acts on other elements through its hide flag.
bool UIElementDrawVisitor::operator()(UIElementGroup&) const
{
    return true;
}

bool UIElementDrawVisitor::Visit() const
{
    // The overload follows the alternative held in myKind; myType is not consulted.
    return std::visit(*this, myElement.myKind);
}

// In a canvas of three elements, group indices 0 to 2 are looked up, while -1 and 3 mean no group.
// The named element's kind is not checked, so any element can serve as a group.
bool IsHiddenByGroup(const UICanvas& aCanvas, const UIElement& aElement)
{
    const int32_t group = aElement.myCommon.myGroupIndex;
    // Only the named element is consulted, not its own group; an index outside the canvas counts as none.
    return group >= 0 && static_cast<size_t>(group) < aCanvas.myElements.size() &&
           aCanvas.myElements[static_cast<size_t>(group)].myCommon.myHide;
}

bool DrawUIElement(const UICanvas& aCanvas, UIElement& aElement, const UIDrawContext& aContext)
{
    if (aContext.mySkip || aElement.myCommon.myHide || IsHiddenByGroup(aCanvas, aElement))
    {
        return false;
    }
    return UIElementDrawVisitor{aElement, aCanvas, aContext}.Visit();
}

// Pass the resolution the element is drawn at, otherwise the tested box differs from the one on
// screen. Hidden elements are not excluded here.
bool IsPointInsideUIElement(const Vector2<float>& aPoint, const UIElementCommonData& aCommon, const UICanvas& aCanvas,
                            const Vector2<int>& aResolution, const UINavigation* aNavigation)
{
    return IsPointInsideUILayout(aPoint, ComputeUILayout(aCommon, aCanvas.myReferenceResolution, aResolution),
                                 aNavigation);
}

Vector2<float> ScreenToCanvasPosition(const Vector2<float>& aPoint, const UIElementCommonData& aCommon,
                                      const UICanvas& aCanvas, const Vector2<int>& aResolution)
{
    return ScreenToLayoutPosition(aPoint, ComputeUILayout(aCommon, aCanvas.myReferenceResolution, aResolution));
}
} // namespace Orv
