// Particle emitter files (".kvp"), loaded and then run for a few updates and drawn as a behaviour runs and draws
// them, queued and drawn at once, on an offscreen engine.
#include "FuzzEngine.h"
#include "FuzzSupport.h"

#include "vesk/particles/ParticleEmitter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orv::Fuzz::StartEngine(160, 120);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    const std::filesystem::path file = Orv::Fuzz::WriteScratchFile("Emitter.kvp", std::span(aData, aSize));
    Orv::Fuzz::BeginFrame();
    Orv::Fuzz::ReadAllowingDocumentedErrors([&] {
        Orv::ParticleEmitter emitter(file.string());
        emitter.Play();
        for (int step = 0; step < 3; ++step)
        {
            emitter.Update(0.05f);
            emitter.Render(step % 2 == 0, false);
        }
        // The queue points into the emitter: drawn before it goes.
        Orv::Fuzz::DrawQueues([&] { emitter.Render(true, true); });
    });
    Orv::Fuzz::BeginFrame();
    return 0;
}
