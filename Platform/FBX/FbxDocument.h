// The record tree of an FBX file and its two readers: binary FBX 7.x (32- and 64-bit record headers, raw and
// zlib-compressed arrays) and ASCII FBX 7.x. Both readers produce the same tree, so everything above them sees
// one shape of data. Every size, offset and count is checked before it is used; a file that breaks any rule
// raises FbxFile::FormatError and yields no tree at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace FbxFile
{
class FormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Records nest at most this deep (the top level is depth 1).
inline constexpr int MAX_RECORD_DEPTH = 64;
// Decoded array data of one file may not exceed this many bytes.
inline constexpr uint64_t MAX_DECODED_BYTES = uint64_t{512} << 20;

enum class Encoding
{
    Binary,
    Ascii
};

// One property of a record. Binary files keep their type codes ('Y' 'C' 'I' 'F' 'D' 'L' 'S' 'R' and the arrays
// 'f' 'd' 'l' 'i' 'b'); ASCII integers read as 'L', other numbers as 'D', quoted text as 'S', the bare words
// T/Y/F/N as 'C', and "*N { a: ... }" arrays as 'l' when every entry is an integer, else 'd'. The getters
// convert between the numeric kinds, so callers need not care which reader made the value.
struct Value
{
    char myType = 0;
    int64_t myInteger = 0;
    double myNumber = 0.0;
    std::string myText;
    std::vector<int64_t> myIntegers;
    std::vector<double> myNumbers;

    bool IsArray() const;
    bool IsText() const { return myType == 'S' || myType == 'R'; }
    bool IsNumber() const;

    // Scalars: numbers convert, text gives 0.
    int64_t AsInteger() const;
    double AsDouble() const;
    // Text, or "" for anything else.
    const std::string& AsText() const;

    size_t GetArraySize() const;
    // Entry i of an array (0 past the end).
    double GetDouble(size_t aIndex) const;
    int64_t GetInteger(size_t aIndex) const;
};

struct Record
{
    std::string myName;
    std::vector<Value> myValues;
    std::vector<Record> myChildren;

    // The first child of that name, or null.
    const Record* FindChild(std::string_view aName) const;
    // Value i, or null past the end.
    const Value* GetValue(size_t aIndex) const { return aIndex < myValues.size() ? &myValues[aIndex] : nullptr; }
};

struct Document
{
    Encoding myEncoding = Encoding::Binary;
    uint32_t myVersion = 0;
    // The top-level records are the children of this unnamed record.
    Record myRoot;
};

// What the first bytes say: whether this is an FBX file, its encoding and version (0 when an ASCII file names
// none). Reads nothing past the header (the first 64 KiB for ASCII files).
struct Header
{
    bool myIsFbx = false;
    Encoding myEncoding = Encoding::Binary;
    uint32_t myVersion = 0;
};
Header ProbeHeader(const uint8_t* aData, size_t aSize);

// Parses a whole file held in memory. Throws FormatError naming the first fault found. Safe on any input: this
// is the entry point for fuzzing the readers.
Document Parse(const uint8_t* aData, size_t aSize);

// The binary file's fixed start: "Kaydara FBX Binary  ", NUL, 0x1A, 0x00, then the version as 32 bits.
inline constexpr std::string_view BINARY_MAGIC{"Kaydara FBX Binary  \0\x1a\0", 23};
inline constexpr size_t BINARY_HEADER_SIZE = 27;
// From this version on record headers hold 64-bit offsets.
inline constexpr uint32_t FIRST_64BIT_VERSION = 7500;

// Internal to the readers.
Document ParseBinary(const uint8_t* aData, size_t aSize);
Document ParseAscii(const uint8_t* aData, size_t aSize);
} // namespace FbxFile
