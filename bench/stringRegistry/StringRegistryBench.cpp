// Interning costs: a hit is one hash and one probe with no allocation; a miss adds one set entry and a bump copy.
#include "vesk/stringRegistry/StringRegistry.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> MakeTexts(size_t aCount)
{
    std::vector<std::string> texts;
    texts.reserve(aCount);
    for (size_t i = 0; i < aCount; ++i)
    {
        texts.push_back("Scenes/MainGame.leveldata/Object_" + std::to_string(i));
    }
    return texts;
}

void RegisterHit(benchmark::State& aState)
{
    const std::vector<std::string> texts = MakeTexts(4096);
    for (const std::string& text : texts)
    {
        Orv::StringRegistry::RegisterOrGetString(text);
    }
    size_t index = 0;
    for (auto _ : aState)
    {
        benchmark::DoNotOptimize(Orv::StringRegistry::RegisterOrGetString(texts[index++ & 4095]));
    }
}
BENCHMARK(RegisterHit);

void RegisterMiss(benchmark::State& aState)
{
    Orv::StringRegistry registry;
    size_t counter = 0;
    std::string text = "Scenes/MainGame.leveldata/Object_";
    const size_t prefix = text.size();
    for (auto _ : aState)
    {
        text.resize(prefix);
        text += std::to_string(counter++);
        benchmark::DoNotOptimize(registry.Intern(text));
    }
}
BENCHMARK(RegisterMiss);
} // namespace
