// Two lists of callables the engine collects from its start parameters at construction. Nothing in the engine
// or the game sets or calls them; they are kept for programs built on the engine.
#pragma once

#include <functional>
#include <vector>

namespace Orv
{
struct EngineCreateParameters;

class EngineCallbacks
{
public:
    // Appends the parameters' second and third callback, each to its own list, when set.
    void Append(const EngineCreateParameters& aParameters);

    std::vector<std::function<void()>> mySecondCallbacks;
    std::vector<std::function<void()>> myThirdCallbacks;
};
} // namespace Orv
