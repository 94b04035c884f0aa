// Ogg Vorbis files, through the decoder a bank's events load their sounds with.
#include "FuzzSupport.h"

#include "FMOD/SoundDecoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    const std::filesystem::path file = Orv::Fuzz::WriteScratchFile("sound.ogg", std::span(aData, aSize));
    FMOD::Sound::SampleData data;
    if (FMOD::Sound::DecodeFile(file, data) && (data.channels < 1 || data.channels > 2))
    {
        std::abort();
    }
    return 0;
}
