// Owner of the drawers, the full-screen effects and the graphics state stack: the one place the rest of the
// engine finds them.
#pragma once

#include <memory>

namespace Orv
{
class SpriteDrawer;
class ModelDrawer;
class CustomShapeDrawer;
class LineDrawer;
class GraphicsStateStack;
class FullscreenEffect;

class GraphicsEngine
{
public:
    GraphicsEngine();
    // Members go in reverse order: the effects from pixelate back to copy, the state stack, then the drawers
    // from the line drawer back to the sprite drawer. Textures are not touched (their manager is gone by then).
    ~GraphicsEngine();
    GraphicsEngine(const GraphicsEngine&) = delete;
    GraphicsEngine& operator=(const GraphicsEngine&) = delete;

    // Binds the back buffer without depth, creates the drawers (a drawer whose shader is missing stays unloaded),
    // the five effects and the state stack. False when an effect or the state stack fails.
    bool Init();
    bool IsInitialized() const { return myIsInitialized; }

    // Valid once Init has created them.
    SpriteDrawer& GetSpriteDrawer() { return *mySpriteDrawer; }
    ModelDrawer& GetModelDrawer() { return *myModelDrawer; }
    CustomShapeDrawer& GetCustomShapeDrawer() { return *myCustomShapeDrawer; }
    LineDrawer& GetLineDrawer() { return *myLineDrawer; }
    GraphicsStateStack& GetGraphicsStateStack() { return *myGraphicsStateStack; }
    // Null until Init has got that far.
    SpriteDrawer* FindSpriteDrawer() const { return mySpriteDrawer.get(); }
    GraphicsStateStack* FindGraphicsStateStack() const { return myGraphicsStateStack.get(); }

private:
    std::unique_ptr<SpriteDrawer> mySpriteDrawer;
    std::unique_ptr<ModelDrawer> myModelDrawer;
    std::unique_ptr<CustomShapeDrawer> myCustomShapeDrawer;
    std::unique_ptr<LineDrawer> myLineDrawer;
    std::unique_ptr<GraphicsStateStack> myGraphicsStateStack;
    std::unique_ptr<FullscreenEffect> myCopyEffect;
    std::unique_ptr<FullscreenEffect> myTonemapEffect;
    std::unique_ptr<FullscreenEffect> myGaussianVerticalEffect;
    std::unique_ptr<FullscreenEffect> myGaussianHorizontalEffect;
    std::unique_ptr<FullscreenEffect> myPixelateEffect;
    bool myIsInitialized = false;
};
} // namespace Orv
