// One frame of a busy emitter: the simulation step and the instance writes of its render, for a pool of 1024
// looping particles with random spawn values, noise drift and tint; no engine, so nothing is drawn.
#include "vesk/particles/CrtRand.h"
#include "vesk/particles/ParticleEmitter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace
{
const char* const EMITTER = R"({"loop": true, "count": 1024, "particle-interval": 0.0, "burst": false,
    "Lifetime": {"is-random": true, "min": 0.5, "max": 2.0},
    "Spawn Area": {"x": {"min": 100.0}, "y": {"min": 20.0}},
    "Start speed": {"x": {"is-random": true, "min": -2.0, "max": 2.0}, "y": {"min": 3.0}},
    "Start Scale": {"is-proportional": true, "x": {"is-random": true, "min": 0.5, "max": 1.5}},
    "Position Noise": {"x": {"min": 20.0}, "y": {"min": 20.0}},
    "Scale": {"function": 1, "start": 1.0, "end": 0.0}, "Speed easing": {"function": 2, "start": 1.0, "end": 0.2},
    "Gravity": {"min": 1.0}, "Color": {"r": 1, "g": 1, "b": 1, "a": 1},
    "Alpha Over Time": {"function": 3, "start": 0.0, "end": 1.0}, "Tint Strength": {"is-random": true, "max": 1}})";

void BM_EmitterFrame(benchmark::State& aState)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "orv_particles_bench.kvp";
    std::ofstream(path) << EMITTER;
    Crt::SRand(1);
    Orv::ParticleEmitter emitter(path.string());
    std::filesystem::remove(path);
    emitter.Play();
    for (int i = 0; i < 60; ++i)
    {
        emitter.Update(1.0f / 60.0f);
    }
    for (auto _ : aState)
    {
        emitter.Update(1.0f / 60.0f);
        emitter.Render(true, false);
        benchmark::DoNotOptimize(emitter.myInstances.data());
    }
    aState.SetItemsProcessed(aState.iterations() * static_cast<int64_t>(emitter.myParticles.size()));
}
BENCHMARK(BM_EmitterFrame);
} // namespace
