// Shader pairs and their layouts against the engine's compiled shaders, and what the sprite shader binds.
#include "vesk/graphics/SpriteShader.h"

#include "Engine/vesk/graphics/GpuTestContext.h"

#include "vesk/drawers/SpriteData.h"
#include "vesk/graphics/CustomShapeDrawer.h"
#include "vesk/graphics/FullscreenEffect.h"
#include "vesk/graphics/LineDrawer.h"

using namespace Orv;
using D3D11Test::Call;

TEST(ShaderFiles, EveryEngineShaderLoads)
{
    Orv::Test::GpuTestContext context(64, 64, false);
    ASSERT_TRUE(context.IsReady());
    for (const char* name : {"shaders/instanced_sprite_shader_VS", "shaders/lineshader_VS", "shaders/custom_shape_VS",
                             "Shaders/PostprocessVS"})
    {
        EXPECT_NE(DX11::GetVertexShader(name), nullptr) << name;
    }
    for (const char* name :
         {"shaders/model_shader_vertex_color_textured_PS", "shaders/lineshader_PS", "shaders/custom_shape_PS",
          "Shaders/PostprocessCopyPS", "Shaders/PostprocessTonemapPS", "Shaders/PostprocessGaussianV_PS",
          "Shaders/PostprocessGaussianH_PS", "Shaders/PostprocessPixelate_PS"})
    {
        EXPECT_NE(DX11::GetPixelShader(name), nullptr) << name;
    }
    // A shader pointer alone would not reveal a complaint from the device, so the message list
    // must be empty as well.
    EXPECT_TRUE(D3D11Test::GetValidationMessages().empty());
}

TEST(Shader, LayoutsMatchTheShaderInputs)
{
    Orv::Test::GpuTestContext context;
    ASSERT_TRUE(context.IsReady());
    SpriteShader sprite;
    ASSERT_TRUE(sprite.Init("shaders/instanced_sprite_shader_VS", "shaders/model_shader_vertex_color_textured_PS"));
    // Direct3D checks a layout's elements against the vertex shader's input signature when it
    // creates the layout. A non-null layout therefore shows that the C++ vertex description and
    // the compiled shader agree; the same holds for the line and shape layouts below.
    EXPECT_NE(sprite.GetInputLayout(), nullptr);
    LineDrawer lines;
    EXPECT_TRUE(lines.Init());
    EXPECT_TRUE(lines.IsLoaded());
    EXPECT_NE(lines.GetInputLayout(), nullptr);
    EXPECT_NE(lines.GetVertexBuffer(), nullptr);
    CustomShapeDrawer shapes;
    EXPECT_TRUE(shapes.Init());
    EXPECT_TRUE(shapes.IsLoaded());
    EXPECT_NE(shapes.GetInputLayout(), nullptr);
    // This pins the exact capacity, so changing the size of the drawer's vertex buffer means
    // changing the number here too.
    EXPECT_EQ(shapes.GetVertexCapacity(), 69984u);
    EXPECT_TRUE(D3D11Test::GetValidationMessages().empty());
}

TEST(Shader, MissingPixelShaderLeavesItUnloaded)
{
    Orv::Test::GpuTestContext context(64, 64, false);
    ASSERT_TRUE(context.IsReady());
    Shader shader;
    // The vertex shader exists and only the pixel shader is missing, so this covers a pair that is
    // half available. It must count as not loaded.
    EXPECT_FALSE(shader.CreateShaders("shaders/lineshader_VS", "shaders/missing_PS"));
    EXPECT_FALSE(shader.IsLoaded());
    // Dropping the calls made during creation leaves only those of PrepareRender. It has to fail
    // before binding anything, or the next draw would run with a mix of this shader's state and
    // the previous one's.
    D3D11Test::ResetCallCounts();
    EXPECT_FALSE(shader.PrepareRender());
    EXPECT_EQ(D3D11Test::GetCallCount(Call::VSSetShader), 0u);
    EXPECT_EQ(D3D11Test::GetCallCount(Call::IASetInputLayout), 0u);
}

TEST(SpriteShader, BindsTheBatchTexturesWithDefaultsAndTheCustomBuffer)
{
    Orv::Test::GpuTestContext context;
    ASSERT_TRUE(context.IsReady());
    TextureManager& textures = *context.GetTextureManager();
    SpriteShader shader;
    ASSERT_TRUE(shader.Init("shaders/instanced_sprite_shader_VS", "shaders/model_shader_vertex_color_textured_PS"));
    // The checks below compare view pointers, so these lookups must return the very textures that
    // the shader falls back to. A different path or sRGB mode here could yield another object and
    // fail the comparison.
    Texture* normal = textures.GetTexture("Textures/T_Default_n.dds", SrgbMode::ForceSrgb);
    Texture* material = textures.GetTexture("Textures/T_Default_m.dds", SrgbMode::ForceSrgb);
    Texture* effects = textures.GetTexture("Textures/T_Default_fx.dds", SrgbMode::ForceSrgb);
    // A placeholder would mean that the default file had not loaded, and matching views would then
    // say little about the defaults.
    EXPECT_FALSE(normal->IsPlaceholder());
    Texture* color = textures.GetTexture("Textures/T_Default_c.dds", SrgbMode::ForceSrgb);

    const struct
    {
        const char* myName;
        SpriteSharedData myShared;
        // Entry i is the view expected in pixel shader slot i + 1, so the four entries cover t1 to
        // t4.
        ID3D11ShaderResourceView* myExpected[4];
    } cases[] = {
        {"no textures: the white square and the defaults",
         {},
         {textures.GetWhiteTexture()->GetShaderResourceView(), normal->GetShaderResourceView(),
          material->GetShaderResourceView(), effects->GetShaderResourceView()}},
        {"a colour texture only",
         {color, nullptr, nullptr, nullptr, nullptr},
         {color->GetShaderResourceView(), normal->GetShaderResourceView(), material->GetShaderResourceView(),
          effects->GetShaderResourceView()}},
        {"every texture given",
         {color, effects, normal, material, nullptr},
         {color->GetShaderResourceView(), effects->GetShaderResourceView(), normal->GetShaderResourceView(),
          material->GetShaderResourceView()}},
    };
    for (const auto& c : cases)
    {
        // The reset belongs inside the loop because the Map count below is for a single
        // PrepareRender; without it the second case would already see 2.
        D3D11Test::ResetCallCounts();
        ASSERT_TRUE(shader.PrepareRender(c.myShared)) << c.myName;
        const D3D11Test::PipelineSnapshot pipeline = D3D11Test::GetPipeline(DX11::Context);
        for (int slot = 0; slot < 4; ++slot)
        {
            EXPECT_EQ(pipeline.myPSResources[slot + 1], c.myExpected[slot]) << c.myName << ", slot " << slot + 1;
        }
        // The custom-data buffer is mapped (nothing written at index -1) and bound to b5 of both stages.
        EXPECT_EQ(D3D11Test::GetCallCount(Call::Map), 1u);
        // The null check comes first because two empty slots would also compare as equal. The next
        // line then shows that both stages share one buffer.
        EXPECT_NE(pipeline.myVSConstantBuffers[5], nullptr);
        EXPECT_EQ(pipeline.myVSConstantBuffers[5], pipeline.myPSConstantBuffers[5]);
        EXPECT_EQ(pipeline.myTopology, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        EXPECT_EQ(pipeline.myInputLayout, shader.GetInputLayout());
    }
    // Unbinding drops the context's references to the shader's objects and the textures before
    // their owners are destroyed.
    DX11::Context->ClearState();
}

TEST(FullscreenEffect, InitNeedsBothShaders)
{
    Orv::Test::GpuTestContext context(64, 64, false);
    ASSERT_TRUE(context.IsReady());
    FullscreenEffect copy;
    // This success shows that the vertex shader, which Init supplies itself, can be loaded. The
    // failure below therefore comes from the missing pixel shader.
    EXPECT_TRUE(copy.Init("Shaders/PostprocessCopyPS"));
    FullscreenEffect missing;
    EXPECT_FALSE(missing.Init("Shaders/PostprocessMissingPS"));
    D3D11Test::ResetCallCounts();
    // Rendering after a failed Init must be harmless: it issues no draw, so a caller that goes on
    // regardless leaves the target's pixels as they were.
    missing.Render();
    EXPECT_EQ(D3D11Test::GetCallCount(Call::Draw), 0u);
}
