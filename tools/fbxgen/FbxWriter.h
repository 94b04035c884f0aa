// Writes a record tree as an FBX file: binary 7.x (32-bit record headers before 7500, 64-bit from it; arrays
// raw, zlib-compressed, or compressed only above a size) or ASCII 7.x. Output is deterministic: the same tree
// always gives the same bytes. Object names are given in the binary form "Name\0\1Class"; the ASCII writer
// turns them into "Class::Name".
#pragma once

#include "FBX/FbxDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace FbxGen
{
enum class ArrayEncoding
{
    Raw,
    Zlib,
    ZlibAbove // compressed when the raw data is larger than myZlibThreshold bytes
};

struct BinaryOptions
{
    uint32_t myVersion = 7400;
    ArrayEncoding myArrays = ArrayEncoding::Raw;
    size_t myZlibThreshold = 128;
};

// Where things went, so tests can damage a file precisely.
struct BinaryLayout
{
    // The offset of each record's header, in writing order, with its name.
    std::vector<std::pair<size_t, std::string>> myRecords;
    // The offset of each array's 12-byte header (count, encoding, stored bytes), in writing order.
    std::vector<size_t> myArrays;
};

std::vector<uint8_t> WriteBinary(const FbxFile::Record& aRoot, const BinaryOptions& aOptions,
                                 BinaryLayout* aLayout = nullptr);
std::string WriteAscii(const FbxFile::Record& aRoot, uint32_t aVersion = 7400);

// Writes bytes to a file through a temporary name and a rename, so a reader never sees half a file.
bool WriteFile(const std::string& aPath, const void* aData, size_t aSize);

// Value makers for building trees by hand.
FbxFile::Value Int32(int32_t aValue);
FbxFile::Value Int64(int64_t aValue);
FbxFile::Value Double(double aValue);
FbxFile::Value Float(float aValue);
FbxFile::Value Bool(bool aValue);
FbxFile::Value Text(const std::string& aValue);
FbxFile::Value Raw(const std::string& aBytes);
FbxFile::Value DoubleArray(const std::vector<double>& aValues);
FbxFile::Value FloatArray(const std::vector<float>& aValues);
FbxFile::Value Int32Array(const std::vector<int>& aValues);
FbxFile::Value Int64Array(const std::vector<int64_t>& aValues);
FbxFile::Record MakeRecord(const std::string& aName, std::vector<FbxFile::Value> aValues = {},
                           std::vector<FbxFile::Record> aChildren = {});
} // namespace FbxGen
