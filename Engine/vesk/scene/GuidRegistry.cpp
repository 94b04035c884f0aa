/*
 * Parses a GUID text into its bytes and looks them up in one process-wide table guarded by a
 * mutex. A GUID seen for the first time gets the vector's current length as its id and is then
 * appended, so ids have no gaps and the length is the count.
 */
#include "vesk/scene/GuidRegistry.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>
#include <xxhash.h>

namespace Orv
{
namespace
{
struct GuidEqual
{
    bool operator()(const UUID& aLeft, const UUID& aRight) const
    {
        return std::memcmp(&aLeft, &aRight, sizeof(UUID)) == 0;
    }
};

struct GuidRegistryState
{
    GuidRegistryState()
    {
        const UUID nil{};
        // Nil takes index 0, the value GetIndex also returns for unusable text, so the first other
        // GUID gets 1.
        myGuids.push_back(nil);
        myIds.emplace(nil, 0);
    }

    std::mutex myMutex;
    std::vector<UUID> myGuids;
    std::unordered_map<UUID, int32_t, GuidHash, GuidEqual> myIds;
};

// Built on first use, so the nil entry exists before any lookup whatever the static initialisation order.
GuidRegistryState& GetState()
{
    static GuidRegistryState state;
    return state;
}
} // namespace

size_t GuidHash::operator()(const UUID& aGuid) const
{
    // Different GUIDs may share these 32 bits; GuidEqual then tells them apart.
    return static_cast<size_t>(static_cast<uint32_t>(XXH64(&aGuid, sizeof(UUID), 0)));
}

int32_t GuidRegistry::GetIndex(const char* aGuidText)
{
    if (aGuidText == nullptr)
    {
        return 0;
    }
    UUID guid{};
    if (UuidFromStringA(reinterpret_cast<RPC_CSTR>(const_cast<char*>(aGuidText)), &guid) != RPC_S_OK)
    {
        return 0;
    }
    GuidRegistryState& state = GetState();
    const std::lock_guard lock(state.myMutex);
    const auto [it, inserted] = state.myIds.try_emplace(guid, static_cast<int32_t>(state.myGuids.size()));
    if (inserted)
    {
        state.myGuids.push_back(guid);
    }
    return it->second;
}

int32_t GuidRegistry::GetCount()
{
    GuidRegistryState& state = GetState();
    const std::lock_guard lock(state.myMutex);
    return static_cast<int32_t>(state.myGuids.size());
}
} // namespace Orv
