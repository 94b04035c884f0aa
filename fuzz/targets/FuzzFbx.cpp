// FBX files, binary and ASCII: the record parser and scene reader on the bytes, then, for a file they accept,
// the importer's model and animation loads on it as the model factory runs them. The reader's documented
// failure is FbxFile::FormatError, the importer's a false return or its std::runtime_error for broken content;
// anything else is a finding.
#include "FuzzSupport.h"

#include "FBX/FbxObjects.h"
#include "FBX/FbxScene.h"
#include "FBX/FbxSceneReader.h"
#include "Importer.h"

#include <stdexcept>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitImporter();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static FbxManager* manager = FbxManager::Create();
    FbxScene* scene = FbxScene::Create(manager, "");
    bool read = false;
    try
    {
        FbxSceneReader::ReadFromMemory(aData, aSize, *scene);
        read = true;
    }
    catch (const FbxFile::FormatError&)
    {
    }
    scene->Destroy();
    if (!read)
    {
        return 0;
    }

    const std::string path = Orv::Fuzz::WriteScratchFile("model.fbx", std::span(aData, aSize)).string();
    try
    {
        FBXModel model;
        (void)LoadFBXModel(path, model, false, true);
        FBXAnimation animation;
        (void)LoadFBXAnimation(path, animation);
    }
    catch (const std::runtime_error&)
    {
    }
    return 0;
}
