// Loading a scene folder of 10 000 object files, against reading and parsing the same files with the JSON
// library alone: the scene reader's own work (interning, property values, GUID ids, transforms) should stay
// within 1.5 times the bare parse.
#include "vesk/scene/Scene.h"
#include "vesk/settings/Settings.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
// Writes a folder of small JSON object files once, then times two ways of reading it: a full scene
// load, and a plain read and parse of each file. Both benchmarks get the folder through GetScene,
// so whichever runs first pays for generating it, outside its timed loop. Both report items per
// object, which makes their rates directly comparable.
constexpr int OBJECT_COUNT = 10000;

// The generated assets folder, removed at exit.
class GeneratedScene
{
public:
    GeneratedScene()
    {
        myAssets = fs::temp_directory_path() / ("orv-scene-bench-" + std::to_string(::getpid()));
        const fs::path folder = myAssets / "Bench.leveldata";
        fs::create_directories(folder);
        for (int i = 0; i < OBJECT_COUNT; ++i)
        {
            char guid[40];
            // The index appears in both the first and last group, so names are unique: i = 1 gives
            // 00001eef-4f89-11d3-9a0c-000000000001. That is 36 characters plus the terminator,
            // within the 40-byte buffer.
            std::snprintf(guid, sizeof(guid), "%08x-4f89-11d3-9a0c-%012d", i * 7919, i);
            std::ofstream out(folder / guid);
            // Values repeat on different cycles, so strings recur across files: object 53 gets
            // Prop3, T_Prop13_C.dds, Tag3, speed 26.5 and a last transform row of 53, -106, 0, 1.
            out << R"({"name": "Object )" << i << R"(", "path": "Props/Prop)" << (i % 50)
                << R"(", "object-definition": "Prop", "transform": [1,0,0,0, 0,1,0,0, 0,0,1,0, )" << i << R"(, -)"
                << i * 2 << R"(, 0, 1], "properties": [)"
                << R"({"name": "Sprite", "type": "Sprite", "value": {"textures": ["Textures/T_Prop)" << (i % 20)
                << R"(_C.dds", "", "", ""], "pivot": [0.5, 0.5], "size": [100, 100]}},)"
                << R"({"name": "Speed", "type": "Float", "value": )" << i * 0.5 << "},"
                << R"({"name": "Tint", "type": "Color", "value": [1, 0.5, 0.25, 1]},)"
                << R"({"name": "Tag", "type": "StringId", "value": "Tag)" << (i % 10) << R"("}]})";
        }
        Orv::SettingsTest::SetAssetPaths("", myAssets.string(), "");
    }
    ~GeneratedScene()
    {
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(myAssets, error);
    }

    const fs::path& GetAssets() const { return myAssets; }

private:
    fs::path myAssets;
};

const GeneratedScene& GetScene()
{
    // Built on the first call and shared by later ones; its destructor removes the folder at
    // normal process exit.
    static const GeneratedScene scene;
    return scene;
}

void BM_LoadScene(benchmark::State& aState)
{
    GetScene();
    for (auto _ : aState)
    {
        // A fresh scene per iteration keeps objects from piling up; its destruction is part of the
        // measured time.
        Orv::Scene scene;
        Orv::LoadScene("Bench.kvs", scene);
        benchmark::DoNotOptimize(scene.myObjects.size());
    }
    aState.SetItemsProcessed(aState.iterations() * OBJECT_COUNT);
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

void BM_ParseJsonOnly(benchmark::State& aState)
{
    const fs::path folder = GetScene().GetAssets() / "Bench.leveldata";
    for (auto _ : aState)
    {
        size_t count = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        {
            // Opening at the end lets tellg give the file size, so the text is allocated once;
            // seekg must rewind before the read.
            std::ifstream in(entry.path(), std::ios::binary | std::ios::ate);
            std::string text(static_cast<size_t>(in.tellg()), '\0');
            in.seekg(0);
            in.read(text.data(), static_cast<std::streamsize>(text.size()));
            const nlohmann::json object = nlohmann::json::parse(text);
            count += object.size();
        }
        benchmark::DoNotOptimize(count);
    }
    aState.SetItemsProcessed(aState.iterations() * OBJECT_COUNT);
}
BENCHMARK(BM_ParseJsonOnly)->Unit(benchmark::kMillisecond);
} // namespace
