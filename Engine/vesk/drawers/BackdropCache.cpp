// The kept backdrop; see BackdropCache.h.
#include "vesk/drawers/BackdropCache.h"

#include "vesk/engine/Engine.h"
#include "vesk/graphics/BlendOutcome.h"
#include "vesk/graphics/Camera.h"
#include "vesk/graphics/DX11.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/graphics/Shader.h"
#include "vesk/loaders/Texture.h"
#include "vesk/loaders/TextureManager.h"

#include <cmath>

namespace Orv
{
namespace
{
// Eight float steps below 1: what the GPU's depth may differ from ours by, so a corner this near the depth limit
// does not count as passing.
constexpr float DEPTH_MARGIN = 1.0f / (1 << 21);

const Texture* GetColorTexture(const SpriteSharedData& aSharedData)
{
    if (aSharedData.myColorTexture)
    {
        return aSharedData.myColorTexture;
    }
    const Engine* engine = Engine::GetInstance();
    const TextureManager* textures = engine ? engine->GetTextureManager() : nullptr;
    return textures ? textures->GetWhiteTexture() : nullptr;
}

// The deepest a fragment may lie and still pass the bound depth test against a buffer cleared to aClearDepth;
// negative when the test is one this cache does not follow.
float GetDepthLimit(const D3D11_DEPTH_STENCIL_DESC& aDesc, float aClearDepth)
{
    if (!aDesc.DepthEnable || aDesc.DepthFunc == D3D11_COMPARISON_ALWAYS)
    {
        return 1.f;
    }
    if (aDesc.DepthFunc == D3D11_COMPARISON_LESS)
    {
        return aClearDepth - DEPTH_MARGIN;
    }
    if (aDesc.DepthFunc == D3D11_COMPARISON_LESS_EQUAL)
    {
        return aClearDepth;
    }
    return -1.f;
}

// Counter-clockwise or clockwise alike: aPoint is inside the convex polygon when it is on the same side of
// every edge, by at least aMargin in the units of the points.
bool IsInsideConvex(const Vector2f (&aPolygon)[4], Vector2f aPoint, float aMargin)
{
    float sign = 0.f;
    for (int i = 0; i < 4; ++i)
    {
        const Vector2f from = aPolygon[i];
        const Vector2f to = aPolygon[(i + 1) % 4];
        const Vector2f edge{to.x - from.x, to.y - from.y};
        const float length = std::sqrt(edge.x * edge.x + edge.y * edge.y);
        if (!(length > 0.f))
        {
            return false;
        }
        // Signed distance of the point from the edge's line.
        const float distance = (edge.x * (aPoint.y - from.y) - edge.y * (aPoint.x - from.x)) / length;
        if (sign == 0.f)
        {
            sign = distance < 0.f ? -1.f : 1.f;
        }
        if (!(distance * sign >= aMargin))
        {
            return false;
        }
    }
    return true;
}
} // namespace

namespace BackdropTest
{
bool CoversTarget(const Matrix4x4& aClipTransform, unsigned int aWidth, unsigned int aHeight, float aDepthLimit)
{
    if (aWidth == 0 || aHeight == 0)
    {
        return false;
    }
    // The quad's corners in their drawing order round the edge: (0, 0), (1, 0), (1, -1), (0, -1).
    const float corners[4][2] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, -1.f}, {0.f, -1.f}};
    Vector2f screen[4];
    for (int i = 0; i < 4; ++i)
    {
        const Vector4f clip = Vector4f{corners[i][0], corners[i][1], 0.f, 1.f} * aClipTransform;
        // In front of the camera, so the quad stays convex on screen and its depth is affine across it.
        if (!(clip.w > 1e-6f))
        {
            return false;
        }
        const float depth = clip.z / clip.w;
        if (!(depth >= DEPTH_MARGIN && depth <= aDepthLimit))
        {
            return false;
        }
        screen[i] = {clip.x / clip.w, clip.y / clip.w};
    }
    // A pixel is drawn when its centre lies inside the quad, so the quad covers every pixel when the four
    // corner pixels' centres (half a pixel in from the target's corners) lie inside it: it is convex. A quarter
    // of a pixel to spare is far more than the rasteriser's snapping of the corners can move an edge (a
    // 256th of a pixel), so a quad exactly the target's size counts. Normalised device units: a pixel is 2 / size.
    const float pixelX = 2.f / static_cast<float>(aWidth);
    const float pixelY = 2.f / static_cast<float>(aHeight);
    const float margin = (pixelX < pixelY ? pixelX : pixelY) / 4.f;
    const float x = 1.f - pixelX / 2.f;
    const float y = 1.f - pixelY / 2.f;
    for (const Vector2f centre : {Vector2f{-x, -y}, Vector2f{x, -y}, Vector2f{x, y}, Vector2f{-x, y}})
    {
        if (!IsInsideConvex(screen, centre, margin))
        {
            return false;
        }
    }
    return true;
}
} // namespace BackdropTest

bool BackdropCache::Key::operator==(const Key& aOther) const
{
    for (int i = 0; i < 16; ++i)
    {
        if (!(myClipTransform[i] == aOther.myClipTransform[i]))
        {
            return false;
        }
    }
    return myTexture == aOther.myTexture && myColor == aOther.myColor && myUVRect == aOther.myUVRect &&
           myClipRect == aOther.myClipRect && myTarget == aOther.myTarget && myGeneration == aOther.myGeneration &&
           mySize == aOther.mySize && myFilter == aOther.myFilter && myAddressMode == aOther.myAddressMode &&
           myRasterizer == aOther.myRasterizer && myBlend == aOther.myBlend && myDepth == aOther.myDepth &&
           myClearDepth == aOther.myClearDepth;
}

BackdropCache::~BackdropCache()
{
    Reset();
}

void BackdropCache::Reset()
{
    for (Kept& kept : myKept)
    {
        if (kept.myHasPicture && kept.myKey.myTexture)
        {
            kept.myKey.myTexture->Release();
        }
        if (kept.myTexture)
        {
            kept.myTexture->Release();
        }
        kept = Kept();
    }
    myUseCount = 0;
}

bool BackdropCache::MayPaintEveryPixel(const SpriteSharedData& aSharedData)
{
    const Texture* texture = GetColorTexture(aSharedData);
    return !aSharedData.myCustomShader && texture && texture->IsOpaque() && texture->GetShaderResourceView();
}

bool BackdropCache::PaintsEveryPixel(const SpriteSharedData& aSharedData, const SpriteInstanceBufferData& aRecord,
                                     bool aDepthHoldsClear, Matrix4x4* aClipTransform)
{
    const GraphicsStateStack* stack = FindGraphicsStateStack();
    if (!stack || !MayPaintEveryPixel(aSharedData) || aRecord.myColor.w != 1.f || !DX11::BackBuffer ||
        DX11::BackBuffer->IsEmpty() ||
        RenderTarget::GetActiveRenderTargetView() != DX11::BackBuffer->GetRenderTargetView())
    {
        return false;
    }
    const GraphicsState& state = stack->GetLastApplied();
    D3D11_BLEND_DESC blend{};
    D3D11_DEPTH_STENCIL_DESC depth{};
    // Culling could drop the quad and leave the clear colour; the game never culls sprites.
    if (state.myRasterizerState != RasterizerState::NoFaceCulling || !stack->GetBoundBlendDesc(blend) ||
        !stack->GetBoundDepthStencilDesc(depth) || !ReplacesTargetAtFullAlpha(blend) || depth.StencilEnable ||
        (depth.DepthEnable && depth.DepthWriteMask != D3D11_DEPTH_WRITE_MASK_ZERO))
    {
        return false;
    }
    // Without the depth buffer's contents known (a clear to -1 stands for that: nothing passes against it), only
    // a test every fragment passes will do.
    const float clearDepth = DX11::BackBufferDepth ? DX11::BackBufferDepth->GetLastClearDepth() : 1.f;
    const float depthLimit =
        RenderTarget::GetActiveDepthStencilView() ? GetDepthLimit(depth, aDepthHoldsClear ? clearDepth : -1.f) : 1.f;
    Matrix4x4 instance;
    for (int row = 0; row < 4; ++row)
    {
        const Vector4f& values = aRecord.myTransform[row];
        instance(row + 1, 1) = values.x;
        instance(row + 1, 2) = values.y;
        instance(row + 1, 3) = values.z;
        instance(row + 1, 4) = values.w;
    }
    const Camera& camera = state.myCamera;
    const Matrix4x4 clipTransform = instance * camera.GetTransform().GetFastInverse() * camera.GetProjection();
    const Vector2ui size = DX11::BackBuffer->GetSize();
    if (depthLimit < 0.f || !BackdropTest::CoversTarget(clipTransform, size.x, size.y, depthLimit))
    {
        return false;
    }
    if (aClipTransform)
    {
        *aClipTransform = clipTransform;
    }
    return true;
}

bool BackdropCache::IsBackdrop(const SpriteSharedData& aSharedData, const SpriteInstanceBufferData& aRecord)
{
    Matrix4x4 clipTransform;
    if (!DX11::IsBackBufferUntouched() || !PaintsEveryPixel(aSharedData, aRecord, true, &clipTransform))
    {
        return false;
    }
    const GraphicsState& state = FindGraphicsStateStack()->GetLastApplied();
    const Texture* texture = GetColorTexture(aSharedData);
    const float clearDepth = DX11::BackBufferDepth ? DX11::BackBufferDepth->GetLastClearDepth() : 1.f;
    const Vector2ui size = DX11::BackBuffer->GetSize();
    myCandidate = Key();
    myCandidate.myTexture = texture->GetShaderResourceView();
    myCandidate.myClipTransform = clipTransform;
    myCandidate.myColor = aRecord.myColor;
    myCandidate.myUVRect = aRecord.myUVRect;
    myCandidate.myClipRect = aRecord.myClipRect;
    myCandidate.myTarget = DX11::BackBuffer->GetRenderTargetView();
    myCandidate.myGeneration = DX11::GetBackBufferGeneration();
    myCandidate.mySize = size;
    myCandidate.myFilter = state.mySamplerFilter;
    myCandidate.myAddressMode = state.mySamplerAddressMode;
    myCandidate.myRasterizer = state.myRasterizerState;
    myCandidate.myBlend = state.myBlendState;
    myCandidate.myDepth = state.myDepthStencilState;
    myCandidate.myClearDepth = clearDepth;
    return true;
}

ID3D11Texture2D* BackdropCache::GetBackBufferTexture()
{
    return GetViewedTexture(DX11::BackBuffer ? DX11::BackBuffer->GetRenderTargetView() : nullptr);
}

ID3D11Texture2D* BackdropCache::GetViewedTexture(ID3D11View* aView)
{
    if (!aView)
    {
        return nullptr;
    }
    ID3D11Resource* resource = nullptr;
    aView->GetResource(&resource);
    if (!resource)
    {
        return nullptr;
    }
    D3D11_RESOURCE_DIMENSION dimension = D3D11_RESOURCE_DIMENSION_UNKNOWN;
    resource->GetType(&dimension);
    if (dimension != D3D11_RESOURCE_DIMENSION_TEXTURE2D)
    {
        resource->Release();
        return nullptr;
    }
    return static_cast<ID3D11Texture2D*>(resource);
}

bool BackdropCache::CopyKept()
{
    for (Kept& kept : myKept)
    {
        if (!kept.myHasPicture || !kept.myTexture || !(myCandidate == kept.myKey))
        {
            continue;
        }
        ID3D11Texture2D* backBuffer = GetBackBufferTexture();
        if (!backBuffer)
        {
            return false;
        }
        DX11::Context->CopyResource(backBuffer, kept.myTexture);
        backBuffer->Release();
        kept.myLastUse = ++myUseCount;
        return true;
    }
    return false;
}

bool BackdropCache::MakeKeptTexture(ID3D11Texture2D*& aTexture, ID3D11Texture2D* aBackBuffer)
{
    D3D11_TEXTURE2D_DESC desc{};
    aBackBuffer->GetDesc(&desc);
    if (aTexture)
    {
        D3D11_TEXTURE2D_DESC kept{};
        aTexture->GetDesc(&kept);
        if (kept.Width == desc.Width && kept.Height == desc.Height && kept.Format == desc.Format &&
            kept.MipLevels == desc.MipLevels && kept.ArraySize == desc.ArraySize)
        {
            return true;
        }
        aTexture->Release();
        aTexture = nullptr;
    }
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET;
    desc.CPUAccessFlags = 0;
    desc.MiscFlags = 0;
    return DX11::Device && SUCCEEDED(DX11::Device->CreateTexture2D(&desc, nullptr, &aTexture)) && aTexture;
}

void BackdropCache::KeepDrawn()
{
    // Into the place of a picture under the same key, else an empty place, else the one copied longest ago.
    Kept* place = &myKept[0];
    for (Kept& kept : myKept)
    {
        if (kept.myHasPicture && kept.myKey == myCandidate)
        {
            place = &kept;
            break;
        }
        if (!kept.myHasPicture ? place->myHasPicture : (place->myHasPicture && kept.myLastUse < place->myLastUse))
        {
            place = &kept;
        }
    }
    if (place->myHasPicture && place->myKey.myTexture)
    {
        place->myKey.myTexture->Release();
    }
    place->myHasPicture = false;
    place->myKey = Key();
    ID3D11Texture2D* backBuffer = GetBackBufferTexture();
    if (!backBuffer)
    {
        return;
    }
    if (MakeKeptTexture(place->myTexture, backBuffer))
    {
        DX11::Context->CopyResource(place->myTexture, backBuffer);
        place->myKey = myCandidate;
        place->myKey.myTexture->AddRef();
        place->myHasPicture = true;
        place->myLastUse = ++myUseCount;
    }
    backBuffer->Release();
}
} // namespace Orv
