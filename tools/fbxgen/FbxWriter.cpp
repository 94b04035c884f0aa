// Binary and ASCII FBX output; see FbxWriter.h.
#include "fbxgen/FbxWriter.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace FbxGen
{
namespace
{
using FbxFile::Record;
using FbxFile::Value;

// Builds the whole file in memory, because record headers hold sizes and offsets known only after
// their contents are written. Each header goes out with zeros and is patched once its record is
// complete.
class BinaryWriter
{
public:
    BinaryWriter(const BinaryOptions& aOptions, BinaryLayout* aLayout)
        : myOptions(aOptions), myLayout(aLayout), myIs64(aOptions.myVersion >= FbxFile::FIRST_64BIT_VERSION)
    {
    }

    // Writes only the children of aRoot; its own name and values do not reach the output.
    std::vector<uint8_t> Write(const Record& aRoot)
    {
        // Starting with assign also discards bytes of an earlier call. The magic must sit at index
        // 0, since end offsets are taken from positions in myBytes and so count from the start of
        // the file.
        myBytes.assign(FbxFile::BINARY_MAGIC.begin(), FbxFile::BINARY_MAGIC.end());
        PutUnsigned(myOptions.myVersion, 4);
        for (const Record& record : aRoot.myChildren)
        {
            WriteRecord(record);
        }
        PutNullRecord();
        // A footer of fixed bytes: readers stop at the null record above.
        static const uint8_t FOOTER_ID[16] = {0xfa, 0xbc, 0xab, 0x09, 0xd0, 0xc8, 0xd4, 0x66,
                                              0xb1, 0x76, 0xfb, 0x83, 0x1c, 0xf7, 0x26, 0x7e};
        myBytes.insert(myBytes.end(), std::begin(FOOTER_ID), std::end(FOOTER_ID));
        myBytes.insert(myBytes.end(), 4, 0);
        PutUnsigned(myOptions.myVersion, 4);
        myBytes.insert(myBytes.end(), 120, 0);
        // myBytes is a member, so a plain return would copy the whole file; the move hands the
        // buffer over instead.
        return std::move(myBytes);
    }

private:
    // Appends the low aBytes bytes of aValue, least significant first, whatever the byte order of
    // the host: 7400 (0x1CE8) in 4 bytes gives e8 1c 00 00.
    void PutUnsigned(uint64_t aValue, size_t aBytes)
    {
        for (size_t i = 0; i < aBytes; ++i)
        {
            myBytes.push_back(static_cast<uint8_t>(aValue >> (8 * i)));
        }
    }

    // Overwrites bytes already in the buffer in the same order as PutUnsigned. The field must have
    // been reserved with the same width, or neighbouring bytes would be damaged.
    void PatchUnsigned(size_t aAt, uint64_t aValue, size_t aBytes)
    {
        for (size_t i = 0; i < aBytes; ++i)
        {
            myBytes[aAt + i] = static_cast<uint8_t>(aValue >> (8 * i));
        }
    }

    // Width of the three header fields: end offset, value count and property bytes. Reserving,
    // patching and the null record all take it from here so that they agree.
    size_t FieldSize() const { return myIs64 ? 8 : 4; }

    // A record header of zeros: three fields and a zero name length, so 13 bytes with 4-byte
    // fields and 25 with 8-byte fields.
    void PutNullRecord() { myBytes.insert(myBytes.end(), 3 * FieldSize() + 1, 0); }

    // Writes header, name, values and then children, calling itself for each child. With 4-byte
    // fields, a record "A" at offset 27 holding one 'I' value takes 12 + 1 + 1 + 5 bytes, so its
    // property size is patched to 5 and its end offset to 46.
    void WriteRecord(const Record& aRecord)
    {
        const size_t start = myBytes.size();
        // Noted before the children are written, so the layout lists a parent ahead of its
        // descendants, in file order.
        if (myLayout != nullptr)
        {
            myLayout->myRecords.emplace_back(start, aRecord.myName);
        }
        PutUnsigned(0, FieldSize()); // end offset, patched below
        PutUnsigned(aRecord.myValues.size(), FieldSize());
        PutUnsigned(0, FieldSize()); // property bytes, patched below
        // The length is stored in a single byte; a longer name would be cut to its low 8 bits and
        // the reader would lose its place.
        if (aRecord.myName.size() > 255)
        {
            throw std::length_error("record names hold at most 255 bytes");
        }
        myBytes.push_back(static_cast<uint8_t>(aRecord.myName.size()));
        myBytes.insert(myBytes.end(), aRecord.myName.begin(), aRecord.myName.end());
        const size_t propertiesStart = myBytes.size();
        for (const Value& value : aRecord.myValues)
        {
            WriteValue(value);
        }
        // Must come before the children are written: the size covers the values alone, including
        // their type bytes. The field is the third in the header, hence two field widths past
        // start.
        PatchUnsigned(start + 2 * FieldSize(), myBytes.size() - propertiesStart, FieldSize());
        // The closing null record is written only after children, so a leaf ends directly after
        // its values.
        if (!aRecord.myChildren.empty())
        {
            for (const Record& child : aRecord.myChildren)
            {
                WriteRecord(child);
            }
            PutNullRecord();
        }
        // The end offset is absolute and takes in the children and their null record, which lets a
        // reader skip the whole subtree.
        PatchUnsigned(start, myBytes.size(), FieldSize());
    }

    void PutBytes(const void* aData, size_t aSize)
    {
        const auto* bytes = static_cast<const uint8_t*>(aData);
        myBytes.insert(myBytes.end(), bytes, bytes + aSize);
    }

    // Writes the type letter followed by the payload. Types not listed as scalars or text are
    // passed to WriteArray, which rejects an element of a type it does not know.
    void WriteValue(const Value& aValue)
    {
        myBytes.push_back(static_cast<uint8_t>(aValue.myType));
        switch (aValue.myType)
        {
        case 'Y':
            // The cast keeps the two's complement bits, so -1 becomes ff ff.
            PutUnsigned(static_cast<uint16_t>(aValue.myInteger), 2);
            break;
        case 'C':
            myBytes.push_back(aValue.myInteger != 0 ? 1 : 0);
            break;
        case 'I':
            PutUnsigned(static_cast<uint32_t>(aValue.myInteger), 4);
            break;
        case 'L':
            PutUnsigned(static_cast<uint64_t>(aValue.myInteger), 8);
            break;
        case 'F': {
            // myNumber is a double, so it is narrowed first; the bits are then copied into an
            // integer for PutUnsigned to order.
            const float number = static_cast<float>(aValue.myNumber);
            uint32_t bits;
            std::memcpy(&bits, &number, 4);
            PutUnsigned(bits, 4);
            break;
        }
        case 'D': {
            uint64_t bits;
            std::memcpy(&bits, &aValue.myNumber, 8);
            PutUnsigned(bits, 8);
            break;
        }
        case 'S':
        case 'R':
            // The length counts bytes and no terminator follows, so text with embedded zero bytes,
            // such as the separator in object names, is kept whole.
            PutUnsigned(aValue.myText.size(), 4);
            PutBytes(aValue.myText.data(), aValue.myText.size());
            break;
        default:
            WriteArray(aValue);
            break;
        }
    }

    // Packs the elements into raw first, since the encoding depends on their total size. The
    // payload is element count, encoding flag (1 for zlib), stored byte count and then the data.
    void WriteArray(const Value& aValue)
    {
        std::vector<uint8_t> raw;
        const size_t count = aValue.GetArraySize();
        for (size_t i = 0; i < count; ++i)
        {
            switch (aValue.myType)
            {
            case 'f': {
                const float number = static_cast<float>(aValue.GetDouble(i));
                AppendBytes(raw, &number, 4);
                break;
            }
            case 'd': {
                const double number = aValue.GetDouble(i);
                AppendBytes(raw, &number, 8);
                break;
            }
            case 'l': {
                const int64_t number = aValue.GetInteger(i);
                AppendBytes(raw, &number, 8);
                break;
            }
            case 'i': {
                const int32_t number = static_cast<int32_t>(aValue.GetInteger(i));
                AppendBytes(raw, &number, 4);
                break;
            }
            case 'b':
                raw.push_back(aValue.GetInteger(i) != 0 ? 1 : 0);
                break;
            default:
                throw std::invalid_argument("unknown value type");
            }
        }
        // The threshold is compared with the unpacked size in bytes, not the element count, and
        // must be exceeded: three 'i' elements make 12 bytes and stay plain at a threshold of 12.
        const bool compress = myOptions.myArrays == ArrayEncoding::Zlib ||
                              (myOptions.myArrays == ArrayEncoding::ZlibAbove && raw.size() > myOptions.myZlibThreshold);
        if (myLayout != nullptr)
        {
            // The offset recorded is that of the element count, one byte past the type letter.
            myLayout->myArrays.push_back(myBytes.size());
        }
        PutUnsigned(count, 4);
        PutUnsigned(compress ? 1 : 0, 4);
        if (!compress)
        {
            PutUnsigned(raw.size(), 4);
            PutBytes(raw.data(), raw.size());
            return;
        }
        // compressBound gives the worst case, so the buffer is large enough for any input.
        // compress2 then replaces packedSize with the real length, and only that many bytes are
        // written.
        uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
        std::vector<uint8_t> packed(packedSize);
        if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) !=
            Z_OK)
        {
            throw std::runtime_error("zlib could not compress an array");
        }
        PutUnsigned(packedSize, 4);
        PutBytes(packed.data(), packedSize);
    }

    static void AppendBytes(std::vector<uint8_t>& aOut, const void* aData, size_t aSize)
    {
        const auto* bytes = static_cast<const uint8_t*>(aData);
        aOut.insert(aOut.end(), bytes, bytes + aSize);
    }

    // Held by reference, so the options must outlive the writer.
    const BinaryOptions& myOptions;
    // May be null, in which case no offsets are recorded.
    BinaryLayout* myLayout;
    bool myIs64;
    std::vector<uint8_t> myBytes;
};

// Turns a binary-style object name into its ASCII order: "Cube", the bytes 0 and 1, then "Model"
// becomes "Model::Cube" in quotes. Text without the separator keeps its order.
std::string Quote(const std::string& aText)
{
    std::string text = aText;
    // The explicit length 2 is needed because the separator begins with a zero byte, which would
    // otherwise end the literal at once.
    const size_t split = text.find(std::string_view("\0\1", 2));
    if (split != std::string::npos)
    {
        text = text.substr(split + 2) + "::" + text.substr(0, split);
    }
    std::string quoted = "\"";
    for (const char c : text)
    {
        // A bare quote would end the string early for a reader.
        if (c == '"')
        {
            quoted += "&quot;";
        }
        else
        {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Nine significant digits are enough to restore any float and seventeen any double. As a double, 1
// becomes "1.0" and 0.1 becomes "0.10000000000000001".
std::string Number(double aValue, bool aSingle)
{
    char buffer[40];
    std::snprintf(buffer, sizeof(buffer), aSingle ? "%.9g" : "%.17g", aValue);
    std::string text = buffer;
    // A double that looks like an integer stays a double when read back.
    if (text.find_first_of(".eEn") == std::string::npos)
    {
        text += ".0";
    }
    return text;
}

std::string ScalarText(const Value& aValue)
{
    switch (aValue.myType)
    {
    case 'C':
        return aValue.myInteger != 0 ? "T" : "F";
    case 'Y':
    case 'I':
    case 'L':
        return std::to_string(aValue.myInteger);
    case 'F':
        return Number(aValue.myNumber, true);
    case 'D':
        return Number(aValue.myNumber, false);
    case 'R':
        return "\"\""; // raw bytes have no ASCII form here
    default:
        return Quote(aValue.myText);
    }
}

// Appends one record to aOut, indented by aDepth tabs, and recurses one level deeper for children.
// An array as the sole value takes its own form, "*count { a: ... }", and returns early.
void WriteAsciiRecord(const Record& aRecord, int aDepth, std::string& aOut)
{
    const std::string indent(static_cast<size_t>(aDepth), '\t');
    aOut += indent + aRecord.myName + ": ";
    const bool isArray = aRecord.myValues.size() == 1 && aRecord.myValues[0].IsArray();
    if (isArray)
    {
        const Value& array = aRecord.myValues[0];
        aOut += "*" + std::to_string(array.GetArraySize()) + " {\n" + indent + "\ta: ";
        for (size_t i = 0; i < array.GetArraySize(); ++i)
        {
            if (i > 0)
            {
                // Breaks the line before elements 16, 32 and so on. The comma stays at the end of
                // the old line, so the list continues across the break.
                aOut += i % 16 == 0 ? ",\n" + indent + "\t" : ",";
            }
            if (array.myType == 'f' || array.myType == 'd')
            {
                aOut += Number(array.GetDouble(i), array.myType == 'f');
            }
            else
            {
                aOut += std::to_string(array.GetInteger(i));
            }
        }
        aOut += "\n" + indent + "}\n";
        return;
    }
    for (size_t i = 0; i < aRecord.myValues.size(); ++i)
    {
        aOut += (i > 0 ? "," : "") + ScalarText(aRecord.myValues[i]);
    }
    if (aRecord.myChildren.empty())
    {
        aOut += "\n";
        return;
    }
    aOut += " {\n";
    for (const Record& child : aRecord.myChildren)
    {
        WriteAsciiRecord(child, aDepth + 1, aOut);
    }
    aOut += indent + "}\n";
}
} // namespace

std::vector<uint8_t> WriteBinary(const FbxFile::Record& aRoot, const BinaryOptions& aOptions, BinaryLayout* aLayout)
{
    return BinaryWriter(aOptions, aLayout).Write(aRoot);
}

// As in the binary form, the root itself is not written; its children start at depth 0.
std::string WriteAscii(const FbxFile::Record& aRoot, uint32_t aVersion)
{
    // Splits the version by digits: 7400 gives 7, 4 and 0, so the header reads "FBX 7.4.0".
    std::string text = "; FBX " + std::to_string(aVersion / 1000) + "." + std::to_string(aVersion / 100 % 10) + "." +
                       std::to_string(aVersion % 100) + " project file\n; Written by fbxgen\n\n";
    for (const Record& record : aRoot.myChildren)
    {
        WriteAsciiRecord(record, 0, text);
    }
    return text;
}

// Writes to a sibling ".tmp" file and renames it over the target, so a write reported as failed
// here leaves an existing target untouched. Returns false on failure.
bool WriteFile(const std::string& aPath, const void* aData, size_t aSize)
{
    const std::filesystem::path path(aPath);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        // The inner scope closes the stream before the rename, which flushes its buffer first. A
        // file that could not be opened also fails at the write below.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.write(static_cast<const char*>(aData), static_cast<std::streamsize>(aSize)))
        {
            return false;
        }
    }
    std::error_code error;
    // The error_code overload reports failure through the return value instead of throwing.
    std::filesystem::rename(temporary, path, error);
    return !error;
}

FbxFile::Value Int32(int32_t aValue)
{
    Value value;
    value.myType = 'I';
    value.myInteger = aValue;
    return value;
}

FbxFile::Value Int64(int64_t aValue)
{
    Value value;
    value.myType = 'L';
    value.myInteger = aValue;
    return value;
}

FbxFile::Value Double(double aValue)
{
    Value value;
    value.myType = 'D';
    value.myNumber = aValue;
    return value;
}

FbxFile::Value Float(float aValue)
{
    Value value;
    value.myType = 'F';
    value.myNumber = aValue;
    return value;
}

FbxFile::Value Bool(bool aValue)
{
    Value value;
    value.myType = 'C';
    value.myInteger = aValue ? 1 : 0;
    return value;
}

FbxFile::Value Text(const std::string& aValue)
{
    Value value;
    value.myType = 'S';
    value.myText = aValue;
    return value;
}

// The string serves as a byte container and may hold zeros; only the binary form carries its
// contents.
FbxFile::Value Raw(const std::string& aBytes)
{
    Value value;
    value.myType = 'R';
    value.myText = aBytes;
    return value;
}

FbxFile::Value DoubleArray(const std::vector<double>& aValues)
{
    Value value;
    value.myType = 'd';
    value.myNumbers = aValues;
    return value;
}

// Floats are widened to the shared double storage, which is exact, so narrowing them again on
// output gives back the same values.
FbxFile::Value FloatArray(const std::vector<float>& aValues)
{
    Value value;
    value.myType = 'f';
    value.myNumbers.assign(aValues.begin(), aValues.end());
    return value;
}

// Elements are widened to the 64-bit storage; the 'i' tag makes WriteArray store 4 bytes for each.
FbxFile::Value Int32Array(const std::vector<int>& aValues)
{
    Value value;
    value.myType = 'i';
    value.myIntegers.assign(aValues.begin(), aValues.end());
    return value;
}

FbxFile::Value Int64Array(const std::vector<int64_t>& aValues)
{
    Value value;
    value.myType = 'l';
    value.myIntegers = aValues;
    return value;
}

// Values and children are taken by value and moved in, so a caller passing temporaries avoids
// copying whole subtrees.
FbxFile::Record MakeRecord(const std::string& aName, std::vector<FbxFile::Value> aValues,
                           std::vector<FbxFile::Record> aChildren)
{
    Record record;
    record.myName = aName;
    record.myValues = std::move(aValues);
    record.myChildren = std::move(aChildren);
    return record;
}
} // namespace FbxGen
