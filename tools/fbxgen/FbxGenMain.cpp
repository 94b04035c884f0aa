// fbxgen: writes an FBX file from a small JSON scene, for trying models by hand. Tests build their scenes in
// code through the same library.
//     orv_fbxgen <scene.json> <out.fbx> [--ascii] [--version 7400|7500] [--zlib]
#include "fbxgen/FbxJsonScene.h"
#include "fbxgen/FbxWriter.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

// Turns a JSON scene into an FBX file in one pass. Options are read first, then the input goes
// through the JSON parser, SceneFromJson, BuildRecords and one of the two writers. WriteFile runs
// last, on finished bytes, so a failure while parsing or building never reaches the output path.
// The exit code is 2 for missing arguments or an unknown option, 1 when reading, building or
// writing fails, and 0 on success.
int main(int aCount, char** aArguments)
{
    if (aCount < 3)
    {
        std::printf("usage: orv_fbxgen <scene.json> <out.fbx> [--ascii] [--version 7400|7500] [--zlib]\n");
        return 2;
    }
    bool ascii = false;
    FbxGen::BinaryOptions options;
    for (int i = 3; i < aCount; ++i)
    {
        if (std::strcmp(aArguments[i], "--ascii") == 0)
        {
            ascii = true;
        }
        else if (std::strcmp(aArguments[i], "--zlib") == 0)
        {
            options.myArrays = FbxGen::ArrayEncoding::Zlib;
        }
        else if (std::strcmp(aArguments[i], "--version") == 0 && i + 1 < aCount)
        {
            options.myVersion = static_cast<uint32_t>(std::stoul(aArguments[++i]));
        }
        else
        {
            // A --version in last place also ends here, because that option is matched only when a
            // value follows it.
            std::printf("unknown option %s\n", aArguments[i]);
            return 2;
        }
    }
    try
    {
        std::ifstream input(aArguments[1]);
        if (!input)
        {
            std::printf("cannot open %s\n", aArguments[1]);
            return 1;
        }
        const FbxGen::Scene scene = FbxGen::SceneFromJson(nlohmann::json::parse(input));
        // Text output is built as 7400 whatever --version says, since the options otherwise reach
        // only WriteBinary.
        const FbxFile::Record records = FbxGen::BuildRecords(scene, ascii ? 7400 : options.myVersion);
        bool written = false;
        if (ascii)
        {
            const std::string text = FbxGen::WriteAscii(records);
            written = FbxGen::WriteFile(aArguments[2], text.data(), text.size());
        }
        else
        {
            const std::vector<uint8_t> bytes = FbxGen::WriteBinary(records, options);
            written = FbxGen::WriteFile(aArguments[2], bytes.data(), bytes.size());
        }
        if (!written)
        {
            std::printf("cannot write %s\n", aArguments[2]);
            return 1;
        }
    }
    catch (const std::exception& exception)
    {
        std::printf("fbxgen: %s\n", exception.what());
        return 1;
    }
    return 0;
}
