// Buffers: validation as Direct3D does it, GL storage, and the CPU copy behind Map.
#include "D3D11/D3D11Buffer.h"

#include "D3D11/D3D11Tracking.h"

#include <algorithm>
#include <cstring>

namespace D3D11Impl
{
namespace
{
// GL versions a buffer may keep in flight, current one included, and the bytes they may take together; past
// either the oldest is waited for.
constexpr size_t MAX_VERSIONS = 64;
constexpr size_t MAX_VERSION_BYTES = 64u << 20;
constexpr size_t FENCE_GROUP = 32;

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
        buffer->myName = buffer->CreateStorage();
        if (buffer->myName == 0)
        {
            buffer->Release();
            return E_OUTOFMEMORY;
        }
    }
    *aBuffer = buffer;
    return S_OK;
}

D3D11Buffer::D3D11Buffer(CorePtr aCore, const D3D11_BUFFER_DESC& aDesc)
    : ComObject(std::move(aCore)), myDesc(aDesc), myPendingFrom(aDesc.ByteWidth), myShadow(aDesc.ByteWidth, 0)
{
}

D3D11Buffer::~D3D11Buffer()
{
    if (!myCore->CanCallGl())
    {
        return;
    }
    if (myName)
    {
        glDeleteBuffers(1, &myName);
    }
    for (const RetiredVersion& version : myRetiredVersions)
    {
        glDeleteSync(version.myFence);
        glDeleteBuffers(1, &version.myName);
    }
}

GLuint D3D11Buffer::CreateStorage()
{
    GLuint name = 0;
    glCreateBuffers(1, &name);
    glNamedBufferStorage(name, myDesc.ByteWidth, myShadow.data(), GL_DYNAMIC_STORAGE_BIT);
    if (glGetError() == GL_OUT_OF_MEMORY)
    {
        glDeleteBuffers(1, &name);
        return 0;
    }
    return name;
}

bool D3D11Buffer::SwitchVersion()
{
    // Constant buffers stay on one name: the context binds them when they are set, not at each draw.
    if ((myDesc.BindFlags & D3D11_BIND_CONSTANT_BUFFER) != 0)
    {
        return false;
    }
    const size_t versions = myRetiredVersions.size() + 1;
    const bool canGrow = versions < MAX_VERSIONS && (versions + 1) * myDesc.ByteWidth <= MAX_VERSION_BYTES;
    GLuint next = 0;
    if (!myRetiredVersions.empty())
    {
        // A fence covers the versions retired before it too; the oldest one's is the first fence from the front.
        auto covering = std::find_if(myRetiredVersions.begin(), myRetiredVersions.end(),
                                     [](const RetiredVersion& aVersion) { return aVersion.myFence != nullptr; });
        if (covering == myRetiredVersions.end() && !canGrow)
        {
            covering = myRetiredVersions.end() - 1;
            covering->myFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
            myUnfencedVersions = 0;
        }
        // Past the limits the oldest version is waited for; that wait is what every upload would cost otherwise.
        const GLenum state = covering == myRetiredVersions.end()
                                 ? GL_TIMEOUT_EXPIRED
                                 : glClientWaitSync(covering->myFence, canGrow ? 0 : GL_SYNC_FLUSH_COMMANDS_BIT,
                                                    canGrow ? 0 : GL_TIMEOUT_IGNORED);
        if (state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED)
        {
            next = myRetiredVersions.front().myName;
            if (covering == myRetiredVersions.begin())
            {
                glDeleteSync(covering->myFence);
            }
            myRetiredVersions.erase(myRetiredVersions.begin());
        }
    }
    if (next == 0 && canGrow)
    {
        next = CreateStorage();
    }
    if (next == 0)
    {
        return false;
    }
    myRetiredVersions.push_back({myName, nullptr});
    // One fence per group of versions: each fence ends a software GL scene, and short scenes keep its threads
    // waiting on each other.
    if (++myUnfencedVersions == FENCE_GROUP)
    {
        myRetiredVersions.back().myFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        myUnfencedVersions = 0;
    }
    myName = next;
    return true;
}

void D3D11Buffer::Upload(UINT aOffset, UINT aSize)
{
    if (!myName || !aSize || !myCore->CanCallGl())
    {
        return;
    }
    if (myIsReadByDraw && SwitchVersion())
    {
        // The new version holds whatever it held before: all of the CPU copy goes there.
        aOffset = 0;
        aSize = myDesc.ByteWidth;
    }
    myIsReadByDraw = false;
    WriteToGl(aOffset, aSize);
    if (aOffset == 0 && aSize >= myDesc.ByteWidth)
    {
        myPendingFrom = myDesc.ByteWidth;
    }
}

void D3D11Buffer::UploadMapped()
{
    if (myDesc.Usage == D3D11_USAGE_DYNAMIC && myDesc.BindFlags == D3D11_BIND_VERTEX_BUFFER && AreDrawUploadsOn())
    {
        myPendingFrom = 0;
        return;
    }
    Upload(0, myDesc.ByteWidth);
}

GLuint D3D11Buffer::GetNameForDraw(UINT aBytesRead)
{
    const UINT end = std::min(aBytesRead, myDesc.ByteWidth);
    if (myPendingFrom < end && myName && myCore->CanCallGl())
    {
        // A version a draw read may still be read: the bytes go to another one, which holds none of them yet.
        const UINT from = myIsReadByDraw && SwitchVersion() ? 0 : myPendingFrom;
        WriteToGl(from, end - from);
        myPendingFrom = end;
    }
    myIsReadByDraw = true;
    return myName;
}

void D3D11Buffer::WriteToGl(UINT aOffset, UINT aSize)
{
    glNamedBufferSubData(myName, aOffset, aSize, myShadow.data() + aOffset);
    CountUploadedBufferBytes(aSize);
}
} // namespace D3D11Impl
