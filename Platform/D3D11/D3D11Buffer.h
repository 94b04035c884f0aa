// Platform-internal: ID3D11Buffer over a GL buffer with immutable storage, plus a CPU copy of its contents that
// Map hands out (Unmap uploads it) and the test seams read. A vertex or index buffer that a draw still reads is not
// written in place (software GL would wait for that draw to finish): the upload goes to another GL buffer of the
// same size, so the buffer has a few GL versions, reused once the GPU is past them. A dynamic buffer bound only as
// a vertex buffer, which nothing but draws read, leaves its upload after Unmap to the draws: each uploads what it
// reads of the CPU copy and no more, so a buffer mapped for a few records uploads those, and one no draw reads
// after its map uploads nothing.
#pragma once

#include "D3D11/ComObject.h"
#include "D3D11/D3D11DeviceCore.h"

#include <vector>

namespace D3D11Impl
{
class D3D11Buffer final
    : public ComObject<DeviceChild<ID3D11Buffer>, ID3D11Buffer, ID3D11Resource, ID3D11DeviceChild, IUnknown>
{
public:
    static HRESULT Create(const CorePtr& aCore, const D3D11_BUFFER_DESC* aDesc,
                          const D3D11_SUBRESOURCE_DATA* aInitialData, ID3D11Buffer** aBuffer);

    void GetType(D3D11_RESOURCE_DIMENSION* aDimension) override { *aDimension = D3D11_RESOURCE_DIMENSION_BUFFER; }
    void GetDesc(D3D11_BUFFER_DESC* aDesc) override { *aDesc = myDesc; }

    const D3D11_BUFFER_DESC& GetDescRef() const { return myDesc; }
    GLuint GetName() const { return myName; }
    // The name as bound for a draw that reads bytes [0, aBytesRead) of the buffer, which are uploaded first where
    // the GL buffer does not hold them yet: the next upload may no longer write into this GL buffer.
    GLuint GetNameForDraw(UINT aBytesRead);
    std::vector<uint8_t>& GetShadow() { return myShadow; }
    bool myIsMapped = false;

    // Uploads bytes [aOffset, aOffset + aSize) of the CPU copy (all of it when it moves to another version).
    void Upload(UINT aOffset, UINT aSize);
    // After Unmap: the whole CPU copy may be new. Uploaded at once, or by the draws that read it (see above).
    void UploadMapped();

private:
    struct RetiredVersion
    {
        GLuint myName = 0;
        // Signalled once the draws issued before the version was retired are done; null on the versions the next
        // fence covers.
        GLsync myFence = nullptr;
    };

    D3D11Buffer(CorePtr aCore, const D3D11_BUFFER_DESC& aDesc);
    ~D3D11Buffer() override;

    GLuint CreateStorage();
    // Makes myName a GL buffer no pending draw reads; false when none can be had.
    bool SwitchVersion();
    // Writes bytes [aOffset, aOffset + aSize) of the CPU copy into the current GL buffer.
    void WriteToGl(UINT aOffset, UINT aSize);

    D3D11_BUFFER_DESC myDesc;
    GLuint myName = 0;
    bool myIsReadByDraw = false;
    // Bytes [myPendingFrom, ByteWidth) of the CPU copy are not in the GL buffer yet; ByteWidth when all are.
    UINT myPendingFrom = 0;
    // Oldest first.
    std::vector<RetiredVersion> myRetiredVersions;
    size_t myUnfencedVersions = 0;
    std::vector<uint8_t> myShadow;
};
} // namespace D3D11Impl
