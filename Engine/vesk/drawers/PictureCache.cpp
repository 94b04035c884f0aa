// The kept pictures of a queue's leading entries; see PictureCache.h.
#include "vesk/drawers/PictureCache.h"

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
    ID3D11Texture2D* texture = BackdropCache::GetViewedTexture(aView);
    if (!texture)
    {
        return false;
    }
    D3D11_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc);
    texture->Release();
    return (desc.BindFlags & D3D11_BIND_RENDER_TARGET) == 0 &&
           (desc.Usage == D3D11_USAGE_DEFAULT || desc.Usage == D3D11_USAGE_IMMUTABLE);
}

// Whether a batch of aQueue ends before entry aPlace: its runs share a batch only for the same shared-data record.
bool IsBatchBoundary(const std::vector<SpriteQueueEntry>& aQueue, size_t aPlace)
{
    return aPlace == 0 || aPlace >= aQueue.size() || aQueue[aPlace].mySharedData == nullptr ||
           aQueue[aPlace].mySharedData != aQueue[aPlace - 1].mySharedData;
}
} // namespace

PictureCache::~PictureCache()
{
    Reset();
}

void PictureCache::BeginKey()
{
    myKey.clear();
    myEntryEnds.clear();
    myViews.clear();
}

void PictureCache::AddView(ID3D11ShaderResourceView* aView)
{
    Append(aView);
    // Runs of entries share their views: each is checked once.
    if (aView && (myViews.empty() || myViews.back() != aView))
    {
        myViews.push_back(aView);
    }
}

bool PictureCache::EndKey()
{
    std::sort(myViews.begin(), myViews.end());
    myViews.erase(std::unique(myViews.begin(), myViews.end()), myViews.end());
    return std::all_of(myViews.begin(), myViews.end(), HasFixedTexels);
}

size_t PictureCache::CopyKept(const std::vector<SpriteQueueEntry>& aQueue)
{
    const size_t entries = myEntryEnds.empty() ? 0 : myEntryEnds.size() - 1;
    if (!myHasPicture || !myKeptTexture || myKeptEntries == 0 || myKeptEntries > entries || entries != aQueue.size() ||
        !IsBatchBoundary(aQueue, myKeptEntries) || EndOf(myKeptEntries) != myKeptKey.size() ||
        !std::equal(myKeptKey.begin(), myKeptKey.end(), myKey.begin()))
    {
        return 0;
    }
    ID3D11Texture2D* backBuffer = BackdropCache::GetBackBufferTexture();
    if (!backBuffer)
    {
        return 0;
    }
    DX11::Context->CopyResource(backBuffer, myKeptTexture);
    backBuffer->Release();
    for (uint64_t i = 0; i < myKeptDraws; ++i)
    {
        CountDrawCall();
    }
    for (uint64_t i = 0; i < myKeptEmptyDraws; ++i)
    {
        CountEmptyDrawCall();
    }
    return myKeptEntries;
}

size_t PictureCache::GetKeepPoint(const std::vector<SpriteQueueEntry>& aQueue, size_t aFrom) const
{
    const size_t entries = myEntryEnds.empty() ? 0 : myEntryEnds.size() - 1;
    if (entries != aQueue.size() || myPreviousKey.empty())
    {
        return 0;
    }
    // The bytes both keys start with; entries are read from the bytes alone, so both cut them the same way there.
    const size_t length = std::min(myKey.size(), myPreviousKey.size());
    const size_t same = static_cast<size_t>(
        std::mismatch(myKey.begin(), myKey.begin() + static_cast<std::ptrdiff_t>(length), myPreviousKey.begin()).first -
        myKey.begin());
    size_t point = entries;
    while (point > aFrom && (EndOf(point) > same || !IsBatchBoundary(aQueue, point)))
    {
        --point;
    }
    return point > aFrom ? point : 0;
}

void PictureCache::Keep(size_t aEntries, uint64_t aDraws, uint64_t aEmptyDraws)
{
    ID3D11Texture2D* backBuffer = BackdropCache::GetBackBufferTexture();
    ReleaseKeptViews();
    myHasPicture = false;
    if (backBuffer && BackdropCache::MakeKeptTexture(myKeptTexture, backBuffer))
    {
        DX11::Context->CopyResource(myKeptTexture, backBuffer);
        myKeptKey.assign(myKey.begin(), myKey.begin() + static_cast<std::ptrdiff_t>(EndOf(aEntries)));
        // The views of the whole key: those of the kept entries among them.
        myKeptViews = myViews;
        for (ID3D11ShaderResourceView* view : myKeptViews)
        {
            view->AddRef();
        }
        myKeptEntries = aEntries;
        myKeptDraws = aDraws;
        myKeptEmptyDraws = aEmptyDraws;
        myHasPicture = true;
    }
    if (backBuffer)
    {
        backBuffer->Release();
    }
}

void PictureCache::EndPass()
{
    myPreviousKey = myKey;
}

void PictureCache::ReleaseKeptViews()
{
    for (ID3D11ShaderResourceView* view : myKeptViews)
    {
        view->Release();
    }
    myKeptViews.clear();
    myKeptKey.clear();
    myKeptEntries = 0;
}

void PictureCache::Reset()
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
    myEntryEnds.clear();
    myViews.clear();
}
} // namespace Orv
