// The texture file loaders the texture manager calls: DDS files through our own reader (DdsFile.h), and
// PNG, JPEG, BMP and GIF images through stb_image (ImageFile.h) in place of the Windows imaging component.
// Each creates a Direct3D 11 texture and its shader resource view on the given device.
#pragma once

#include "D3D11/Direct3D11.h"

#include <cstddef>

namespace DirectX
{
struct DdsImage;

enum DDS_LOADER_FLAGS : unsigned int
{
    DDS_LOADER_DEFAULT = 0,
    DDS_LOADER_FORCE_SRGB = 0x1,  // view the data as sRGB (28 becomes 29, 87 becomes 91, BC1-3/BC7 likewise)
    DDS_LOADER_IGNORE_SRGB = 0x2, // drop the file's sRGB marking
};

// What a DDS file's texels do with alpha, as the loader reports it. Here OPAQUE is reported when the loader saw
// every texel's alpha at its maximum (or the format has no alpha), whatever the header says; anything else is
// reported UNKNOWN.
enum DDS_ALPHA_MODE : unsigned int
{
    DDS_ALPHA_MODE_UNKNOWN = 0,
    DDS_ALPHA_MODE_STRAIGHT = 1,
    DDS_ALPHA_MODE_PREMULTIPLIED = 2,
    DDS_ALPHA_MODE_OPAQUE = 3,
    DDS_ALPHA_MODE_CUSTOM = 4,
};

enum WIC_LOADER_FLAGS : unsigned int
{
    WIC_LOADER_DEFAULT = 0,
    WIC_LOADER_FORCE_SRGB = 0x1,  // R8G8B8A8_UNORM_SRGB instead of R8G8B8A8_UNORM
    WIC_LOADER_IGNORE_SRGB = 0x2, // the decoded images carry no sRGB marking here, so this changes nothing
};

// Uploads every face and mip level the file holds; no mips are generated. aMaxSize 0 means no limit beyond the
// Direct3D one; a larger texture fails. Broken or unsupported files give E_FAIL, a missing file
// ERROR_FILE_NOT_FOUND as an HRESULT; the out pointers are then null. Either out pointer may be null.
HRESULT CreateDDSTextureFromFileEx(ID3D11Device* aDevice, const wchar_t* aFileName, size_t aMaxSize, D3D11_USAGE aUsage,
                                   unsigned int aBindFlags, unsigned int aCpuAccessFlags, unsigned int aMiscFlags,
                                   DDS_LOADER_FLAGS aLoadFlags, ID3D11Resource** aTexture,
                                   ID3D11ShaderResourceView** aTextureView, DDS_ALPHA_MODE* aAlphaMode = nullptr);

// The same from a DDS image already read (ReadDdsImage or ParseDdsImage in DdsFile.h), so a file can be read on
// another thread and uploaded here. An image whose levels do not lie inside its bytes gives E_FAIL.
HRESULT CreateDDSTextureFromImageEx(ID3D11Device* aDevice, const DdsImage& aImage, size_t aMaxSize, D3D11_USAGE aUsage,
                                    unsigned int aBindFlags, unsigned int aCpuAccessFlags, unsigned int aMiscFlags,
                                    DDS_LOADER_FLAGS aLoadFlags, ID3D11Resource** aTexture,
                                    ID3D11ShaderResourceView** aTextureView, DDS_ALPHA_MODE* aAlphaMode = nullptr);

// What CreateDDSTextureFromImageEx reports as the image's alpha mode, found by reading every texel: OPAQUE for a
// format without alpha or 8-bit RGBA and BGRA texels whose alpha is all 255, else UNKNOWN. Needs no device, so a
// thread that reads an image ahead can find it while it has the texels.
DDS_ALPHA_MODE FindDdsAlphaMode(const DdsImage& aImage);

// An addition of ours, found the same way: whether the image is 8-bit RGBA or BGRA with every byte of every level
// and face 255, opaque white, which samples as exactly 1 in every channel whatever the filter or level.
bool IsDdsImageWhite(const DdsImage& aImage);

// Decodes to RGBA8, scaled down to fit aMaxSize (0: 16384). With an immediate context and default usage the
// texture gets a full mip chain generated on the GPU; without one it has a single level. aIsOpaque, an addition
// of ours (the imaging component reports no such thing), tells whether every decoded pixel has alpha 255.
HRESULT CreateWICTextureFromFileEx(ID3D11Device* aDevice, ID3D11DeviceContext* aContext, const wchar_t* aFileName,
                                   size_t aMaxSize, D3D11_USAGE aUsage, unsigned int aBindFlags,
                                   unsigned int aCpuAccessFlags, unsigned int aMiscFlags, WIC_LOADER_FLAGS aLoadFlags,
                                   ID3D11Resource** aTexture, ID3D11ShaderResourceView** aTextureView,
                                   bool* aIsOpaque = nullptr);

inline constexpr HRESULT HRESULT_ERROR_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002u);
} // namespace DirectX
