// Canvas files (".canvas"): the document as the canvas registry parses it, primed as a load primes it (textures
// and fonts fetched), then the group rule, the hit tests and a frame drawn as the game draws a canvas, in its
// render order, on an offscreen engine: layout, text wrapping, the sort by order and the draw calls all run.
#include "FuzzEngine.h"
#include "FuzzSupport.h"

#include "vesk/UI/UICanvas.h"
#include "vesk/UI/UIDraw.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace
{
constexpr int WIDTH = 320;
constexpr int HEIGHT = 180;

// The canvas of the input before: the text service keeps a font only while a text holds it, and building a font's
// glyph atlas again for every input would be most of the time each input takes. Never destroyed at exit, where the
// engine its texts point into is already gone.
Orv::UICanvas* gPreviousCanvas = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orv::Fuzz::StartEngine(WIDTH, HEIGHT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    Orv::Fuzz::BeginFrame();
    Orv::Fuzz::ReadAllowingDocumentedErrors([&] {
        const nlohmann::json document = nlohmann::json::parse(aData, aData + aSize);
        auto kept = std::make_unique<Orv::UICanvas>();
        Orv::UICanvas& canvas = *kept;
        canvas.ParseDocument("Menus/Fuzzed.canvas", document);
        canvas.Prime();
        const Orv::UIDrawContext context{false, WIDTH, HEIGHT};
        for (Orv::UIElement& element : canvas.myElements)
        {
            (void)Orv::IsHiddenByGroup(canvas, element);
            (void)Orv::IsPointInsideUIElement({160.0f, 90.0f}, element.myCommon, canvas, {WIDTH, HEIGHT}, nullptr);
            (void)Orv::ScreenToCanvasPosition({10.0f, 10.0f}, element.myCommon, canvas, {1280, 720});
        }
        // As the game's canvases draw: the render order, whose indices may name no element.
        for (const int32_t index : canvas.myRenderOrder)
        {
            if (index >= 0 && static_cast<size_t>(index) < canvas.myElements.size())
            {
                (void)Orv::DrawUIElement(canvas, canvas.myElements[static_cast<size_t>(index)], context);
            }
        }
        // The queue points into the canvas: drawn before it goes.
        Orv::Fuzz::DrawQueues();
        delete gPreviousCanvas;
        gPreviousCanvas = kept.release();
    });
    // A document that failed half-way may have queued entries into the canvas it took with it.
    Orv::Fuzz::BeginFrame();
    return 0;
}
