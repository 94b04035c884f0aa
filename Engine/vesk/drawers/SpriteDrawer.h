// Instanced sprite drawing: one shared quad, one dynamic buffer of up to BATCH_SIZE instance records, one draw per
// batch; and the screen (2D) and world (3D) queues that the game fills during a frame and drains once.
//
// Six deliberate choices in what reaches the GPU, each where the drawing is the drawer's to decide and none
// changing a pixel:
// - An instance whose colour alpha is 0 is left out of its batch, as a hidden one is, while the default shader
//   draws it (its output alpha is then 0) under a bound blend state that leaves the target as it was for a
//   source alpha of 0 (KeepsTargetAtZeroAlpha) and a depth state that writes nothing: it could not change a
//   pixel. This departs from the literal instance counts: the draws carry fewer instances, and a batch counts
//   its draws by the instances it keeps, as it does with hidden ones (one left with none still makes its one
//   empty draw, so a frame's draw-call count changes only for a batch beyond BATCH_SIZE). A transition image or
//   a dialogue box faded out then costs nothing.
// - The frame's backdrop is drawn once and copied while it stays the same (BackdropCache.h), and so are the
//   pictures of the world queue's and the screen queue's leading entries while they stand still (PictureCache.h).
// - A batch the default shader would draw with a texture whose every texel is opaque white (Texture::IsWhite, the
//   white square of sprites without a texture among them) is drawn with a pixel shader that gives the colour
//   without sampling: the texture would give exactly 1 in every channel wherever it is sampled, and 1 times the
//   colour is the colour. A full-screen fade or dimming layer then costs its blend alone, not its texture
//   fetches as well. Draws, instances and states stay as they were; only the pixel shader differs.
// - A queue is drawn from its last sprite that paints every pixel of the back buffer with an opaque colour
//   whatever the pixel held (BackdropCache::PaintsEveryPixel: the default shader, an opaque texture at colour
//   alpha 1, a blend that then writes the source as it stands, no depth written by the queue and a depth test
//   every fragment passes): the sprites sorted before it, the queue's earlier instances, cannot show. They are
//   left out as hidden ones are; this departs from the literal instance counts in the same way (batches before
//   it still make their one empty draw). The states are the same for the whole queue (batches only bind
//   shaders and textures). A picture shown over earlier ones that stay underneath (an intro's slides) then
//   costs one full-screen pass, and being the frame's first draw it may be kept as its backdrop.
// - An instance of the default shader whose quad lies wholly beyond one side of the view (all four corners'
//   clip coordinates beyond one plane x = w, x = -w, y = w or y = -w, by a margin) is left out as a hidden one
//   is: clipping would leave nothing of it. The same departure from the literal instance counts. A scene that
//   renders its objects far off screen (the main level while it fades into the credits renders every object
//   of the level) then costs no draw setup for them.
#pragma once

#include "vesk/Math/Matrix4x4.h"
#include "vesk/drawers/BackdropCache.h"
#include "vesk/drawers/PictureCache.h"
#include "vesk/drawers/SpriteData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class ID3D11Buffer;

namespace Orv
{
class SpriteDrawer;
class SpriteShader;

// One open batch, a stack object: instances written into it go to the mapped instance buffer and are drawn every
// BATCH_SIZE instances and when the scope closes.
class SpriteBatchScope
{
public:
    SpriteBatchScope() = default;
    ~SpriteBatchScope();
    SpriteBatchScope(const SpriteBatchScope&) = delete;
    SpriteBatchScope& operator=(const SpriteBatchScope&) = delete;

    void Draw(const Sprite2DInstanceData* aInstances, size_t aCount);
    void Draw(const Sprite2DInstanceData& aInstance);
    void Draw(const Sprite3DInstanceData* aInstances, size_t aCount);
    // Draws what was written and restarts the count.
    void Flush();

    bool IsOpen() const { return mySpriteDrawer != nullptr; }

private:
    friend class SpriteDrawer;

    void Close();
    void UnmapInstances();
    // Writes the visible instances, flushing every BATCH_SIZE; 2D records take their array index for depth.
    // From instance aFirst on, keeping each instance's index in its array.
    template <typename Instance> void DrawInstances(const Instance* aInstances, size_t aCount, size_t aFirst);
    // Counts one instance and flushes a full batch.
    void Commit();
    // Maps the instance buffer write-discard, when the first instance of a draw is written; a failed map leaves
    // the scope without a buffer, and it drops what is drawn into it from then on.
    void MapInstanceBuffer();

    SpriteDrawer* mySpriteDrawer = nullptr;
    SpriteInstanceBufferData* myMappedInstances = nullptr;
    size_t myInstanceCount = 0;
    bool myHasFlushed = false;
    bool myMapFailed = false;
    // The batch's shared data, and whether instances of colour alpha 0 are left out (see the top of the file).
    const SpriteSharedData* mySharedData = nullptr;
    bool mySkipsClearInstances = false;
    bool myUsesColorShader = false; // in place of a white texture (see the top of the file)
    // Whether instances wholly outside the view are left out, and the bound camera's view times projection.
    bool myLeavesOutOffView = false;
    Matrix4x4 myViewProjection;
    // A copy of the first record kept, for the backdrop test when the batch closes with just that one.
    SpriteInstanceBufferData myFirstRecord{};
};

class SpriteDrawer
{
public:
    SpriteDrawer();
    ~SpriteDrawer();
    SpriteDrawer(const SpriteDrawer&) = delete;
    SpriteDrawer& operator=(const SpriteDrawer&) = delete;

    // Creates the buffers and the default shader; the drawer is loaded only when all of them exist.
    bool Init();
    bool IsLoaded() const { return myIsLoaded; }

    // Prepares the shader and textures of aSharedData, binds the buffers and opens aScope.
    void BeginBatch(SpriteBatchScope& aScope, const SpriteSharedData& aSharedData);

    // Sort, batch and draw a queue, then empty it.
    void DrawQueued2D();
    void DrawQueued3D();

    // A copy of aInstance that stays at its address until the 2D queue is drawn: lets a caller queue the same
    // instance storage several times in one frame (a text rendered once per line).
    Sprite2DInstanceData* StoreFrameInstance(const Sprite2DInstanceData& aInstance);

    std::vector<SpriteQueueEntry> my2DQueue;
    std::vector<SpriteQueueEntry> my3DQueue;

private:
    friend class SpriteBatchScope;

    // Closes the open batch when its scope closes.
    void EndBatch();
    // Draws every run of entries aFrom to aTo of aQueue (in its order) that has shared data and instances, of 2D or
    // 3D instances.
    template <typename Instance> void DrawRuns(std::vector<SpriteQueueEntry>& aQueue, size_t aFrom, size_t aTo);
    // The place (entry, instance) of the last sprite of entries aFrom to aTo of aQueue that paints every pixel of
    // the back buffer opaquely under the bound states; aEntry and aInstance stay as they are when none does.
    template <typename Instance>
    void FindCover(const std::vector<SpriteQueueEntry>& aQueue, size_t aFrom, size_t aTo, size_t& aEntry,
                   size_t& aInstance) const;
    // Appends to aCache's key what the frame's clears left, while nothing has drawn since; false otherwise.
    bool TakeClearsKey(PictureCache& aCache) const;
    // Appends to aCache's key the bound states and the sorted aQueue as its batches would draw it now
    // (PictureCache.h); false when the pass does not qualify.
    template <typename Instance>
    bool TakeQueueKey(const std::vector<SpriteQueueEntry>& aQueue, PictureCache& aCache) const;
    // Draws aQueue; when aKeyed (its key taken into aCache), copying what aCache keeps of it and keeping what is
    // worth it. aCopies counts the passes begun from a copy.
    template <typename Instance>
    void DrawKept(std::vector<SpriteQueueEntry>& aQueue, PictureCache& aCache, bool aKeyed, uint64_t& aCopies);

    ID3D11Buffer* myQuadVertexBuffer = nullptr;
    ID3D11Buffer* myInstanceBuffer = nullptr;
    std::array<SpriteQuadVertex, 6> myQuadVertices{};
    std::unique_ptr<SpriteShader> myDefaultShader;
    // The default shader's vertex shader with a pixel shader of the colour alone, for white textures.
    std::unique_ptr<SpriteShader> myColorShader;
    BackdropCache myBackdrop;
    PictureCache myWorldPicture;
    PictureCache myScreenPicture;
    // Whether the last world pass, that of frame myWorldKeyFrame, was keyed, and the draw-call total after it.
    bool myIsWorldKeyed = false;
    uint64_t myWorldKeyFrame = 0;
    uint64_t myDrawsAfterWorld = 0;
    bool myIsLoaded = false;
    bool myIsInBatch = false;
    // Stable addresses: a deque never moves what it holds when it grows.
    std::deque<Sprite2DInstanceData> myFrameInstances;
};

namespace SpriteDrawerTest
{
// Turns the six choices at the top of this file off (false) and on again, together (the first five, which leave
// out or replace single draws; the kept pictures, which stand for many, have their own switch) or one at a time,
// so tests can show that frames come out the same either way and benchmarks can time each. On unless a test says
// otherwise.
void SetShortcuts(bool aOn);
void SetSkipsClearInstances(bool aOn);
void SetKeepsBackdrops(bool aOn);
void SetSkipsWhiteTextures(bool aOn);
void SetLeavesOutCovered(bool aOn);
void SetLeavesOutOffView(bool aOn);
void SetKeepsPictures(bool aOn);
bool AreShortcutsOn();
// Draws of at least one instance made with the colour shader in place of a white texture since the process
// started.
uint64_t GetColorShaderDrawCount();
// Queued instances left out under a later opaque full-screen sprite since the process started.
uint64_t GetCoveredInstanceCount();
// Instances left out as wholly outside the view since the process started.
uint64_t GetOffViewInstanceCount();
// World passes begun from a kept picture of their leading entries since the process started.
uint64_t GetKeptWorldCopyCount();
// Screen passes begun from a kept picture of their leading entries since the process started.
uint64_t GetKeptScreenCopyCount();
} // namespace SpriteDrawerTest
} // namespace Orv
