// The frame's backdrop, drawn once and then copied. When the first draw after a frame's clears (draws of no instances,
// which change no pixel, left out) is one sprite of the default sprite shader that paints every pixel of the back
// buffer with an opaque texture at colour alpha 1, under a blend that then writes the source as it stands and a depth
// test every pixel passes, the picture it leaves depends on nothing cleared or drawn before it, only on what it draws
// and how. That picture is kept in a texture of the back buffer's format under a key of everything that decides it (the
// texture, the instance transform times the view times the projection, the colour, UV and clip rectangles, the target
// and its size, the sampler, blend, depth and rasterizer states and the depth it was cleared to), and a later frame
// whose first draw has the same key copies it instead of drawing. Any change of the key draws again and keeps the new
// picture.
//
// This is a deliberate choice in how batches reach the GPU, which is the drawer's to decide: a kept backdrop
// draws in fewer frames than its batch is queued in. The copy still counts as the batch's one draw call, so the
// draw-call count per frame stays what it was. The key holds the product of the transforms, not each alone, so a
// backdrop that moves with the camera (the game's sky) keeps its key while the camera moves.
#pragma once

#include "vesk/Math/Matrix4x4.h"
#include "vesk/Math/Vector.h"
#include "vesk/drawers/SpriteData.h"
#include "vesk/graphics/GraphicsState.h"

#include "D3D11/Direct3D11.h"

#include <cstdint>

namespace Orv
{
class BackdropCache
{
public:
    BackdropCache() = default;
    ~BackdropCache();
    BackdropCache(const BackdropCache&) = delete;
    BackdropCache& operator=(const BackdropCache&) = delete;

    // Whether the one instance aRecord (as written for the GPU) with aSharedData, drawn now with the drawer's
    // default shader under the bound states into the back buffer, paints every pixel of it with an opaque
    // colour whatever the pixel held: the picture it leaves depends on nothing drawn before it. aDepthHoldsClear
    // says the depth buffer still holds its last clear; without that, only a depth test every fragment passes
    // will do. aClipTransform, when given, receives the instance transform times the view times the projection.
    // The part of that test that holds for a whole batch: the default shader with a colour texture whose every
    // texel is opaque.
    static bool MayPaintEveryPixel(const SpriteSharedData& aSharedData);
    static bool PaintsEveryPixel(const SpriteSharedData& aSharedData, const SpriteInstanceBufferData& aRecord,
                                 bool aDepthHoldsClear, Matrix4x4* aClipTransform = nullptr);
    // Whether a batch of the one instance aRecord (as written for the GPU) with aSharedData, drawn now with the
    // drawer's default shader, would be the frame's backdrop; when it would, its key is taken for the two calls
    // below.
    bool IsBackdrop(const SpriteSharedData& aSharedData, const SpriteInstanceBufferData& aRecord);
    // Copies the picture kept under the key IsBackdrop took to the back buffer; false when there is none and it
    // must be drawn.
    bool CopyKept();
    // After the backdrop was drawn: keeps the back buffer's picture under the key IsBackdrop took, in place of
    // the picture copied longest ago once KEPT_COUNT are kept.
    void KeepDrawn();
    // Forgets the kept pictures and releases what they hold.
    void Reset();

    // The two-dimensional texture aView shows (one reference for the caller), or null for none or another kind.
    static ID3D11Texture2D* GetViewedTexture(ID3D11View* aView);
    // The back buffer's texture (one reference for the caller), or null.
    static ID3D11Texture2D* GetBackBufferTexture();
    // Makes aTexture a texture of aBackBuffer's size and format to keep a picture in, keeping the one it names
    // when it already is; false when none could be made.
    static bool MakeKeptTexture(ID3D11Texture2D*& aTexture, ID3D11Texture2D* aBackBuffer);

    // Pictures kept at a time. A backdrop that stands at a moving camera far from the origin (the game's sky)
    // keeps its picture, but the product of its transforms differs in the last bits from frame to frame as its
    // position and the camera's round, cycling through a few values; each of them keeps a picture of its own.
    static constexpr int KEPT_COUNT = 4;

private:
    struct Key
    {
        ID3D11ShaderResourceView* myTexture = nullptr; // one reference held while kept, so the address is unique
        Matrix4x4 myClipTransform;
        Vector4f myColor;
        Vector4f myUVRect;
        Vector4f myClipRect;
        ID3D11RenderTargetView* myTarget = nullptr;
        uint64_t myGeneration = 0;
        Vector2ui mySize;
        SamplerFilter myFilter = SamplerFilter::Point;
        SamplerAddressMode myAddressMode = SamplerAddressMode::Clamp;
        RasterizerState myRasterizer = RasterizerState::BackfaceCulling;
        BlendState myBlend = BlendState::Disabled;
        DepthStencilState myDepth = DepthStencilState::Write;
        float myClearDepth = 1.f;

        bool operator==(const Key& aOther) const;
    };

    // One kept picture: its key (holding a reference to the texture view it names) and a texture of the back
    // buffer's format.
    struct Kept
    {
        Key myKey;
        bool myHasPicture = false;
        ID3D11Texture2D* myTexture = nullptr;
        uint64_t myLastUse = 0;
    };

    Key myCandidate;
    Kept myKept[KEPT_COUNT];
    uint64_t myUseCount = 0;
};

namespace BackdropTest
{
// Where the corners of the instance quad (x 0..1, y -1..0) land in clip space under aClipTransform; the test the
// cache puts them to: every pixel centre of a aWidth x aHeight target covered with a margin of a quarter pixel,
// every corner in front of the camera and at a depth in [0, aDepthLimit] with a margin.
bool CoversTarget(const Matrix4x4& aClipTransform, unsigned int aWidth, unsigned int aHeight, float aDepthLimit);
} // namespace BackdropTest
} // namespace Orv
