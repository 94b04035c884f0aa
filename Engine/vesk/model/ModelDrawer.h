// The model drawer of the graphics engine: the model shaders (default, animated, and the PBR and Lambert pairs
// kept for later use), and the two draw calls for static and animated instances.
#pragma once

#include <memory>

namespace Orv
{
class ModelShader;
class ModelInstance;
class AnimatedModelInstance;

class ModelDrawer
{
public:
    ModelDrawer();
    ~ModelDrawer();
    ModelDrawer(const ModelDrawer&) = delete;
    ModelDrawer& operator=(const ModelDrawer&) = delete;

    // Default, animated, Lambert, animated Lambert, PBR, animated PBR: false at the first pair that does not
    // load, and the later ones are not made.
    bool Init();
    // With the default and the animated shader. An instance with no shader to draw it (Init stopped before it)
    // is skipped.
    void Draw(const ModelInstance& aInstance);
    void DrawAnimated(const AnimatedModelInstance& aInstance);

    ModelShader* GetDefaultShader() const { return myDefaultShader.get(); }
    ModelShader* GetAnimatedShader() const { return myAnimatedShader.get(); }
    ModelShader* GetLambertShader() const { return myLambertShader.get(); }
    ModelShader* GetAnimatedLambertShader() const { return myAnimatedLambertShader.get(); }
    ModelShader* GetPbrShader() const { return myPbrShader.get(); }
    ModelShader* GetAnimatedPbrShader() const { return myAnimatedPbrShader.get(); }

private:
    std::unique_ptr<ModelShader> myDefaultShader;
    std::unique_ptr<ModelShader> myAnimatedShader;
    std::unique_ptr<ModelShader> myPbrShader;
    std::unique_ptr<ModelShader> myAnimatedPbrShader;
    std::unique_ptr<ModelShader> myLambertShader;
    std::unique_ptr<ModelShader> myAnimatedLambertShader;
};

// The running engine's model drawer, or null before its graphics engine is initialised.
ModelDrawer* FindModelDrawer();
} // namespace Orv
