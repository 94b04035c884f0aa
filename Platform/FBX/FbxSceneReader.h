// Turns a record tree into scene objects: object records into nodes, attributes, meshes, skins, materials,
// textures and animation, then the connections between them, the class templates, global settings and takes.
// Everything a later call reads without checking is checked here (polygon and layer-element indices, cluster
// indices, array lengths, key order, the node hierarchy's depth and cycles); a fault raises FbxFile::FormatError
// and the scene is left empty.
#pragma once

#include "FBX/FbxDocument.h"

#include <cstddef>
#include <cstdint>

class FbxScene;

// The node hierarchy may be at most this deep (the importer walks it recursively).
inline constexpr int FBX_MAX_NODE_DEPTH = 256;

class FbxSceneReader
{
public:
    // Parses a whole file held in memory and reads it into the scene: the reader's entry point for fuzzing,
    // and what FbxImporter::Import does with the file it was given. Throws FbxFile::FormatError (and
    // std::bad_alloc); the caller empties the scene then.
    static void ReadFromMemory(const uint8_t* aData, size_t aSize, FbxScene& aScene);

    FbxSceneReader(const FbxFile::Document& aDocument, FbxScene& aScene) : myDocument(aDocument), myScene(aScene) {}
    void Read();

private:
    const FbxFile::Document& myDocument;
    FbxScene& myScene;
};
