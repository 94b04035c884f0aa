// Cost of mixing one device buffer (1024 frames) with every channel playing: the audio callback's budget is
// about 21 ms per buffer at 48 kHz, and it runs under the lock the game thread's audio calls take.
#include "FMOD/StudioApi.h"
#include "FMOD/TestSeams.h"
#include "Platform/FMOD/BankFixture.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

// Writes a one-event bank to disk, loads it and starts the requested number of looping instances;
// only the Render calls are timed.
static void BM_MixFullVoices(benchmark::State& aState)
{
    const int voices = static_cast<int>(aState.range(0));
    FMOD::Test::Reset();
    FMOD::Test::UseManualOutput();
    // The process id keeps benchmark processes running side by side from overwriting or deleting
    // each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orv-audio-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    auto write = [&](const char* aName, const std::string& aBytes) {
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before loadBankFile opens it.
        std::ofstream(folder / aName, std::ios::binary) << aBytes;
    };
    write("one.wav", FMOD::TestFixture::WavBytes(FMOD::Test::SAMPLE_RATE, FMOD::TestFixture::HalfScale(48000)));
    write("Master.strings.bank", FMOD::TestFixture::StringsBankJson({"event:/Loop"}));
    write("Master.bank",
          FMOD::TestFixture::BankJson(FMOD::TestFixture::EventJson("Loop", "one.wav", "bus:/SFX", true)));
    FMOD::Studio::System* system = nullptr;
    FMOD::Studio::System::create(&system);
    // The first argument is FMOD's channel limit, 64; the largest run below starts twice that many
    // instances.
    system->initialize(64, 0, 0, nullptr);
    FMOD::Studio::Bank* bank = nullptr;
    system->loadBankFile((folder / "Master.strings.bank").c_str(), 0, &bank);
    system->loadBankFile((folder / "Master.bank").c_str(), 0, &bank);
    FMOD::Studio::EventDescription* description = nullptr;
    system->getEvent("event:/Loop", &description);
    for (int i = 0; i < voices; ++i)
    {
        FMOD::Studio::EventInstance* instance = nullptr;
        description->createInstance(&instance);
        instance->start();
    }
    system->update();
    // Two samples per frame, so 1024 frames need 2048 floats.
    std::vector<float> buffer(2 * 1024);
    for (auto _ : aState)
    {
        FMOD::Test::Render(buffer.data(), 1024);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Items are frames, so the reported rate divided by 48000 tells how many times faster than
    // real time the mix runs at 48 kHz.
    aState.SetItemsProcessed(aState.iterations() * 1024);
    FMOD::Test::Reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MixFullVoices)->Arg(8)->Arg(64)->Arg(128);
