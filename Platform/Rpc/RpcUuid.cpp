#include "Rpc/RpcUuid.h"

#include <cstring>
#include <initializer_list>

namespace
{
constexpr int UUID_TEXT_LENGTH = 36;

int HexValue(unsigned char aChar)
{
    if (aChar >= '0' && aChar <= '9')
    {
        return aChar - '0';
    }
    if (aChar >= 'a' && aChar <= 'f')
    {
        return aChar - 'a' + 10;
    }
    if (aChar >= 'A' && aChar <= 'F')
    {
        return aChar - 'A' + 10;
    }
    return -1;
}

// Reads aDigits hex digits starting at aText; false when one of them is not a hex digit.
bool ReadHex(const unsigned char* aText, int aDigits, uint64_t& aValue)
{
    aValue = 0;
    for (int i = 0; i < aDigits; ++i)
    {
        const int digit = HexValue(aText[i]);
        if (digit < 0)
        {
            return false;
        }
        aValue = (aValue << 4) | static_cast<uint64_t>(digit);
    }
    return true;
}
} // namespace

RPC_STATUS UuidFromStringA(RPC_CSTR StringUuid, UUID* Uuid)
{
    if (Uuid == nullptr)
    {
        return RPC_S_INVALID_STRING_UUID;
    }
    if (StringUuid == nullptr)
    {
        std::memset(Uuid, 0, sizeof(UUID));
        return RPC_S_OK;
    }
    // strnlen bounds the scan so an overlong text is refused without reading it all.
    if (strnlen(reinterpret_cast<const char*>(StringUuid), UUID_TEXT_LENGTH + 1) != UUID_TEXT_LENGTH)
    {
        return RPC_S_INVALID_STRING_UUID;
    }
    for (const int hyphen : {8, 13, 18, 23})
    {
        if (StringUuid[hyphen] != '-')
        {
            return RPC_S_INVALID_STRING_UUID;
        }
    }

    UUID result{};
    uint64_t value = 0;
    if (!ReadHex(StringUuid, 8, value))
    {
        return RPC_S_INVALID_STRING_UUID;
    }
    result.Data1 = static_cast<uint32_t>(value);
    if (!ReadHex(StringUuid + 9, 4, value))
    {
        return RPC_S_INVALID_STRING_UUID;
    }
    result.Data2 = static_cast<uint16_t>(value);
    if (!ReadHex(StringUuid + 14, 4, value))
    {
        return RPC_S_INVALID_STRING_UUID;
    }
    result.Data3 = static_cast<uint16_t>(value);
    // Data4: two bytes from the fourth group, six from the fifth, each as written.
    static constexpr int DATA4_OFFSETS[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i)
    {
        if (!ReadHex(StringUuid + DATA4_OFFSETS[i], 2, value))
        {
            return RPC_S_INVALID_STRING_UUID;
        }
        result.Data4[i] = static_cast<unsigned char>(value);
    }
    *Uuid = result;
    return RPC_S_OK;
}
