// WAV files, through the decoder a bank's events load their sounds with.
#include "FuzzSupport.h"

#include "FMOD/SoundDecoder.h"

#include <SDL.h>
#include <cstdlib>

namespace
{
// The one known report of SDL's reader, by its allocator: SDL_LoadWAV reserves whatever length a chunk header
// claims, up to 4 GiB, which libFuzzer's allocation limit takes for a finding. The system SDL maps such a block
// without touching it; here SDL's own allocations over 16 MiB fail, and SDL reports the file as unreadable. No
// input the fuzzer makes holds that much data, and reserving and poisoning a few hundred MiB under the sanitizer
// made single inputs take seconds.
constexpr size_t SDL_ALLOCATION_LIMIT = size_t{16} << 20;

void* LimitedMalloc(size_t aSize)
{
    return aSize > SDL_ALLOCATION_LIMIT ? nullptr : std::malloc(aSize);
}
void* LimitedCalloc(size_t aCount, size_t aSize)
{
    return aSize != 0 && aCount > SDL_ALLOCATION_LIMIT / aSize ? nullptr : std::calloc(aCount, aSize);
}
void* LimitedRealloc(void* aBlock, size_t aSize)
{
    return aSize > SDL_ALLOCATION_LIMIT ? nullptr : std::realloc(aBlock, aSize);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SDL_SetMemoryFunctions(&LimitedMalloc, &LimitedCalloc, &LimitedRealloc, &std::free);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    const std::filesystem::path file = Orv::Fuzz::WriteScratchFile("sound.wav", std::span(aData, aSize));
    FMOD::Sound::SampleData data;
    if (FMOD::Sound::DecodeFile(file, data) && (data.channels < 1 || data.channels > 2))
    {
        std::abort();
    }
    return 0;
}
