// Instanced sprite batches and the two sprite queues.
#include "vesk/drawers/SpriteDrawer.h"

#include "vesk/core/Assert.h"
#include "vesk/drawers/SpriteRecords.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/BlendOutcome.h"
#include "vesk/graphics/Camera.h"
#include "vesk/graphics/DX11.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/graphics/SpriteShader.h"
#include "vesk/loaders/Texture.h"
#include "vesk/loaders/TextureManager.h"

#include "D3D11/Direct3D11.h"

#include <cmath>
#include <type_traits>

namespace Orv
{
namespace
{
constexpr UINT QUAD_VERTEX_COUNT = 6;

bool gSkipsClearInstances = true;
bool gKeepsBackdrops = true;
bool gSkipsWhiteTextures = true;
bool gLeavesOutCovered = true;
bool gLeavesOutOffView = true;
bool gKeepsPictures = true;
uint64_t gColorShaderDraws = 0;
uint64_t gKeptWorldCopies = 0;
uint64_t gKeptScreenCopies = 0;
uint64_t gCoveredInstances = 0;
uint64_t gOffViewInstances = 0;
// What a corner's clip coordinate must lie beyond a side plane by, relative to its size, to count as beyond it:
// far more than the rounding by which the GPU's product of the same matrices (in another order) may differ.
constexpr float OFF_VIEW_MARGIN = 1e-4f;

// Whether the bound blend and depth states leave every target as it was for a fragment of source alpha 0.
bool BoundStatesKeepTargetAtZeroAlpha()
{
    const GraphicsStateStack* stack = FindGraphicsStateStack();
    D3D11_BLEND_DESC blend{};
    D3D11_DEPTH_STENCIL_DESC depth{};
    return stack && stack->GetBoundBlendDesc(blend) && stack->GetBoundDepthStencilDesc(depth) &&
           KeepsTargetAtZeroAlpha(blend) && !depth.StencilEnable &&
           (!depth.DepthEnable || depth.DepthWriteMask == D3D11_DEPTH_WRITE_MASK_ZERO);
}

// The default shader's output is the texture times this colour: at alpha 0 with finite channels it is a
// fragment of alpha 0 and finite colour, which KeepsTargetAtZeroAlpha covers.
bool IsClear(const Color& aColor)
{
    return aColor.a == 0.f && std::isfinite(aColor.r) && std::isfinite(aColor.g) && std::isfinite(aColor.b);
}

// Whether the default shader would sample a white texture for aSharedData: its own colour texture, or the white
// square that stands in for a missing one.
bool DrawsWhite(const SpriteSharedData& aSharedData)
{
    if (aSharedData.myColorTexture)
    {
        return aSharedData.myColorTexture->IsWhite();
    }
    Engine* engine = Engine::GetInstance();
    const TextureManager* textures = engine ? engine->GetTextureManager() : nullptr;
    return textures && textures->GetWhiteTexture() && textures->GetWhiteTexture()->IsWhite();
}

template <typename Instance> Instance* InstancesOf(const SpriteQueueEntry& aEntry)
{
    if constexpr (std::is_same_v<Instance, Sprite2DInstanceData>)
    {
        return aEntry.my2DInstances;
    }
    else
    {
        return aEntry.my3DInstances;
    }
}

// Later entries of the world queue sit a little nearer: while aWrite runs, the first instance of the entry at
// place aPlace has 0.01 per place added to its z (element (4, 3)). The caller's value is written back as it was,
// not recomputed, so rounding cannot move it.
template <typename Write> void AtPlaceDepth(const SpriteQueueEntry& aEntry, size_t aPlace, Write&& aWrite)
{
    constexpr int Z = 14;
    Sprite3DInstanceData* instances = aEntry.my3DInstances;
    const float savedZ = instances->myTransform[Z];
    instances->myTransform[Z] = savedZ + 0.01f * static_cast<float>(aPlace);
    aWrite();
    instances->myTransform[Z] = savedZ;
}

// The GPU record of instance aIndex of the queue entry at place aPlace, as its batch writes it.
void WriteQueuedRecord(const SpriteQueueEntry& aEntry, size_t, size_t aIndex, const Matrix4x4& aTransform,
                       SpriteInstanceBufferData& aRecord, const Sprite2DInstanceData*)
{
    WriteSpriteInstance(aEntry.my2DInstances[aIndex], aIndex, aTransform, aRecord);
}

void WriteQueuedRecord(const SpriteQueueEntry& aEntry, size_t aPlace, size_t aIndex, const Matrix4x4& aTransform,
                       SpriteInstanceBufferData& aRecord, const Sprite3DInstanceData*)
{
    AtPlaceDepth(aEntry, aPlace, [&] { WriteSpriteInstance(aEntry.my3DInstances[aIndex], aTransform, aRecord); });
}

// Whether the quad of aRecord, drawn by the sprite vertex shader under aViewProjection, lies wholly beyond one
// side plane of the clip volume (x or y beyond w): clip coordinates are linear in the quad's points, so with all
// four corners beyond one plane every point of it is, and clipping leaves no part of it in the viewport.
bool LiesOffView(const SpriteInstanceBufferData& aRecord, const Matrix4x4& aViewProjection)
{
    // The corners (0, 0), (1, 0), (1, -1) and (0, -1) of the quad through the rows of its transform.
    const Vector4f x = aRecord.myTransform[0] * aViewProjection;
    const Vector4f y = aRecord.myTransform[1] * aViewProjection;
    const Vector4f origin = aRecord.myTransform[3] * aViewProjection;
    const Vector4f corners[4] = {origin, origin + x, origin + x - y, origin - y};
    const auto allBeyond = [&corners](int aAxis, float aSide) {
        for (const Vector4f& corner : corners)
        {
            const float value = aAxis == 0 ? corner.x : corner.y;
            // Beyond the plane value = side * w, by the margin; NaN is never beyond.
            if (!(aSide * value - corner.w > OFF_VIEW_MARGIN * (std::fabs(value) + std::fabs(corner.w))))
            {
                return false;
            }
        }
        return true;
    };
    return allBeyond(0, 1.f) || allBeyond(0, -1.f) || allBeyond(1, 1.f) || allBeyond(1, -1.f);
}

const Matrix4x4& GetStateTransform()
{
    static const Matrix4x4 identity;
    const GraphicsStateStack* stack = FindGraphicsStateStack();
    return stack ? stack->GetTransform() : identity;
}

ID3D11Buffer* CreateDynamicVertexBuffer(UINT aByteWidth, const void* aInitialData)
{
    D3D11_BUFFER_DESC desc = {};
    desc.ByteWidth = aByteWidth;
    desc.Usage = D3D11_USAGE_DYNAMIC;
    desc.BindFlags = D3D11_BIND_VERTEX_BUFFER;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    D3D11_SUBRESOURCE_DATA data = {};
    data.pSysMem = aInitialData;
    ID3D11Buffer* buffer = nullptr;
    if (DX11::Device == nullptr || FAILED(DX11::Device->CreateBuffer(&desc, aInitialData ? &data : nullptr, &buffer)))
    {
        return nullptr;
    }
    return buffer;
}

void Release(ID3D11Buffer*& aBuffer)
{
    if (aBuffer)
    {
        aBuffer->Release();
        aBuffer = nullptr;
    }
}
} // namespace

SpriteBatchScope::~SpriteBatchScope()
{
    Close();
}

void SpriteBatchScope::Close()
{
    if (mySpriteDrawer == nullptr)
    {
        return;
    }
    // A batch that already drew a full buffer and got nothing since ends without an empty draw, so N instances
    // cost ceil(N / BATCH_SIZE) draws. A batch that drew nothing at all still makes its one (empty) draw.
    if (myHasFlushed && myInstanceCount == 0)
    {
        UnmapInstances();
    }
    else if (!myHasFlushed && myInstanceCount == 1 && gKeepsBackdrops && mySharedData && myMappedInstances &&
             mySpriteDrawer->myBackdrop.IsBackdrop(*mySharedData, myFirstRecord))
    {
        // A kept backdrop is copied in place of the draw, which it still counts as.
        if (mySpriteDrawer->myBackdrop.CopyKept())
        {
            UnmapInstances();
            CountDrawCall();
        }
        else
        {
            Flush();
            mySpriteDrawer->myBackdrop.KeepDrawn();
        }
    }
    else
    {
        Flush();
    }
    mySpriteDrawer->EndBatch();
    mySpriteDrawer = nullptr;
}

void SpriteBatchScope::UnmapInstances()
{
    if (myMappedInstances)
    {
        DX11::Context->Unmap(mySpriteDrawer->myInstanceBuffer, 0);
        myMappedInstances = nullptr;
    }
}

void SpriteBatchScope::MapInstanceBuffer()
{
    if (!ORV_ASSERT(mySpriteDrawer) || !ORV_ASSERT(myInstanceCount == 0))
    {
        return;
    }
    myMappedInstances = nullptr;
    D3D11_MAPPED_SUBRESOURCE mapped = {};
    if (SUCCEEDED(DX11::Context->Map(mySpriteDrawer->myInstanceBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)))
    {
        myMappedInstances = static_cast<SpriteInstanceBufferData*>(mapped.pData);
    }
}

void SpriteBatchScope::Flush()
{
    if (!ORV_ASSERT(mySpriteDrawer))
    {
        return;
    }
    // After a failed map there is nothing to unmap; the draw still counts, as every flush does. One of no
    // instances changes no pixel, so a backdrop drawn after it is still the first thing the frame shows.
    if (myMappedInstances)
    {
        DX11::Context->Unmap(mySpriteDrawer->myInstanceBuffer, 0);
    }
    if (myInstanceCount > 0)
    {
        CountDrawCall();
    }
    else
    {
        CountEmptyDrawCall();
    }
    if (myUsesColorShader && myInstanceCount > 0)
    {
        ++gColorShaderDraws;
    }
    DX11::Context->DrawInstanced(QUAD_VERTEX_COUNT, static_cast<UINT>(myInstanceCount), 0, 0);
    myMappedInstances = nullptr;
    myInstanceCount = 0;
    myHasFlushed = true;
}

void SpriteBatchScope::Commit()
{
    ++myInstanceCount;
    if (myInstanceCount == BATCH_SIZE)
    {
        Flush();
    }
}

template <typename Instance>
void SpriteBatchScope::DrawInstances(const Instance* aInstances, size_t aCount, size_t aFirst)
{
    if (!ORV_ASSERT(myInstanceCount < BATCH_SIZE))
    {
        return;
    }
    const Matrix4x4& transform = GetStateTransform();
    for (size_t i = aFirst; i < aCount; ++i)
    {
        // A closed scope, or one whose map failed, drops what is drawn into it.
        if (mySpriteDrawer == nullptr || myMapFailed)
        {
            return;
        }
        if (aInstances[i].myIsHidden || (mySkipsClearInstances && IsClear(aInstances[i].myColor)))
        {
            continue;
        }
        // Each record is made here and then copied to the buffer, which mapped memory is not read back from;
        // the batch's first is kept for the backdrop test.
        SpriteInstanceBufferData record;
        if constexpr (std::is_same_v<Instance, Sprite2DInstanceData>)
        {
            WriteSpriteInstance(aInstances[i], i, transform, record);
        }
        else
        {
            WriteSpriteInstance(aInstances[i], transform, record);
        }
        if (myLeavesOutOffView && LiesOffView(record, myViewProjection))
        {
            ++gOffViewInstances;
            continue;
        }
        // The buffer is mapped for the first instance kept: a batch that keeps none (all hidden, clear or off the
        // view) uploads nothing for its empty draw.
        if (myMappedInstances == nullptr)
        {
            MapInstanceBuffer();
            if (myMappedInstances == nullptr)
            {
                myMapFailed = true;
                return;
            }
        }
        if (myInstanceCount == 0 && !myHasFlushed)
        {
            myFirstRecord = record;
        }
        myMappedInstances[myInstanceCount] = record;
        Commit();
    }
}

void SpriteBatchScope::Draw(const Sprite2DInstanceData* aInstances, size_t aCount)
{
    DrawInstances(aInstances, aCount, 0);
}

void SpriteBatchScope::Draw(const Sprite2DInstanceData& aInstance)
{
    DrawInstances(&aInstance, 1, 0);
}

void SpriteBatchScope::Draw(const Sprite3DInstanceData* aInstances, size_t aCount)
{
    DrawInstances(aInstances, aCount, 0);
}

SpriteDrawer::SpriteDrawer() = default;

SpriteDrawer::~SpriteDrawer()
{
    myBackdrop.Reset();
    myWorldPicture.Reset();
    myScreenPicture.Reset();
    Release(myQuadVertexBuffer);
    Release(myInstanceBuffer);
}

bool SpriteDrawer::Init()
{
    myIsLoaded = false;
    Release(myInstanceBuffer);
    Release(myQuadVertexBuffer);
    myInstanceBuffer =
        CreateDynamicVertexBuffer(static_cast<UINT>(BATCH_SIZE * sizeof(SpriteInstanceBufferData)), nullptr);
    if (myInstanceBuffer == nullptr)
    {
        return false;
    }
    myDefaultShader = std::make_unique<SpriteShader>();
    if (!myDefaultShader->Init("shaders/instanced_sprite_shader_VS", "shaders/model_shader_vertex_color_textured_PS"))
    {
        return false;
    }
    // Without it every batch simply keeps the default shader.
    myColorShader = std::make_unique<SpriteShader>();
    if (!myColorShader->Init("shaders/instanced_sprite_shader_VS", "shaders/model_shader_vertex_color_PS"))
    {
        myColorShader.reset();
    }
    // Two triangles over x 0..1, y -1..0, each corner with its index.
    const float corners[QUAD_VERTEX_COUNT][2] = {{0.f, -1.f}, {0.f, 0.f},  {1.f, -1.f},
                                                 {1.f, 0.f},  {1.f, -1.f}, {0.f, 0.f}};
    for (unsigned int i = 0; i < QUAD_VERTEX_COUNT; ++i)
    {
        myQuadVertices[i] = {{corners[i][0], corners[i][1], 0.f, 1.f}, {i, 0u, 0u, 0u}};
    }
    myQuadVertexBuffer = CreateDynamicVertexBuffer(sizeof(myQuadVertices), myQuadVertices.data());
    myIsLoaded = myQuadVertexBuffer != nullptr;
    return myIsLoaded;
}

void SpriteDrawer::BeginBatch(SpriteBatchScope& aScope, const SpriteSharedData& aSharedData)
{
    // Without a shader or with a batch already open there is nothing sound to draw with: the scope stays closed
    // and whatever is drawn into it is dropped.
    if (!ORV_ASSERT(myIsLoaded) || !ORV_ASSERT(!myIsInBatch))
    {
        return;
    }
    myIsInBatch = true;
    SpriteShader* shader = aSharedData.myCustomShader ? aSharedData.myCustomShader : myDefaultShader.get();
    if (shader == myDefaultShader.get() && gSkipsWhiteTextures && myColorShader && DrawsWhite(aSharedData))
    {
        shader = myColorShader.get();
    }
    shader->PrepareRender(aSharedData);
    // Decided from the states the preparation just bound, which the whole batch draws with.
    aScope.mySharedData = &aSharedData;
    aScope.myUsesColorShader = shader == myColorShader.get();
    aScope.mySkipsClearInstances =
        gSkipsClearInstances && aSharedData.myCustomShader == nullptr && BoundStatesKeepTargetAtZeroAlpha();
    // The drawer's shaders share the sprite vertex shader, whose clip position LiesOffView follows.
    const GraphicsStateStack* stack = FindGraphicsStateStack();
    aScope.myLeavesOutOffView = gLeavesOutOffView && aSharedData.myCustomShader == nullptr && stack;
    if (aScope.myLeavesOutOffView)
    {
        const Camera& camera = stack->GetLastApplied().myCamera;
        aScope.myViewProjection = camera.GetTransform().GetFastInverse() * camera.GetProjection();
    }

    ID3D11Buffer* buffers[2] = {myQuadVertexBuffer, myInstanceBuffer};
    const UINT strides[2] = {sizeof(SpriteQuadVertex), sizeof(SpriteInstanceBufferData)};
    const UINT offsets[2] = {0, 0};
    DX11::Context->IASetVertexBuffers(0, 2, buffers, strides, offsets);

    aScope.mySpriteDrawer = this;
    aScope.myMappedInstances = nullptr;
    aScope.myInstanceCount = 0;
    aScope.myHasFlushed = false;
    aScope.myMapFailed = false;
}

void SpriteDrawer::EndBatch()
{
    ORV_ASSERT(myIsInBatch);
    myIsInBatch = false;
}

Sprite2DInstanceData* SpriteDrawer::StoreFrameInstance(const Sprite2DInstanceData& aInstance)
{
    return &myFrameInstances.emplace_back(aInstance);
}

template <typename Instance>
void SpriteDrawer::FindCover(const std::vector<SpriteQueueEntry>& aQueue, size_t aFrom, size_t aTo, size_t& aEntry,
                             size_t& aInstance) const
{
    // Nothing has drawn since the clears when the queue starts with the frame: the depth buffer holds its clear.
    const bool depthHoldsClear = DX11::IsBackBufferUntouched();
    const Matrix4x4& transform = GetStateTransform();
    for (size_t place = aTo; place-- > aFrom;)
    {
        const SpriteQueueEntry& entry = aQueue[place];
        if (entry.mySharedData == nullptr || !entry.HasInstances() ||
            !BackdropCache::MayPaintEveryPixel(*entry.mySharedData))
        {
            continue;
        }
        const Instance* instances = InstancesOf<Instance>(entry);
        for (size_t index = entry.myInstanceCount; index-- > 0;)
        {
            if (instances[index].myIsHidden || instances[index].myColor.a != 1.f)
            {
                continue;
            }
            SpriteInstanceBufferData record{};
            WriteQueuedRecord(entry, place, index, transform, record, instances);
            if (BackdropCache::PaintsEveryPixel(*entry.mySharedData, record, depthHoldsClear))
            {
                aEntry = place;
                aInstance = index;
                return;
            }
        }
    }
}

template <typename Instance>
void SpriteDrawer::DrawRuns(std::vector<SpriteQueueEntry>& aQueue, size_t aFrom, size_t aTo)
{
    // Drawing starts at the entries' last sprite that paints every pixel opaquely (see the top of the header),
    // decided once the first batch has bound the states the whole queue draws with, before anything draws.
    size_t coverEntry = aFrom;
    size_t coverInstance = 0;
    bool searched = false;
    // Runs of entries with the same shared-data record (its address) share one batch.
    for (size_t i = aFrom; i < aTo;)
    {
        const SpriteQueueEntry& first = aQueue[i];
        if (first.mySharedData == nullptr || !first.HasInstances())
        {
            ++i;
            continue;
        }
        const SpriteSharedData* shared = first.mySharedData;
        SpriteBatchScope scope;
        BeginBatch(scope, *shared);
        if (!searched && scope.IsOpen())
        {
            searched = true;
            if (gLeavesOutCovered)
            {
                FindCover<Instance>(aQueue, i, aTo, coverEntry, coverInstance);
                for (size_t place = i; place < coverEntry; ++place)
                {
                    gCoveredInstances += aQueue[place].HasInstances() ? aQueue[place].myInstanceCount : 0;
                }
                gCoveredInstances += coverInstance;
            }
        }
        for (; i < aTo && aQueue[i].mySharedData == shared; ++i)
        {
            const SpriteQueueEntry& entry = aQueue[i];
            if (!entry.HasInstances() || i < coverEntry)
            {
                continue;
            }
            const size_t from = i == coverEntry ? coverInstance : 0;
            if constexpr (std::is_same_v<Instance, Sprite2DInstanceData>)
            {
                scope.DrawInstances(entry.my2DInstances, entry.myInstanceCount, from);
            }
            else
            {
                AtPlaceDepth(entry, i, [&] { scope.DrawInstances(entry.my3DInstances, entry.myInstanceCount, from); });
            }
        }
    }
}

void SpriteDrawer::DrawQueued2D()
{
    if (my2DQueue.empty())
    {
        myFrameInstances.clear();
        return;
    }
    // Screen sprites are in bottom-left pixels: whatever camera the caller has set, they are drawn under the
    // pixel camera of the default state.
    GraphicsStateStack* stack = FindGraphicsStateStack();
    if (stack)
    {
        const Vector2ui resolution = DX11::GetResolution();
        Camera pixelCamera;
        pixelCamera.SetOrthographicProjection(0.f, static_cast<float>(resolution.x), 0.f,
                                              static_cast<float>(resolution.y), -1.f, 1.f);
        stack->Push();
        stack->SetCamera(pixelCamera);
    }

    SortSpriteQueue2D(my2DQueue);
    // The screen pass starts from what the frame's clears and its keyed world pass (when nothing was drawn after
    // it) left, or from the clears alone.
    myScreenPicture.BeginKey();
    bool keyed = false;
    if (gKeepsPictures)
    {
        if (myIsWorldKeyed && myWorldKeyFrame == DX11::GetFrameNumber() && myDrawsAfterWorld == GetDrawCallTotal() &&
            DX11::BackBuffer && RenderTarget::GetActiveRenderTargetView() == DX11::BackBuffer->GetRenderTargetView())
        {
            myScreenPicture.AppendBytes(myWorldPicture.GetKey());
            keyed = true;
        }
        else
        {
            keyed = TakeClearsKey(myScreenPicture);
        }
        keyed = keyed && TakeQueueKey<Sprite2DInstanceData>(my2DQueue, myScreenPicture);
    }
    DrawKept<Sprite2DInstanceData>(my2DQueue, myScreenPicture, keyed, gKeptScreenCopies);

    if (stack)
    {
        stack->Pop();
    }
    my2DQueue.clear();
    myFrameInstances.clear();
}

bool SpriteDrawer::TakeClearsKey(PictureCache& aCache) const
{
    if (!DX11::IsBackBufferUntouched())
    {
        return false;
    }
    aCache.Append(DX11::GetBackBufferClearColor());
    aCache.Append(DX11::BackBufferDepth ? DX11::BackBufferDepth->GetLastClearDepth() : 1.f);
    aCache.Append(DX11::GetBackBufferGeneration());
    aCache.Append(DX11::BackBuffer->GetRenderTargetView());
    aCache.Append(RenderTarget::GetActiveDepthStencilView());
    aCache.Append(DX11::BackBuffer->GetSize());
    return true;
}

template <typename Instance>
bool SpriteDrawer::TakeQueueKey(const std::vector<SpriteQueueEntry>& aQueue, PictureCache& aCache) const
{
    const GraphicsStateStack* stack = FindGraphicsStateStack();
    if (!stack)
    {
        return false;
    }
    const GraphicsState& state = stack->GetTop();
    if (state.myDepthStencilState == DepthStencilState::Write ||
        state.myDepthStencilState == DepthStencilState::WriteLessEqual)
    {
        return false;
    }
    aCache.Append(state.myBlendState);
    aCache.Append(state.myDepthStencilState);
    aCache.Append(state.myRasterizerState);
    aCache.Append(state.mySamplerFilter);
    aCache.Append(state.mySamplerAddressMode);
    aCache.Append(state.myCamera.GetTransform());
    aCache.Append(state.myCamera.GetProjection());
    aCache.Append(state.myCamera.GetFirstShaderValue());
    aCache.Append(state.myCamera.GetSecondShaderValue());
    // None of the rules changes a pixel, but a test that turns them between frames draws each way.
    const bool rules[] = {gSkipsClearInstances, gKeepsBackdrops, gSkipsWhiteTextures, gLeavesOutCovered,
                          gLeavesOutOffView};
    aCache.Append(rules);
    const Matrix4x4& transform = GetStateTransform();
    // The view the batches leave instances out by: the camera the states bind, as BeginBatch takes it.
    const Matrix4x4 viewProjection = state.myCamera.GetTransform().GetFastInverse() * state.myCamera.GetProjection();
    constexpr uint8_t DRAWN = 0;
    constexpr uint8_t LEFT_OUT_HIDDEN = 1;
    constexpr uint8_t LEFT_OUT_OFF_VIEW = 2;
    aCache.EndHead();
    for (size_t place = 0; place < aQueue.size(); ++place)
    {
        const SpriteQueueEntry& entry = aQueue[place];
        aCache.Append(entry.mySharedData);
        if (entry.mySharedData == nullptr || !entry.HasInstances())
        {
            aCache.Append(size_t{0});
            aCache.EndEntry();
            continue;
        }
        const SpriteSharedData& shared = *entry.mySharedData;
        if (shared.myCustomShader != nullptr)
        {
            return false;
        }
        for (const Texture* texture :
             {shared.myColorTexture, shared.myNormalTexture, shared.myMaterialTexture, shared.myEffectsTexture})
        {
            aCache.AddView(texture ? texture->GetShaderResourceView() : nullptr);
        }
        aCache.Append(entry.myInstanceCount);
        const Instance* instances = InstancesOf<Instance>(entry);
        for (size_t index = 0; index < entry.myInstanceCount; ++index)
        {
            // What its batch leaves out, hidden or wholly off the view, shows nothing whatever its record holds.
            if (instances[index].myIsHidden)
            {
                aCache.Append(LEFT_OUT_HIDDEN);
                continue;
            }
            SpriteInstanceBufferData record{};
            WriteQueuedRecord(entry, place, index, transform, record, instances);
            if (gLeavesOutOffView && LiesOffView(record, viewProjection))
            {
                aCache.Append(LEFT_OUT_OFF_VIEW);
                continue;
            }
            aCache.Append(DRAWN);
            aCache.Append(record);
        }
        aCache.EndEntry();
    }
    return aCache.EndKey();
}

template <typename Instance>
void SpriteDrawer::DrawKept(std::vector<SpriteQueueEntry>& aQueue, PictureCache& aCache, bool aKeyed, uint64_t& aCopies)
{
    if (!aKeyed)
    {
        DrawRuns<Instance>(aQueue, 0, aQueue.size());
        // The next keyed frame is not the one after this frame's last keyed one.
        if (gKeepsPictures)
        {
            aCache.ForgetLastKey();
        }
        return;
    }
    const uint32_t counted = GetDrawCallCounter();
    const uint64_t total = GetDrawCallTotal();
    size_t from = aCache.CopyKept(aQueue);
    if (from > 0)
    {
        ++aCopies;
    }
    const size_t point = aCache.GetKeepPoint(aQueue, from);
    if (point > from)
    {
        DrawRuns<Instance>(aQueue, from, point);
        const uint64_t draws = GetDrawCallTotal() - total;
        const uint64_t all = GetDrawCallCounter() - counted;
        aCache.Keep(point, draws, all >= draws ? all - draws : 0);
        from = point;
    }
    DrawRuns<Instance>(aQueue, from, aQueue.size());
    aCache.EndPass();
}

void SpriteDrawer::DrawQueued3D()
{
    if (my3DQueue.empty())
    {
        return;
    }
    SortSpriteQueue3D(my3DQueue);
    myWorldPicture.BeginKey();
    myIsWorldKeyed = gKeepsPictures && TakeClearsKey(myWorldPicture) &&
                     TakeQueueKey<Sprite3DInstanceData>(my3DQueue, myWorldPicture);
    DrawKept<Sprite3DInstanceData>(my3DQueue, myWorldPicture, myIsWorldKeyed, gKeptWorldCopies);
    myWorldKeyFrame = DX11::GetFrameNumber();
    myDrawsAfterWorld = GetDrawCallTotal();
    my3DQueue.clear();
}

namespace SpriteDrawerTest
{
void SetShortcuts(bool aOn)
{
    gSkipsClearInstances = aOn;
    gKeepsBackdrops = aOn;
    gSkipsWhiteTextures = aOn;
    gLeavesOutCovered = aOn;
    gLeavesOutOffView = aOn;
}

void SetSkipsClearInstances(bool aOn)
{
    gSkipsClearInstances = aOn;
}

void SetKeepsBackdrops(bool aOn)
{
    gKeepsBackdrops = aOn;
}

void SetSkipsWhiteTextures(bool aOn)
{
    gSkipsWhiteTextures = aOn;
}

void SetLeavesOutCovered(bool aOn)
{
    gLeavesOutCovered = aOn;
}

void SetLeavesOutOffView(bool aOn)
{
    gLeavesOutOffView = aOn;
}

void SetKeepsPictures(bool aOn)
{
    gKeepsPictures = aOn;
}

bool AreShortcutsOn()
{
    return gSkipsClearInstances && gKeepsBackdrops && gSkipsWhiteTextures && gLeavesOutCovered && gLeavesOutOffView;
}

uint64_t GetColorShaderDrawCount()
{
    return gColorShaderDraws;
}

uint64_t GetCoveredInstanceCount()
{
    return gCoveredInstances;
}

uint64_t GetOffViewInstanceCount()
{
    return gOffViewInstances;
}

uint64_t GetKeptWorldCopyCount()
{
    return gKeptWorldCopies;
}

uint64_t GetKeptScreenCopyCount()
{
    return gKeptScreenCopies;
}
} // namespace SpriteDrawerTest
} // namespace Orv
