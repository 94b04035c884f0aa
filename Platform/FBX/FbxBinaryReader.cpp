// The binary FBX reader. A record is {end offset, property count, property bytes} (32-bit fields before version
// 7500, 64-bit from it), a name length byte and the name, the properties, then child records up to the end
// offset; a header of zeros (13 or 25 bytes) closes a list of children and the top level.
#include "FBX/FbxDocument.h"

#include <zlib.h>

#include <cstring>
#include <string>

namespace FbxFile
{
namespace
{
// Walks the length-prefixed records of a binary FBX file and builds a record tree like that of the
// text reader. ReadTopLevel calls ReadRecord until a null record comes; ReadRecord takes its
// properties from ReadValue, which hands arrays to ReadArray, and then calls itself for the
// children. Need checks a range against the enclosing record or list before its bytes are read, so
// a wrong length ends in a FormatError. The count of decoded array bytes runs through the whole
// parse and limits all arrays together.
class BinaryReader
{
public:
    BinaryReader(const uint8_t* aData, size_t aSize, uint32_t aVersion)
        : myData(aData), mySize(aSize), myIs64(aVersion >= FIRST_64BIT_VERSION)
    {
    }

    void ReadTopLevel(Record& aRoot)
    {
        size_t position = BINARY_HEADER_SIZE;
        for (;;)
        {
            Record record;
            // The closing null record is required: at the end of the data without one, the next
            // header fails as truncated.
            if (!ReadRecord(position, mySize, 1, record))
            {
                return; // the closing null record; the footer after it is not needed
            }
            aRoot.myChildren.push_back(std::move(record));
        }
    }

private:
    [[noreturn]] static void Fail(const std::string& aWhat) { throw FormatError(aWhat); }

    // Little-endian whatever the machine: the bytes E8 03 give 0xE8 + (0x03 << 8) = 1000. It
    // checks no bounds, so Need must come first, and aBytes may be at most 8.
    uint64_t ReadUnsigned(size_t aAt, size_t aBytes) const
    {
        uint64_t value = 0;
        for (size_t i = 0; i < aBytes; ++i)
        {
            value |= static_cast<uint64_t>(myData[aAt + i]) << (8 * i);
        }
        return value;
    }

    void Need(size_t aAt, uint64_t aBytes, size_t aEnd, const char* aWhat) const
    {
        // Compares with the space left instead of adding aAt and aBytes, since a 64-bit length
        // from the file could wrap the sum. The first test keeps the subtraction from wrapping.
        if (aAt > aEnd || aBytes > aEnd - aAt)
        {
            Fail(std::string("truncated ") + aWhat);
        }
    }

    // False for a null record (position moves past it). aEnd is where the enclosing record ends.
    bool ReadRecord(size_t& aPosition, size_t aEnd, int aDepth, Record& aRecord)
    {
        const size_t field = myIs64 ? 8 : 4;
        const size_t headerSize = 3 * field + 1;
        Need(aPosition, headerSize, aEnd, "record header");
        // Counted from the start of the file, not from this record.
        const uint64_t endOffset = ReadUnsigned(aPosition, field);
        const uint64_t propertyCount = ReadUnsigned(aPosition + field, field);
        const uint64_t propertyBytes = ReadUnsigned(aPosition + 2 * field, field);
        const size_t nameLength = myData[aPosition + 3 * field];
        // All four fields must be zero. A zero end offset with any other field set goes on and
        // fails the range check below.
        if (endOffset == 0 && propertyCount == 0 && propertyBytes == 0 && nameLength == 0)
        {
            aPosition += headerSize;
            return false;
        }
        // Comes after the null test, so the null record that closes the children of a record at
        // the deepest level is still accepted.
        if (aDepth > MAX_RECORD_DEPTH)
        {
            Fail("records nested too deep");
        }
        const size_t nameAt = aPosition + headerSize;
        // Done in 64 bits, before the cast to size_t could cut the value. The lower bound also
        // makes the position move forward with each record, so the loops over records end.
        if (endOffset > aEnd || endOffset < nameAt)
        {
            Fail("a record's end offset lies outside its parent");
        }
        const size_t recordEnd = static_cast<size_t>(endOffset);
        Need(nameAt, nameLength, recordEnd, "record name");
        aRecord.myName.assign(reinterpret_cast<const char*>(myData + nameAt), nameLength);
        const size_t propertiesAt = nameAt + nameLength;
        Need(propertiesAt, propertyBytes, recordEnd, "property list");
        const size_t propertiesEnd = propertiesAt + static_cast<size_t>(propertyBytes);
        // A property takes at least its type byte, so a larger count is impossible. This keeps the
        // reserve below within the size of the file's own data.
        if (propertyCount > propertyBytes)
        {
            Fail("more properties than property bytes");
        }
        aRecord.myValues.reserve(static_cast<size_t>(propertyCount));
        size_t at = propertiesAt;
        for (uint64_t i = 0; i < propertyCount; ++i)
        {
            aRecord.myValues.push_back(ReadValue(at, propertiesEnd));
        }
        // ReadValue moved this position past each property; stopping short means that the count
        // and the byte length disagree.
        if (at != propertiesEnd)
        {
            Fail("the property list length does not match its properties");
        }
        // Children up to the end offset; a null record ends them early (some writers close empty lists too).
        while (at < recordEnd)
        {
            Record child;
            if (!ReadRecord(at, recordEnd, aDepth + 1, child))
            {
                break;
            }
            aRecord.myChildren.push_back(std::move(child));
        }
        // Goes to the stated end, not to where reading stopped, so bytes after an early null
        // record are skipped.
        aPosition = recordEnd;
        return true;
    }

    // Reads one property and moves aAt behind it; aEnd is the end of the property list. The type
    // byte is kept as the value's type, which the accessors go by.
    Value ReadValue(size_t& aAt, size_t aEnd)
    {
        Need(aAt, 1, aEnd, "property");
        Value value;
        value.myType = static_cast<char>(myData[aAt++]);
        switch (value.myType)
        {
        case 'Y':
            Need(aAt, 2, aEnd, "property");
            // The narrow cast restores the sign: FF FF is read as 65535 and becomes -1. The 32-bit
            // case below does the same.
            value.myInteger = static_cast<int16_t>(ReadUnsigned(aAt, 2));
            aAt += 2;
            break;
        case 'C':
            Need(aAt, 1, aEnd, "property");
            value.myInteger = myData[aAt] != 0 ? 1 : 0;
            aAt += 1;
            break;
        case 'I':
            Need(aAt, 4, aEnd, "property");
            value.myInteger = static_cast<int32_t>(ReadUnsigned(aAt, 4));
            aAt += 4;
            break;
        case 'L':
            Need(aAt, 8, aEnd, "property");
            value.myInteger = static_cast<int64_t>(ReadUnsigned(aAt, 8));
            aAt += 8;
            break;
        case 'F': {
            Need(aAt, 4, aEnd, "property");
            const uint32_t bits = static_cast<uint32_t>(ReadUnsigned(aAt, 4));
            float number;
            std::memcpy(&number, &bits, 4);
            value.myNumber = number;
            aAt += 4;
            break;
        }
        case 'D': {
            Need(aAt, 8, aEnd, "property");
            const uint64_t bits = ReadUnsigned(aAt, 8);
            std::memcpy(&value.myNumber, &bits, 8);
            aAt += 8;
            break;
        }
        case 'S':
        // Both kinds have a 4-byte length and raw bytes. The text is taken by length, so zero
        // bytes inside it are kept.
        case 'R': {
            Need(aAt, 4, aEnd, "property");
            const uint64_t length = ReadUnsigned(aAt, 4);
            aAt += 4;
            Need(aAt, length, aEnd, "string property");
            value.myText.assign(reinterpret_cast<const char*>(myData + aAt), static_cast<size_t>(length));
            aAt += static_cast<size_t>(length);
            break;
        }
        case 'f':
        case 'd':
        case 'l':
        case 'i':
        case 'b':
            ReadArray(value, aAt, aEnd);
            break;
        default:
            // The size of an unknown type is unknown too, so the reader cannot skip it and go on.
            Fail(std::string("unknown property type code ") + std::to_string(static_cast<int>(value.myType)));
        }
        return value;
    }

    void ReadArray(Value& aValue, size_t& aAt, size_t aEnd)
    {
        Need(aAt, 12, aEnd, "array header");
        const uint64_t count = ReadUnsigned(aAt, 4);
        const uint64_t encoding = ReadUnsigned(aAt + 4, 4);
        const uint64_t storedBytes = ReadUnsigned(aAt + 8, 4);
        aAt += 12;
        // 8 bytes for 'd' and 'l', 1 for 'b', 4 for 'f' and 'i'.
        const uint64_t elementSize = (aValue.myType == 'd' || aValue.myType == 'l') ? 8 : aValue.myType == 'b' ? 1 : 4;
        const uint64_t bytes = count * elementSize; // count < 2^32, so no overflow in 64 bits
        Need(aAt, storedBytes, aEnd, "array data");
        // Counts decoded sizes, so many small compressed arrays cannot add up past the limit. The
        // total grows only after passing this test, so the subtraction cannot wrap.
        if (bytes > MAX_DECODED_BYTES - myDecodedBytes)
        {
            Fail("arrays larger than the reader accepts");
        }
        std::vector<uint8_t> inflated;
        const uint8_t* source = myData + aAt;
        if (encoding == 0)
        {
            if (storedBytes != bytes)
            {
                Fail("an array's byte length does not match its count");
            }
        }
        else if (encoding == 1)
        {
            // Deflate expands by at most about 1032:1; a larger claim is a lie and is refused before allocating.
            if (bytes > storedBytes * 1032 + 64)
            {
                // For 10 stored bytes the bound is 10 * 1032 + 64 = 10384 bytes.
                Fail("a compressed array claims more data than it can hold");
            }
            inflated.resize(static_cast<size_t>(bytes));
            Inflate(source, static_cast<size_t>(storedBytes), inflated);
            // The buffer is declared outside this branch because the copies below still read from
            // it.
            source = inflated.data();
        }
        else
        {
            Fail("unknown array encoding " + std::to_string(encoding));
        }
        myDecodedBytes += bytes;
        const size_t n = static_cast<size_t>(count);
        switch (aValue.myType)
        {
        case 'f':
            aValue.myNumbers.resize(n);
            for (size_t i = 0; i < n; ++i)
            {
                float number;
                // Copied because the source need not be aligned for a float. Unlike ReadUnsigned,
                // these array copies take the machine's byte order, which has to be little-endian
                // like the file.
                std::memcpy(&number, source + 4 * i, 4);
                aValue.myNumbers[i] = number;
            }
            break;
        // An empty array has no storage to copy to: memcpy to its null pointer is undefined even for 0 bytes.
        case 'd':
            aValue.myNumbers.resize(n);
            if (n != 0)
            {
                std::memcpy(aValue.myNumbers.data(), source, n * 8);
            }
            break;
        case 'l':
            aValue.myIntegers.resize(n);
            if (n != 0)
            {
                std::memcpy(aValue.myIntegers.data(), source, n * 8);
            }
            break;
        case 'i':
            aValue.myIntegers.resize(n);
            for (size_t i = 0; i < n; ++i)
            {
                int32_t number;
                std::memcpy(&number, source + 4 * i, 4);
                aValue.myIntegers[i] = number;
            }
            break;
        default: // 'b'
            aValue.myIntegers.resize(n);
            for (size_t i = 0; i < n; ++i)
            {
                aValue.myIntegers[i] = source[i] != 0 ? 1 : 0;
            }
            break;
        }
        // Moves by the stored size, not the decoded one, to reach the next property.
        aAt += static_cast<size_t>(storedBytes);
    }

    // aOut must already have the expected size; the stream has to fill it exactly.
    static void Inflate(const uint8_t* aSource, size_t aSourceBytes, std::vector<uint8_t>& aOut)
    {
        z_stream stream{};
        if (inflateInit(&stream) != Z_OK)
        {
            Fail("zlib could not start");
        }
        stream.next_in = const_cast<Bytef*>(aSource);
        stream.avail_in = static_cast<uInt>(aSourceBytes);
        stream.next_out = aOut.data();
        stream.avail_out = static_cast<uInt>(aOut.size());
        // The whole output is requested in one call. A stream with more data does not reach
        // Z_STREAM_END in this space, and one with less fails the size comparison.
        const int result = inflate(&stream, Z_FINISH);
        const size_t produced = aOut.size() - stream.avail_out;
        // Released before the check, since Fail throws and would leave zlib's state allocated.
        inflateEnd(&stream);
        if (result != Z_STREAM_END || produced != aOut.size())
        {
            Fail("a compressed array does not inflate to its count");
        }
    }

    const uint8_t* myData;
    size_t mySize;
    bool myIs64;
    uint64_t myDecodedBytes = 0;
};
} // namespace

Document ParseBinary(const uint8_t* aData, size_t aSize)
{
    const Header header = ProbeHeader(aData, aSize);
    if (!header.myIsFbx || header.myEncoding != Encoding::Binary)
    {
        throw FormatError("not a binary FBX file");
    }
    Document document;
    document.myEncoding = Encoding::Binary;
    document.myVersion = header.myVersion;
    // The probe has made sure that the data holds the full file header, so the first record
    // position is not past its end. The version decides the width of the record fields.
    BinaryReader(aData, aSize, header.myVersion).ReadTopLevel(document.myRoot);
    return document;
}
} // namespace FbxFile
