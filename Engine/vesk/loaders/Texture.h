// A texture the texture manager owns: its shader resource view, how it was requested, and its size. Callers
// keep plain pointers for the life of the process; a reload or a failed load changes the object in place.
#pragma once

#include "vesk/Math/Vector.h"

#include "D3D11/Direct3D11.h"

#include <string>

namespace Orv
{
// Passed unchanged to the texture loaders as their flag (force sRGB is 1, ignore sRGB 2).
enum class SrgbMode : int
{
    Default = 0,    // the file's own format; cache key without suffix
    ForceSrgb = 1,  // an sRGB view; key suffix "#SRGB"
    IgnoreSrgb = 2, // the file's sRGB marking ignored; key suffix "#NO_SRGB"
};

// What a loader found in a texture's texels while it had them; false where it could not tell.
struct TexelFacts
{
    bool myIsOpaque = false; // every texel's alpha at its maximum
    bool myIsWhite = false;  // every texel of every level opaque white
};

class Texture
{
public:
    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    ID3D11ShaderResourceView* GetShaderResourceView() const { return myShaderResourceView; }
    // Takes a reference on the new view (none for null) and releases the old one.
    void SetShaderResourceView(ID3D11ShaderResourceView* aView);

    SrgbMode GetSrgbMode() const { return mySrgbMode; }
    // The resolved file path of a loaded texture, the requested path of a placeholder.
    const std::string& GetName() const { return myName; }
    // The path as requested, placeholders included (so a fixed file reloads); empty for the white square.
    const std::string& GetPath() const { return myPath; }
    // Pixel size divided by the render height.
    const Vector2f& GetRelativeSize() const { return myRelativeSize; }
    const Vector2ui& GetPixelSize() const { return myPixelSize; }
    bool IsPlaceholder() const { return myIsPlaceholder; }
    // Every texel has alpha 1, as the loader found while it had the pixels; false where it could not tell.
    bool IsOpaque() const { return myIsOpaque; }
    // Every texel of every level is opaque white, so it samples as exactly 1 in every channel under any filter,
    // address mode and level; false where the loader could not tell.
    bool IsWhite() const { return myIsWhite; }

    // Width and height of the view's 2D texture; (0, 0) without a view or a 2D texture behind it.
    static Vector2ui CalculateTextureSize(ID3D11ShaderResourceView* aView);

private:
    friend class TextureManager;

    ID3D11ShaderResourceView* myShaderResourceView = nullptr;
    SrgbMode mySrgbMode = SrgbMode::Default;
    std::string myName = "undefined";
    std::string myPath;
    Vector2f myRelativeSize{0.f, 0.f};
    Vector2ui myPixelSize{0, 0};
    bool myIsPlaceholder = false;
    bool myIsOpaque = false;
    bool myIsWhite = false;
};
} // namespace Orv
