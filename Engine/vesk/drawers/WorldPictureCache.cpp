// The kept world picture; see WorldPictureCache.h.
#include "vesk/drawers/WorldPictureCache.h"

#include "vesk/drawers/BackdropCache.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/DX11.h"

#include <algorithm>

namespace Orv
{
namespace
{
// Whether the texels aView shows stay as they were made: a texture the device can draw into or the CPU map is
// not.
bool HasFixedTexels(ID3D11ShaderResourceView* aView)
{
    // GetResource adds a reference, which the Release at the end gives back.
    ID3D11Resource* resource = nullptr;
    aView->GetResource(&resource);
    if (!resource)
    {
        return false;
    }
    D3D11_RESOURCE_DIMENSION dimension = D3D11_RESOURCE_DIMENSION_UNKNOWN;
    resource->GetType(&dimension);
    bool fixed = false;
    // The cast below is valid only for this dimension; other kinds of resource count as not fixed.
    if (dimension == D3D11_RESOURCE_DIMENSION_TEXTURE2D)
    {
        D3D11_TEXTURE2D_DESC desc{};
        static_cast<ID3D11Texture2D*>(resource)->GetDesc(&desc);
        fixed = (desc.BindFlags & D3D11_BIND_RENDER_TARGET) == 0 &&
                (desc.Usage == D3D11_USAGE_DEFAULT || desc.Usage == D3D11_USAGE_IMMUTABLE);
    }
    resource->Release();
    return fixed;
}
} // namespace

WorldPictureCache::~WorldPictureCache()
{
    Reset();
}

// Clearing keeps the vectors' capacity, so later keys can reuse the memory.
void WorldPictureCache::BeginKey()
{
    myKey.clear();
    myViews.clear();
}

void WorldPictureCache::AddView(ID3D11ShaderResourceView* aView)
{
    // A null view goes into the key too, so a pass without a texture differs from one with it.
    Append(aView);
    // Runs of entries share their views: each is checked once.
    if (aView && (myViews.empty() || myViews.back() != aView))
    {
        myViews.push_back(aView);
    }
}

bool WorldPictureCache::EndKey()
{
    // AddView drops only neighbouring repeats: views A, A, B, A arrive here as A, B, A and leave
    // as A, B. The key keeps its own order, and a pass without views qualifies.
    std::sort(myViews.begin(), myViews.end());
    myViews.erase(std::unique(myViews.begin(), myViews.end()), myViews.end());
    return std::all_of(myViews.begin(), myViews.end(), HasFixedTexels);
}

bool WorldPictureCache::CopyKept()
{
    if (!myHasPicture || !myKeptTexture || myKey != myKeptKey)
    {
        return false;
    }
    ID3D11Texture2D* backBuffer = BackdropCache::GetBackBufferTexture();
    if (!backBuffer)
    {
        return false;
    }
    DX11::Context->CopyResource(backBuffer, myKeptTexture);
    backBuffer->Release();
    // The counters go up one call at a time.
    for (uint64_t i = 0; i < myKeptDraws; ++i)
    {
        CountDrawCall();
    }
    for (uint64_t i = 0; i < myKeptEmptyDraws; ++i)
    {
        CountEmptyDrawCall();
    }
    return true;
}

// Call it right after the pass, while the back buffer holds nothing later. For keys A, A, A, B, A
// the second frame keeps the picture, the third copies it, B is drawn without replacing it, and
// the last A is copied at once.
void WorldPictureCache::Drawn(uint64_t aDraws, uint64_t aEmptyDraws)
{
    if (myKey == myPreviousKey && !(myHasPicture && myKey == myKeptKey))
    {
        ID3D11Texture2D* backBuffer = BackdropCache::GetBackBufferTexture();
        // The old picture is given up first, so if no texture can be made CopyKept returns false
        // and the pass is drawn.
        ReleaseKeptViews();
        myHasPicture = false;
        if (backBuffer && BackdropCache::MakeKeptTexture(myKeptTexture, backBuffer))
        {
            DX11::Context->CopyResource(myKeptTexture, backBuffer);
            myKeptKey = myKey;
            myKeptViews = myViews;
            // One reference for each listed view, matched by one Release in ReleaseKeptViews.
            for (ID3D11ShaderResourceView* view : myKeptViews)
            {
                view->AddRef();
            }
            myKeptDraws = aDraws;
            myKeptEmptyDraws = aEmptyDraws;
            myHasPicture = true;
        }
        if (backBuffer)
        {
            backBuffer->Release();
        }
    }
    // After the swap myKey holds stale bytes until BeginKey clears it.
    myPreviousKey.swap(myKey);
}

void WorldPictureCache::ReleaseKeptViews()
{
    for (ID3D11ShaderResourceView* view : myKeptViews)
    {
        view->Release();
    }
    myKeptViews.clear();
    myKeptKey.clear();
}

// May be called repeatedly, as the destructor does after an earlier call: the lists are emptied
// and the texture pointer nulled.
void WorldPictureCache::Reset()
{
    ReleaseKeptViews();
    myHasPicture = false;
    if (myKeptTexture)
    {
        myKeptTexture->Release();
        myKeptTexture = nullptr;
    }
    myPreviousKey.clear();
    myKey.clear();
    myViews.clear();
}
} // namespace Orv
