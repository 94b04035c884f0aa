// Platform-internal: ID3D11InputLayout as a GL vertex array object: element k is attribute k, input slot s is
// vertex-buffer binding s; the context attaches the bound buffers at each draw.
#pragma once

#include "D3D11/ComObject.h"
#include "D3D11/D3D11DeviceCore.h"

#include <vector>

namespace D3D11Impl
{
class D3D11InputLayout final
    : public ComObject<DeviceChild<ID3D11InputLayout>, ID3D11InputLayout, ID3D11DeviceChild, IUnknown>
{
public:
    static HRESULT Create(const CorePtr& aCore, const D3D11_INPUT_ELEMENT_DESC* aElements, UINT aCount,
                          const void* aBytecode, SIZE_T aLength, ID3D11InputLayout** aLayout);

    // An input slot the elements read: its GL divisor (0: one record per vertex) and the bytes from the start of
    // a record to the end of its last element.
    struct Slot
    {
        UINT mySlot = 0;
        UINT myDivisor = 0;
        UINT myExtent = 0;
    };

    GLuint GetVertexArray() const { return myVertexArray; }
    const std::vector<Slot>& GetSlots() const { return mySlots; }

private:
    explicit D3D11InputLayout(CorePtr aCore) : ComObject(std::move(aCore)) {}
    ~D3D11InputLayout() override;

    GLuint myVertexArray = 0;
    std::vector<Slot> mySlots;
};
} // namespace D3D11Impl
