// Creation and ownership of the drawers, the full-screen effects and the graphics state stack.
#include "vesk/graphics/GraphicsEngine.h"

#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/graphics/CustomShapeDrawer.h"
#include "vesk/graphics/DX11.h"
#include "vesk/graphics/FullscreenEffect.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/graphics/LineDrawer.h"
#include "vesk/graphics/RenderTarget.h"
#include "vesk/model/ModelDrawer.h"

namespace Orv
{
namespace
{
// Builds the drawers, the full-screen effects and the graphics state stack in a fixed order and
// keeps them in owning pointers. Drawer failures are tolerated, while the first effect or state
// stack failure ends Init with false and leaves the objects made so far in place.
constexpr float PIXELATE_PIXEL_SIZE = 16.0f;
}

GraphicsEngine::GraphicsEngine() = default;

// Defined here because the header only forward-declares the owned classes, and unique_ptr needs
// the complete type to delete one.
GraphicsEngine::~GraphicsEngine() = default;

bool GraphicsEngine::Init()
{
    if (DX11::BackBuffer)
    {
        DX11::BackBuffer->SetAsActiveTarget(nullptr);
    }

    // A drawer without its shaders stays unloaded and draws nothing; the engine still starts.
    mySpriteDrawer = std::make_unique<SpriteDrawer>();
    mySpriteDrawer->Init();
    myModelDrawer = std::make_unique<ModelDrawer>();
    myModelDrawer->Init();
    myCustomShapeDrawer = std::make_unique<CustomShapeDrawer>();
    myLineDrawer = std::make_unique<LineDrawer>();
    myCustomShapeDrawer->Init();
    myLineDrawer->Init();

    // Each row refers to the member itself, so the loop below fills the members directly.
    const struct
    {
        std::unique_ptr<FullscreenEffect>& myEffect;
        const char* myPixelShader;
    } effects[] = {
        {myCopyEffect, "Shaders/PostprocessCopyPS"},
        {myTonemapEffect, "Shaders/PostprocessTonemapPS"},
        {myGaussianVerticalEffect, "Shaders/PostprocessGaussianV_PS"},
        {myGaussianHorizontalEffect, "Shaders/PostprocessGaussianH_PS"},
        {myPixelateEffect, "Shaders/PostprocessPixelate_PS"},
    };
    for (const auto& effect : effects)
    {
        // Comparing addresses finds the row of the pixelate member, the one effect that needs the
        // derived class and a cell size.
        if (&effect.myEffect == &myPixelateEffect)
        {
            effect.myEffect = std::make_unique<FullscreenPixelateEffect>(PIXELATE_PIXEL_SIZE);
        }
        else
        {
            effect.myEffect = std::make_unique<FullscreenEffect>();
        }
        if (!effect.myEffect->Init(effect.myPixelShader))
        {
            return false;
        }
    }

    myGraphicsStateStack = std::make_unique<GraphicsStateStack>();
    if (!myGraphicsStateStack->Init())
    {
        return false;
    }
    // Reached only after all effects and the state stack succeeded; the drawers' results play no
    // part.
    myIsInitialized = true;
    return true;
}
} // namespace Orv
