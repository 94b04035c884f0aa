// The picture of a frame's world pass, kept while the world stands still. When the world queue is the frame's
// first pass (the back buffer holds only BeginFrame's clears) and is drawn the same way in two frames running,
// the picture it left in the back buffer is kept in a texture of the back buffer's format, and a later frame that
// would draw it the same way again copies that picture instead of drawing the queue. "The same way" is a key of
// everything that decides the picture: the clears (colour, depth, the target and its size), the bound states
// (blend, depth, rasterizer, sampler, the camera's transform, projection and shader values), the rules the drawer
// draws with, and every queue entry in order: its shared-data record, its four texture views, and each instance's
// GPU record as its batch would write it (transform with the entry's place depth, colour, clip and UV rectangles),
// or only that the batch leaves it out, hidden or wholly off the view, so a far object that moves (a faded tint
// still fading, high above the view) changes nothing. Keys are compared byte for byte, and the texture views of a kept
// key hold a reference each, so an address in it always names the texture it named when the picture was drawn.
//
// The pass qualifies only when its picture can depend on nothing else: no custom shader (their constant data is
// their own), no depth written (a later pass would meet the written depth, which a copy does not restore), and
// only textures whose texels are fixed from their creation: a texture that can be a render target (a canvas
// drawn into, an atlas whose mips the device makes) or that is dynamic is left to be drawn every frame.
//
// This is a deliberate choice in how batches reach the GPU, which is the drawer's to decide: a world that stands
// still (a game paused under its menu, a scene behind its fade-out, where no behaviour updates) draws in fewer
// frames than it is queued in. The copy counts the pass's draw calls (and its empty ones) as the drawn pass did,
// so the draw-call count per frame stays what it was; the drawer's statistics of left-out instances count what
// was drawn. A world that moves pays the key alone: a picture is kept only after two frames with one key.
#pragma once

#include "D3D11/Direct3D11.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Orv
{
class WorldPictureCache
{
public:
    WorldPictureCache() = default;
    ~WorldPictureCache();
    WorldPictureCache(const WorldPictureCache&) = delete;
    WorldPictureCache& operator=(const WorldPictureCache&) = delete;

    // Starts the key of this frame's pass.
    void BeginKey();
    template <typename Value> void Append(const Value& aValue)
    {
        const size_t at = myKey.size();
        myKey.resize(at + sizeof(Value));
        std::memcpy(myKey.data() + at, &aValue, sizeof(Value));
    }
    // A texture view the pass samples (null: none).
    void AddView(ID3D11ShaderResourceView* aView);
    // Ends the key: false when a view names a texture whose texels may change, and the pass does not qualify.
    bool EndKey();

    // Copies the picture kept under this frame's key into the back buffer and counts the pass's draws; false
    // when none is kept under it and the pass must be drawn.
    bool CopyKept();
    // After the pass was drawn, with aDraws draw calls of instances and aEmptyDraws of none: keeps the back
    // buffer's picture when this frame's key is also the last drawn frame's.
    void Drawn(uint64_t aDraws, uint64_t aEmptyDraws);
    // After a frame whose pass did not qualify: the next one's key is not compared with an older frame's.
    void ForgetLastKey() { myPreviousKey.clear(); }
    // Forgets the kept picture and the last key, and releases what they hold.
    void Reset();

private:
    void ReleaseKeptViews();

    std::vector<unsigned char> myKey;
    std::vector<ID3D11ShaderResourceView*> myViews;
    // The key of the last frame whose pass was drawn (no references held: it only decides whether to keep).
    std::vector<unsigned char> myPreviousKey;
    std::vector<unsigned char> myKeptKey;
    std::vector<ID3D11ShaderResourceView*> myKeptViews; // one reference each
    ID3D11Texture2D* myKeptTexture = nullptr;
    bool myHasPicture = false;
    uint64_t myKeptDraws = 0;
    uint64_t myKeptEmptyDraws = 0;
};
} // namespace Orv
