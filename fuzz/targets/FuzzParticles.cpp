// Particle emitter files (".kvp"), loaded and then run for a few updates as a behaviour would run them.
#include "FuzzSupport.h"

#include "vesk/particles/ParticleEmitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    const std::filesystem::path file = Orv::Fuzz::WriteScratchFile("Emitter.kvp", std::span(aData, aSize));
    Orv::Fuzz::ReadAllowingDocumentedErrors([&] {
        Orv::ParticleEmitter emitter(file.string());
        emitter.Play();
        for (int step = 0; step < 3; ++step)
        {
            emitter.Update(0.05f);
        }
    });
    return 0;
}
