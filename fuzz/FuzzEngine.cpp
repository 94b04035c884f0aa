// The offscreen engine of the drawing fuzz targets; see FuzzEngine.h.
#include "FuzzEngine.h"

#include "support/HeadlessDrivers.h"
#include "support/OffscreenEngine.h"
#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/graphics/Camera.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/graphics/RenderTarget.h"

#include <cstdio>
#include <cstdlib>

namespace Orv::Fuzz
{
namespace
{
// Never destroyed: the engine lives until the process ends, past the static destructors of the caches it fills.
Test::OffscreenEngine* const gEngine = new Test::OffscreenEngine();

SpriteDrawer& Drawer()
{
    return Engine::GetInstance()->GetGraphicsEngine()->GetSpriteDrawer();
}
} // namespace

void StartEngine(unsigned int aWidth, unsigned int aHeight)
{
    Test::UseHeadlessDrivers();
    if (!gEngine->Start(aWidth, aHeight, ORV_GENERATED_DIR))
    {
        std::fprintf(stderr, "The offscreen engine does not start on the assets in %s\n", ORV_GENERATED_DIR);
        std::exit(1);
    }
    // Taken down before the static caches the start filled (the shader caches among them) are destroyed, which
    // exit handlers registered earlier do; the leak check at exit then sees only what inputs left behind.
    std::atexit([] { gEngine->Stop(); });
}

void BeginFrame()
{
    gEngine->GetDX11()->BeginFrame({0.0f, 0.0f, 0.0f, 1.0f});
    Engine::GetInstance()->GetGraphicsEngine()->GetGraphicsStateStack().BeginFrame();
    Drawer().my2DQueue.clear();
    Drawer().my3DQueue.clear();
}

void DrawQueues(const std::function<void()>& aDrawFirst)
{
    const Vector2<unsigned int> size = GetEngineCreateParameters().myRenderSize;
    const Vector2f resolution{static_cast<float>(size.x), static_cast<float>(size.y)};
    DX11::BackBuffer->SetAsActiveTarget(DX11::BackBufferDepth);
    GraphicsStateStack& stack = Engine::GetInstance()->GetGraphicsEngine()->GetGraphicsStateStack();
    stack.Push();
    stack.SetBlendState(BlendState::AlphaBlend);
    stack.SetDepthStencilState(DepthStencilState::ReadOnly);
    Camera camera;
    camera.SetPerspectiveProjection(90.0f, resolution, 0.1f, 1000.0f);
    Matrix4x4 transform;
    transform(4, 3) = -500.0f;
    camera.SetTransform(transform);
    stack.SetCamera(camera);
    if (aDrawFirst)
    {
        aDrawFirst();
    }
    Drawer().DrawQueued3D();
    Camera uiCamera;
    uiCamera.SetPerspectiveProjection(90.0f, resolution, 0.1f, 1000.0f);
    stack.SetCamera(uiCamera);
    Drawer().DrawQueued2D();
    stack.Pop();
    Drawer().my2DQueue.clear();
    Drawer().my3DQueue.clear();
}
} // namespace Orv::Fuzz
