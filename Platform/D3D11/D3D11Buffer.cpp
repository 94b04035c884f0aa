// Buffers: validation as Direct3D does it, GL storage, and the CPU copy behind Map.
#include "D3D11/D3D11Buffer.h"

#include <cstring>

namespace D3D11Impl
{
namespace
{
bool Invalid(const char* aWhy)
{
    ReportMisuse(std::string("CreateBuffer: ") + aWhy);
    return false;
}

bool IsValid(const D3D11_BUFFER_DESC& aDesc, const D3D11_SUBRESOURCE_DATA* aInitialData)
{
    if (aDesc.ByteWidth == 0)
    {
        return Invalid("ByteWidth is 0");
    }
    if ((aDesc.BindFlags & D3D11_BIND_CONSTANT_BUFFER) != 0)
    {
        if (aDesc.BindFlags != D3D11_BIND_CONSTANT_BUFFER)
        {
            return Invalid("a constant buffer cannot have other bind flags");
        }
        if (aDesc.ByteWidth % 16 != 0 || aDesc.ByteWidth > D3D11_REQ_CONSTANT_BUFFER_ELEMENT_COUNT * 16)
        {
            return Invalid("a constant buffer's ByteWidth must be a multiple of 16 up to 65536");
        }
    }
    if (aDesc.Usage == D3D11_USAGE_IMMUTABLE && (!aInitialData || !aInitialData->pSysMem))
    {
        return Invalid("an immutable buffer needs initial data");
    }
    if (aDesc.Usage == D3D11_USAGE_DYNAMIC && (aDesc.CPUAccessFlags & D3D11_CPU_ACCESS_WRITE) == 0)
    {
        return Invalid("a dynamic buffer needs D3D11_CPU_ACCESS_WRITE");
    }
    if (aDesc.Usage != D3D11_USAGE_DYNAMIC && aDesc.Usage != D3D11_USAGE_STAGING && aDesc.CPUAccessFlags != 0)
    {
        return Invalid("CPU access needs dynamic or staging usage");
    }
    if (aDesc.Usage > D3D11_USAGE_STAGING)
    {
        return Invalid("unknown usage");
    }
    if (aInitialData && !aInitialData->pSysMem)
    {
        return Invalid("initial data without pSysMem");
    }
    return true;
}
} // namespace

HRESULT D3D11Buffer::Create(const CorePtr& aCore, const D3D11_BUFFER_DESC* aDesc,
                            const D3D11_SUBRESOURCE_DATA* aInitialData, ID3D11Buffer** aBuffer)
{
    if (aBuffer)
    {
        *aBuffer = nullptr;
    }
    if (!aDesc || !IsValid(*aDesc, aInitialData))
    {
        return E_INVALIDARG;
    }
    if (!aBuffer)
    {
        return S_FALSE;
    }
    auto* buffer = new D3D11Buffer(aCore, *aDesc);
    if (aInitialData)
    {
        std::memcpy(buffer->myShadow.data(), aInitialData->pSysMem, aDesc->ByteWidth);
    }
    if (aCore->BeginGl("CreateBuffer"))
    {
        glCreateBuffers(1, &buffer->myName);
        glNamedBufferStorage(buffer->myName, aDesc->ByteWidth, buffer->myShadow.data(), GL_DYNAMIC_STORAGE_BIT);
        if (glGetError() == GL_OUT_OF_MEMORY)
        {
            buffer->Release();
            return E_OUTOFMEMORY;
        }
    }
    *aBuffer = buffer;
    return S_OK;
}

D3D11Buffer::D3D11Buffer(CorePtr aCore, const D3D11_BUFFER_DESC& aDesc)
    : ComObject(std::move(aCore)), myDesc(aDesc), myShadow(aDesc.ByteWidth, 0)
{
}

D3D11Buffer::~D3D11Buffer()
{
    if (myName && myCore->CanCallGl())
    {
        glDeleteBuffers(1, &myName);
    }
}

void D3D11Buffer::Upload(UINT aOffset, UINT aSize)
{
    if (myName && aSize && myCore->CanCallGl())
    {
        glNamedBufferSubData(myName, aOffset, aSize, myShadow.data() + aOffset);
    }
}
} // namespace D3D11Impl
