// The picture of a queue's leading entries, kept while they stay the same. The sprite drawer keys each of its two
// passes when it starts from what the frame's clears left (the world queue first, the screen queue first or right
// after a keyed world pass): a key of everything that decides the picture, entry by entry. The world pass's key
// begins with the clears (colour, depth, the target and its size), the screen pass's with the world pass's whole key
// or those clears; then come the bound states (blend, depth, rasterizer, sampler, the camera's transform, projection
// and shader values) and the rules the drawer draws with, and every queue entry in order: its shared-data record,
// its four texture views, and each instance's GPU record as its batch would write it (transform, with the entry's
// place depth in the world, colour, clip and UV rectangles), or only that the batch leaves it out, hidden or wholly
// off the view, so a far object that moves (a faded tint still fading, high above the view) changes nothing.
//
// When a pass shares its leading entries with the last keyed frame's, the picture after them is kept in a texture of
// the back buffer's format, and a later frame whose key starts the same way copies it and draws only the entries
// after them. The cut falls only where one batch ends and the next begins, so every batch stays what it was: a menu
// that stands still over a still world while a fade over it changes costs its fade alone, and a world that stands
// still while its nearest sprites change (rain particles whose alpha still falls behind a fade-out) costs those
// sprites and the copy. A moving camera changes the head of the key, and nothing is kept. Keys are compared byte for
// byte, and the texture views of a kept key hold a reference each, so an address in it always names the texture it
// named when the picture was drawn.
//
// A pass qualifies only when its picture can depend on nothing else: no custom shader (their constant data is their
// own), no depth written (a later pass would meet the written depth, which a copy does not restore), and only
// textures whose texels are fixed from their creation: a texture that can be a render target (a canvas drawn into,
// an atlas whose mips the device makes) or that is dynamic is left to be drawn every frame.
//
// This is a deliberate choice in how batches reach the GPU, which is the drawer's to decide: a world or a menu that
// stands still (a scene behind its fade-out, where no behaviour updates) draws in fewer frames than it is queued in.
// The copy counts the draw calls (and the empty ones) of the batches it stands for, so the draw-call count per frame
// stays what it was; the drawer's statistics of left-out instances count what was drawn. A picture that moves pays
// the key alone: a picture is kept only after two frames whose keys start the same way.
#pragma once

#include "vesk/drawers/SpriteData.h"

#include "D3D11/Direct3D11.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Orv
{
class PictureCache
{
public:
    PictureCache() = default;
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Starts the key of this frame's pass.
    void BeginKey();
    template <typename Value> void Append(const Value& aValue)
    {
        const size_t at = myKey.size();
        myKey.resize(at + sizeof(Value));
        std::memcpy(myKey.data() + at, &aValue, sizeof(Value));
    }
    void AppendBytes(const std::vector<unsigned char>& aBytes)
    {
        myKey.insert(myKey.end(), aBytes.begin(), aBytes.end());
    }
    // Ends the part before the entries, then each entry.
    void EndHead() { myEntryEnds.assign(1, myKey.size()); }
    void EndEntry() { myEntryEnds.push_back(myKey.size()); }
    // A texture view the pass samples (null: none).
    void AddView(ID3D11ShaderResourceView* aView);
    // Ends the key: false when a view names a texture whose texels may change, and the pass does not qualify.
    bool EndKey();
    // This frame's key, once ended.
    const std::vector<unsigned char>& GetKey() const { return myKey; }

    // Copies the picture kept for this frame's first entries of aQueue into the back buffer and counts their draws;
    // returns how many entries it stands for, 0 when none is kept for them.
    size_t CopyKept(const std::vector<SpriteQueueEntry>& aQueue);
    // The most leading entries of aQueue after aFrom whose picture is worth keeping: those this frame's key shares
    // with the last keyed frame's, cut where a batch ends; 0 when none.
    size_t GetKeepPoint(const std::vector<SpriteQueueEntry>& aQueue, size_t aFrom) const;
    // Keeps the back buffer's picture as that of this frame's first aEntries entries, drawn with aDraws draw calls
    // of instances and aEmptyDraws of none.
    void Keep(size_t aEntries, uint64_t aDraws, uint64_t aEmptyDraws);
    // Ends this frame's pass: its key is the one the next frame's is compared with.
    void EndPass();
    // After a frame whose pass did not qualify: the next one's key is not compared with an older frame's.
    void ForgetLastKey() { myPreviousKey.clear(); }
    // Forgets the kept picture and the last key, and releases what they hold.
    void Reset();

private:
    // Where this frame's key ends after aEntries entries.
    size_t EndOf(size_t aEntries) const { return myEntryEnds[aEntries]; }
    void ReleaseKeptViews();

    std::vector<unsigned char> myKey;
    std::vector<size_t> myEntryEnds; // [0] the head's end, [i] the end of entry i - 1
    std::vector<ID3D11ShaderResourceView*> myViews;
    // The key of the last keyed frame (no references held: it only decides what to keep).
    std::vector<unsigned char> myPreviousKey;
    // The key up to the end of the kept entries.
    std::vector<unsigned char> myKeptKey;
    std::vector<ID3D11ShaderResourceView*> myKeptViews; // one reference each
    ID3D11Texture2D* myKeptTexture = nullptr;
    bool myHasPicture = false;
    size_t myKeptEntries = 0;
    uint64_t myKeptDraws = 0;
    uint64_t myKeptEmptyDraws = 0;
};
} // namespace Orv
