// A sound buffer that SDL's WAV loader hands us and we never free: LeakSanitizer must report it at exit, which its
// test expects, however many of SDL's frames lie between the allocation and our call.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
// 16-bit mono PCM at 8 kHz, aSamples samples of silence.
std::vector<uint8_t> WavFile(uint32_t aSamples)
{
    std::vector<uint8_t> file;
    auto put = [&](uint32_t aValue, int aBytes) {
        for (int i = 0; i < aBytes; ++i)
        {
            file.push_back(static_cast<uint8_t>(aValue >> (8 * i)));
        }
    };
    auto tag = [&](const char* aTag) { file.insert(file.end(), aTag, aTag + 4); };
    tag("RIFF");
    put(36 + 2 * aSamples, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(8000, 4);
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(2 * aSamples, 4);
    file.resize(file.size() + 2 * aSamples, 0);
    return file;
}

// Not inlined, so no copy of the pointer outlives the call on main's stack.
[[gnu::noinline]] uint32_t LoadAndForget(const std::vector<uint8_t>& aFile)
{
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(aFile.data(), static_cast<int>(aFile.size())), 1, &spec, &buffer, &length) ==
        nullptr)
    {
        std::printf("SDL does not load the WAV file: %s\n", SDL_GetError());
        return 0;
    }
    return length; // the buffer is never given to SDL_FreeWAV
}
} // namespace

int main()
{
    const uint32_t length = LoadAndForget(WavFile(4000));
    std::printf("Loaded %u bytes and never freed them\n", length);
    return length > 0 ? 0 : 2;
}
