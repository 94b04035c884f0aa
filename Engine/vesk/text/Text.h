// A drawable string: position, scale, rotation, colour and sort order in a cached font, drawn as one sprite per
// character through the sprite drawer, at once or through the 2D queue.
#pragma once

#include "vesk/Math/Color.h"
#include "vesk/Math/Vector.h"
#include "vesk/drawers/SpriteData.h"
#include "vesk/text/TextLayout.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orv
{
class InternalTextAndFontData;
class TextService;

class Text
{
public:
    // The font every UI text is built on before it takes its own. The text service keeps it loaded for its life:
    // a canvas builds and drops a text on it for each of its text elements, and each rebuild made a new atlas.
    static constexpr const char* PLACEHOLDER_FONT = "Text/arial.ttf";
    static constexpr int PLACEHOLDER_FONT_SIZE = 14;

    Text() = default;
    // Gets the font through the engine's text service; without an engine the text has no service and no font.
    Text(const std::string& aFontPath, int aFontSize, uint8_t aBorderSize);
    // A text on a given service and font record, for callers that bring their own (tests lay out with
    // hand-made records this way).
    Text(TextService* aTextService, std::shared_ptr<InternalTextAndFontData> aFont);

    // Replaces the font; the engine's service is taken when the text has none yet.
    void SetFont(const std::string& aFontPath, int aFontSize, uint8_t aBorderSize);

    void SetText(const std::string& aText) { myText = aText; }
    void SetPosition(const Vector2f& aPosition) { myPosition = aPosition; }
    void SetScale(float aScale) { myScale = aScale; }
    void SetColor(const Color& aColor) { myColor = aColor; }

    const std::string& GetText() const { return myText; }
    const Vector2f& GetPosition() const { return myPosition; }
    float GetScale() const { return myScale; }
    float GetRotation() const { return myRotation; }
    const Color& GetColor() const { return myColor; }
    const std::shared_ptr<InternalTextAndFontData>& GetFont() const { return myFont; }
    TextService* GetTextService() const { return myTextService; }

    // Through the service, with no custom shader.
    bool Render(bool aImmediate);

    // Line height x scale; 0 without a service or font.
    float GetLineHeight() const;
    // Widest line x scale; 0 without a service, font or text.
    float GetWidth() const;

    static std::vector<std::string> SplitLines(const std::string& aText);
    // aString wrapped character by character into the box, in aText's font and scale; lines joined by '\n'.
    // The ellipsis flag changes nothing: the wrapping never keeps more lines than the box holds.
    static std::string WrapText(const Text& aText, const std::string& aString, float aBoxWidth, float aBoxHeight,
                                bool aEllipsis);

    // Written directly by the text's owners; glyph i is drawn with sort order + i + 1.
    int mySortOrder = 0;

private:
    friend class TextService;

    std::shared_ptr<InternalTextAndFontData> myFont;
    TextService* myTextService = nullptr;
    SpriteSharedData mySpriteSharedData;
    std::array<Sprite2DInstanceData, TextLayout::MAX_GLYPHS> myInstances{};
    std::string myText;
    Vector2f myPosition{0.f, 0.f};
    float myScale = 1.f;
    float myRotation = 0.f;
    Color myColor{1.f, 1.f, 1.f, 1.f};
};
} // namespace Orv
