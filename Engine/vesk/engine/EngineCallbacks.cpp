// Collecting the start parameters' extra callbacks.
#include "vesk/engine/EngineCallbacks.h"

#include "vesk/settings/EngineCreateParameters.h"

namespace Orv
{
void EngineCallbacks::Append(const EngineCreateParameters& aParameters)
{
    // An unset callback is skipped, so Append never stores an empty std::function, whose call
    // would throw std::bad_function_call.
    if (aParameters.mySecondCallback)
    {
        mySecondCallbacks.push_back(aParameters.mySecondCallback);
    }
    if (aParameters.myThirdCallback)
    {
        myThirdCallbacks.push_back(aParameters.myThirdCallback);
    }
}
} // namespace Orv
