// Turns GUID texts (the names of scene object files) into small dense object ids, the same for the whole run.
#pragma once

#include "Rpc/RpcUuid.h"

#include <cstddef>
#include <cstdint>

namespace Orv
{
// The low 32 bits of XXH64 (seed 0) over the 16 GUID bytes.
struct GuidHash
{
    size_t operator()(const UUID& aGuid) const;
};

class GuidRegistry
{
public:
    // 0 for a null text, a text that is not a GUID and the nil GUID; otherwise the GUID's id, given out in
    // order of first appearance (1, 2, ...). Safe to call from several threads.
    static int32_t GetIndex(const char* aGuidText);

    // How many GUIDs are known, the nil GUID included.
    static int32_t GetCount();
};
} // namespace Orv
