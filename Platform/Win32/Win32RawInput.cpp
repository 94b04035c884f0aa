// Raw input: device registrations and the records behind WM_INPUT handles, which live until the message is
// dispatched.
#include "Win32/Win32WindowState.h"

#include <cstring>

using namespace Win32Internal;

namespace Win32Internal
{
HRAWINPUT StoreRawRecord(const RAWINPUT& aRecord)
{
    State& state = GetState();
    // The counter sits above a fixed low digit of 8: counter 1 gives handle 0x18, counter 2 gives
    // 0x28. No handle is therefore null, and none equals a window handle, whose low four bits are
    // zero.
    const uintptr_t id = (state.nextRawId++ << 4) | 0x8;
    state.rawRecords[id] = aRecord;
    return reinterpret_cast<HRAWINPUT>(id);
}

// DispatchMessageW calls this after the procedure has run, and DestroyWindow for WM_INPUT messages
// still queued. An unknown handle erases nothing.
void FreeRawRecord(HRAWINPUT aHandle)
{
    GetState().rawRecords.erase(reinterpret_cast<uintptr_t>(aHandle));
}

// Writes *aTarget only when it returns true. The target may be null, and TranslateMotion then
// posts to the window the motion came from.
bool IsRawMouseRegistered(HWND* aTarget)
{
    for (const RAWINPUTDEVICE& device : GetState().rawRegistrations)
    {
        if (device.usUsagePage == 1 && device.usUsage == 2)
        {
            *aTarget = device.hwndTarget;
            return true;
        }
    }
    return false;
}
} // namespace Win32Internal

BOOL RegisterRawInputDevices(PCRAWINPUTDEVICE aDevices, UINT aCount, UINT aSize)
{
    if (aDevices == nullptr || aCount == 0 || aSize != sizeof(RAWINPUTDEVICE) ||
        TakeFailure(Win32Test::Failure::RegisterRawInputDevices))
    {
        return FALSE;
    }
    auto& registrations = GetState().rawRegistrations;
    for (UINT i = 0; i < aCount; ++i)
    {
        const RAWINPUTDEVICE& device = aDevices[i];
        // A later registration of the same usage replaces the earlier one; RIDEV_REMOVE drops it.
        std::erase_if(registrations, [&](const RAWINPUTDEVICE& aOld) {
            return aOld.usUsagePage == device.usUsagePage && aOld.usUsage == device.usUsage;
        });
        if (!(device.dwFlags & RIDEV_REMOVE))
        {
            registrations.push_back(device);
        }
    }
    return TRUE;
}

UINT GetRawInputData(HRAWINPUT aRawInput, UINT aCommand, LPVOID aData, UINT* aSize, UINT aHeaderSize)
{
    constexpr UINT FAILED_RESULT = static_cast<UINT>(-1);
    if (aSize == nullptr || aHeaderSize != sizeof(RAWINPUTHEADER) || TakeFailure(Win32Test::Failure::GetRawInputData))
    {
        return FAILED_RESULT;
    }
    const auto& records = GetState().rawRecords;
    auto it = records.find(reinterpret_cast<uintptr_t>(aRawInput));
    if (it == records.end() || (aCommand != RID_INPUT && aCommand != RID_HEADER))
    {
        return FAILED_RESULT;
    }
    const RAWINPUT& record = it->second;
    // RID_HEADER copies only the first 24 bytes of the record, which works because the header is
    // its first member.
    const UINT size = aCommand == RID_HEADER ? sizeof(RAWINPUTHEADER) : record.header.dwSize;
    if (aData == nullptr)
    {
        *aSize = size;
        return 0;
    }
    if (*aSize < size)
    {
        *aSize = size;
        // The needed size goes back through *aSize, so the caller can enlarge its buffer and call
        // again; the record stays stored until the message is dispatched.
        return FAILED_RESULT;
    }
    std::memcpy(aData, &record, size);
    return size;
}
