// Test seams of the FBX reader: failure injection for the calls whose failures the importer handles, call counts,
// and a census of live FBX objects, so a test can see that nothing leaks after a throw.
#pragma once

#include <cstddef>
#include <cstdint>

namespace FbxTest
{
enum class Call
{
    ImporterCreate,       // FbxImporter::Create returns null
    Initialize,           // FbxImporter::Initialize fails as for a file that is not FBX
    Import,               // FbxImporter::Import fails as for a corrupted file
    LegacyTriangulate,    // FbxGeometryConverter::Triangulate with the legacy method returns false
    Triangulate,          // FbxGeometryConverter::Triangulate with the other method returns false
    GenerateTangentsData, // FbxMesh::GenerateTangentsData returns false
    ConvertScene,         // FbxSystemUnit::ConvertScene does nothing
    LocalTransform,       // FbxNode::ComputeLocalTransform: counted only, it never fails
    Count
};

// The next call of that kind fails (once).
void FailNext(Call aCall);
// How often each call ran since the last reset (failed calls included).
uint64_t GetCallCount(Call aCall);
void ResetAll();

// FBX objects alive right now (managers not included).
size_t GetLiveObjectCount();

// Internal: counts the call and tells whether it is to fail.
bool CountCallAndCheckFailure(Call aCall);
} // namespace FbxTest
