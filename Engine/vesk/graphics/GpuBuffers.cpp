// Dynamic buffer helpers; see GpuBuffers.h.
#include "vesk/graphics/GpuBuffers.h"

#include "vesk/graphics/DX11.h"

#include <cstring>

namespace Orv
{
// Creates buffers the CPU can rewrite and fills them through a write-discard map. The dynamic
// usage and write access chosen at creation are what permit that map. Each write discards the old
// contents, so a caller must send everything the shaders read, and no more bytes than the buffer
// holds.
ID3D11Buffer* CreateDynamicBuffer(UINT aBytes, UINT aBindFlags)
{
    if (!DX11::Device)
    {
        return nullptr;
    }
    D3D11_BUFFER_DESC desc{};
    desc.ByteWidth = aBytes;
    desc.Usage = D3D11_USAGE_DYNAMIC;
    desc.BindFlags = aBindFlags;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    ID3D11Buffer* buffer = nullptr;
    if (DX11::Device->CreateBuffer(&desc, nullptr, &buffer) != S_OK)
    {
        return nullptr;
    }
    return buffer;
}

bool WriteDynamicBuffer(ID3D11Buffer* aBuffer, const void* aData, size_t aBytes)
{
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (!aBuffer || !DX11::Context || FAILED(DX11::Context->Map(aBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)) ||
        !mapped.pData)
    {
        return false;
    }
    std::memcpy(mapped.pData, aData, aBytes);
    DX11::Context->Unmap(aBuffer, 0);
    return true;
}
} // namespace Orv
