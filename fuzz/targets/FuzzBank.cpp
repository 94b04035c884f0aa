// Audio banks (".bank", JSON): the parser the bank loader calls, which answers with a result and never throws.
#include "FMOD/BankFile.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    FMOD::Bank::BankRecord bank;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(aData), aSize);
    if (!FMOD::Bank::ParseBank(text, bank, error))
    {
        return error.empty() ? (std::abort(), 0) : 0;
    }
    // What the mixer multiplies and the loader turns into frame counts must be finite and in range.
    for (const FMOD::Bank::BusRecord& bus : bank.buses)
    {
        if (!(bus.volume >= 0.0f && bus.volume <= 1000.0f))
        {
            std::abort();
        }
    }
    for (const FMOD::Bank::EventRecord& event : bank.events)
    {
        if (!(event.volume >= 0.0f && event.volume <= 1000.0f) || !(event.fadeOut >= 0.0f && event.fadeOut <= 3600.0f))
        {
            std::abort();
        }
    }
    return 0;
}
