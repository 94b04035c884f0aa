// Texts: font selection, measuring and wrapping through the text service.
#include "vesk/text/Text.h"

#include "vesk/engine/Engine.h"
#include "vesk/text/TextService.h"

namespace Orv
{
namespace
{
// Ties a string to a font record and passes drawing and measuring on to the text service. The
// constructor that takes a path and SetFont get the record from that service, while splitting and
// wrapping go to the layout functions. Without a service, drawing gives false, measures give 0 and
// wrapping gives an empty string.
TextService* GetEngineTextService()
{
    Engine* engine = Engine::GetInstance();
    return engine ? engine->GetTextService() : nullptr;
}
} // namespace

Text::Text(const std::string& aFontPath, int aFontSize, uint8_t aBorderSize) : myTextService(GetEngineTextService())
{
    if (myTextService)
    {
        myFont = myTextService->GetOrLoadFont(aFontPath, aFontSize, aBorderSize);
    }
}

Text::Text(TextService* aTextService, std::shared_ptr<InternalTextAndFontData> aFont)
    : myFont(std::move(aFont)), myTextService(aTextService)
{
}

void Text::SetFont(const std::string& aFontPath, int aFontSize, uint8_t aBorderSize)
{
    if (myTextService == nullptr)
    {
        // A text built by default, or before the engine existed, looks for the service again here;
        // one it already has is kept.
        myTextService = GetEngineTextService();
    }
    // A failed load leaves the text with no font rather than the previous one.
    myFont = myTextService ? myTextService->GetOrLoadFont(aFontPath, aFontSize, aBorderSize) : nullptr;
}

bool Text::Render(bool aImmediate)
{
    return myTextService && myTextService->Render(*this, nullptr, aImmediate);
}

float Text::GetLineHeight() const
{
    return myTextService ? myTextService->GetLineHeight(*this) : 0.f;
}

float Text::GetWidth() const
{
    return myTextService ? myTextService->GetTextWidth(*this, myText) : 0.f;
}

std::vector<std::string> Text::SplitLines(const std::string& aText)
{
    return TextLayout::SplitLines(aText);
}

std::string Text::WrapText(const Text& aText, const std::string& aString, float aBoxWidth, float aBoxHeight,
                           bool /*aEllipsis*/)
{
    TextService* service = aText.myTextService;
    if (service == nullptr)
    {
        return {};
    }
    // Line height and widths both carry aText's scale, so the box is in scaled pixels.
    return TextLayout::Wrap(aString, aBoxWidth, aBoxHeight, aText.GetLineHeight(),
                            [&](const std::string& aLine) { return service->GetTextWidth(aText, aLine); });
}
} // namespace Orv
