// A race planted through the audio stand-in's device callback: a probe on SDL's audio thread and the main thread
// both write one unguarded counter. Under ThreadSanitizer the first write that meets the other ends the program
// with the report, which its test expects; returning at all means the race went unreported.
#include "FMOD/StudioApi.h"
#include "FMOD/TestSeams.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace
{
long gPlantedRaceCounter = 0;

void PlantedRaceProbe()
{
    ++gPlantedRaceCounter;
}
} // namespace

int main()
{
    FMOD::Test::SetMixCallbackProbe(&PlantedRaceProbe);
    FMOD::Studio::System* system = nullptr;
    if (FMOD::Studio::System::create(&system) != FMOD_OK || system->initialize(64, 0, 0, nullptr) != FMOD_OK)
    {
        std::printf("The Studio system does not start\n");
        return 2;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline)
    {
        ++gPlantedRaceCounter;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("No race was reported after %ld writes, %lld frames mixed\n", gPlantedRaceCounter,
                FMOD::Test::FramesMixed());
    system->release();
    return 1;
}
