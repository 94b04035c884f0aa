// The model drawer; see ModelDrawer.h.
#include "vesk/model/ModelDrawer.h"

#include "vesk/engine/Engine.h"
#include "vesk/graphics/GraphicsEngine.h"
#include "vesk/model/ModelInstance.h"
#include "vesk/model/ModelShader.h"

namespace Orv
{
// Constructor and destructor are defined here, where ModelShader is a complete type. The header
// only declares it, and unique_ptr needs the full type to delete it.
ModelDrawer::ModelDrawer() = default;

ModelDrawer::~ModelDrawer() = default;

bool ModelDrawer::Init()
{
    myDefaultShader = std::make_unique<ModelShader>();
    if (!myDefaultShader->Init())
    {
        return false;
    }
    // The static and the animated shader of a kind share one pixel shader and differ in the vertex
    // shader. The order of the rows is the order of loading, so a failure leaves the members of
    // later rows null.
    const struct
    {
        // A reference to the drawer's own member, so the loop below fills the members through the
        // table.
        std::unique_ptr<ModelShader>& myShader;
        const char* myVertexShader;
        const char* myPixelShader;
    } pairs[] = {
        {myAnimatedShader, "shaders/animated_model_shader_VS", "shaders/model_shader_PS"},
        {myLambertShader, "Shaders/PbrModelShaderVS", "Shaders/LambertModelShaderPS"},
        {myAnimatedLambertShader, "Shaders/AnimatedPbrModelShaderVS", "Shaders/LambertModelShaderPS"},
        {myPbrShader, "Shaders/PbrModelShaderVS", "Shaders/PbrModelShaderPS"},
        {myAnimatedPbrShader, "Shaders/AnimatedPbrModelShaderVS", "Shaders/PbrModelShaderPS"},
    };
    for (const auto& pair : pairs)
    {
        pair.myShader = std::make_unique<ModelShader>();
        if (!pair.myShader->InitWithShaders(pair.myVertexShader, pair.myPixelShader))
        {
            return false;
        }
    }
    return true;
}

void ModelDrawer::Draw(const ModelInstance& aInstance)
{
    if (myDefaultShader)
    {
        aInstance.Render(*myDefaultShader);
    }
}

ModelDrawer* FindModelDrawer()
{
    Engine* engine = Engine::GetInstance();
    GraphicsEngine* graphics = engine != nullptr ? engine->GetGraphicsEngine() : nullptr;
    // GetModelDrawer is only asked once the graphics engine reports itself initialised; callers
    // must handle null until then.
    return graphics != nullptr && graphics->IsInitialized() ? &graphics->GetModelDrawer() : nullptr;
}

void ModelDrawer::DrawAnimated(const AnimatedModelInstance& aInstance)
{
    if (myAnimatedShader)
    {
        aInstance.Render(*myAnimatedShader);
    }
}
} // namespace Orv
