// Canvas files (".canvas"): the document as the canvas registry parses it, then the group rule, the hit tests
// and the draw calls the game makes on its elements (without an engine nothing is queued).
#include "FuzzSupport.h"

#include "vesk/UI/UICanvas.h"
#include "vesk/UI/UIDraw.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    Orv::Fuzz::ReadAllowingDocumentedErrors([&] {
        const nlohmann::json document = nlohmann::json::parse(aData, aData + aSize);
        Orv::UICanvas canvas;
        canvas.ParseDocument("Menus/Fuzzed.canvas", document);
        const Orv::UIDrawContext context{false, 1920, 1080};
        for (Orv::UIElement& element : canvas.myElements)
        {
            (void)Orv::IsHiddenByGroup(canvas, element);
            (void)Orv::IsPointInsideUIElement({960.0f, 540.0f}, element.myCommon, canvas, {1920, 1080}, nullptr);
            (void)Orv::ScreenToCanvasPosition({10.0f, 10.0f}, element.myCommon, canvas, {1280, 720});
            (void)Orv::DrawUIElement(canvas, element, context);
        }
    });
    return 0;
}
