// The COM base of every Direct3D and DXGI object: reference counting and interface queries by IID.
// Our IIDs are our own; code names them as __uuidof(ID3D11Texture2D), IID_ID3D11Texture2D or IID_PPV_ARGS(&p).
#pragma once

#include "Win32/WinTypes.h"

#include <type_traits>

using IID = GUID;
using REFIID = const IID&;
using REFGUID = const GUID&;

inline bool operator==(const GUID& aLeft, const GUID& aRight)
{
    if (aLeft.Data1 != aRight.Data1 || aLeft.Data2 != aRight.Data2 || aLeft.Data3 != aRight.Data3)
    {
        return false;
    }
    for (int i = 0; i < 8; ++i)
    {
        if (aLeft.Data4[i] != aRight.Data4[i])
        {
            return false;
        }
    }
    return true;
}

// Interface identity: each interface specialises this with ORV_DECLARE_IID.
template <class T> struct InterfaceId;

#define ORV_DECLARE_IID(aInterface, aNumber)                                                                           \
    class aInterface;                                                                                                  \
    template <> struct InterfaceId<aInterface>                                                                         \
    {                                                                                                                  \
        static constexpr GUID VALUE = {0x0c5e0000u + (aNumber),                                                        \
                                       0x7a11,                                                                         \
                                       0x4d3d,                                                                         \
                                       {0x9b, 0x1e, 0x00, 0x00, 0x0d, 0x3d, 0x11, static_cast<uint8_t>(aNumber)}};     \
    };                                                                                                                 \
    inline constexpr GUID IID_##aInterface = InterfaceId<aInterface>::VALUE;

// The MSVC keyword, as a macro over the table above.
#define __uuidof(aType) (InterfaceId<std::remove_cv_t<std::remove_reference_t<aType>>>::VALUE)
#define IID_PPV_ARGS(aPointerToPointer)                                                                                \
    InterfaceId<std::remove_pointer_t<std::remove_reference_t<decltype(*(aPointerToPointer))>>>::VALUE,                \
        reinterpret_cast<void**>(aPointerToPointer)

ORV_DECLARE_IID(IUnknown, 0)

class IUnknown
{
public:
    // E_NOINTERFACE (and a null result) when the object does not implement the interface; AddRefs on success.
    virtual HRESULT QueryInterface(REFIID aId, void** aObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};
