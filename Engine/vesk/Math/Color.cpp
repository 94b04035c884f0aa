// sRGB to linear through a small cache of recent conversions; see Color.h.
#include "vesk/Math/Color.h"

#include <bit>
#include <cstdint>

namespace Orv
{
namespace
{
// Direct-mapped by the input's bits; every slot always holds a true pair (a NaN key, converted, to begin with),
// so a hit gives exactly what ChannelToLinear gives.
class LinearChannelCache
{
public:
    LinearChannelCache()
    {
        const float start = std::bit_cast<float>(EMPTY);
        for (Slot& slot : mySlots)
        {
            slot = {EMPTY, Color::ChannelToLinear(start)};
        }
    }

    float Convert(float aValue)
    {
        const uint32_t bits = std::bit_cast<uint32_t>(aValue);
        Slot& slot = mySlots[(bits * 2654435761u) >> (32 - SLOT_BITS)];
        if (slot.myKey != bits)
        {
            slot = {bits, Color::ChannelToLinear(aValue)};
        }
        return slot.myValue;
    }

private:
    static constexpr int SLOT_BITS = 12;
    static constexpr uint32_t EMPTY = 0xffffffffu;
    struct Slot
    {
        uint32_t myKey;
        float myValue;
    };
    Slot mySlots[1 << SLOT_BITS];
};
} // namespace

Color Color::ToLinear() const
{
    thread_local LinearChannelCache cache;
    return {cache.Convert(r), cache.Convert(g), cache.Convert(b), a};
}
} // namespace Orv
