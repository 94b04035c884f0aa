// Values, records, the header probe and the dispatch to the two readers; see FbxDocument.h.
#include "FBX/FbxDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace FbxFile
{
namespace
{
// Recognises an FBX file by its first bytes, passes it to the binary or the ASCII reader, and
// answers queries on the values they produce. Parse picks the reader from ProbeHeader, which both
// readers call again for themselves. The scalar accessors go by the type letter, the array ones by
// which list holds the entries; a mismatch or an index past the end gives 0 or an empty text, not
// an error.
const std::string EMPTY_TEXT;

// Doubles outside int64's range (or NaN) would make the conversion undefined.
int64_t ToInteger(double aValue)
{
    // Written as a negated range so that NaN, which fails both comparisons, gives 0 too. The bound
    // lies a little below 2^63, about 9.22e18.
    if (!(aValue > -9.2e18 && aValue < 9.2e18))
    {
        return 0;
    }
    return static_cast<int64_t>(aValue);
}

std::string_view SkipSpaceAndBom(std::string_view aText)
{
    if (aText.substr(0, 3) == "\xEF\xBB\xBF")
    {
        aText.remove_prefix(3);
    }
    while (!aText.empty() && (aText.front() == ' ' || aText.front() == '\t' || aText.front() == '\r' ||
                              aText.front() == '\n'))
    {
        aText.remove_prefix(1);
    }
    return aText;
}
} // namespace

bool Value::IsArray() const
{
    return myType == 'f' || myType == 'd' || myType == 'l' || myType == 'i' || myType == 'b';
}

bool Value::IsNumber() const
{
    return myType == 'Y' || myType == 'C' || myType == 'I' || myType == 'F' || myType == 'D' || myType == 'L';
}

int64_t Value::AsInteger() const
{
    if (myType == 'F' || myType == 'D')
    {
        return ToInteger(myNumber);
    }
    return IsNumber() ? myInteger : 0;
}

double Value::AsDouble() const
{
    if (myType == 'F' || myType == 'D')
    {
        return myNumber;
    }
    return IsNumber() ? static_cast<double>(myInteger) : 0.0;
}

const std::string& Value::AsText() const
{
    // Returns a reference, so the fallback must be an object that outlives the call.
    return IsText() ? myText : EMPTY_TEXT;
}

size_t Value::GetArraySize() const
{
    // The readers fill at most one of the two lists.
    return myIntegers.empty() ? myNumbers.size() : myIntegers.size();
}

double Value::GetDouble(size_t aIndex) const
{
    if (aIndex < myNumbers.size())
    {
        return myNumbers[aIndex];
    }
    return aIndex < myIntegers.size() ? static_cast<double>(myIntegers[aIndex]) : 0.0;
}

int64_t Value::GetInteger(size_t aIndex) const
{
    if (aIndex < myIntegers.size())
    {
        return myIntegers[aIndex];
    }
    return aIndex < myNumbers.size() ? ToInteger(myNumbers[aIndex]) : 0;
}

// Returns the first of several children with the same name. The pointer leads into myChildren and
// holds only while that list is unchanged.
const Record* Record::FindChild(std::string_view aName) const
{
    for (const Record& child : myChildren)
    {
        if (child.myName == aName)
        {
            return &child;
        }
    }
    return nullptr;
}

Header ProbeHeader(const uint8_t* aData, size_t aSize)
{
    Header header;
    if (aData == nullptr)
    {
        return header;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(aData), aSize);
    if (bytes.size() >= BINARY_HEADER_SIZE && bytes.substr(0, BINARY_MAGIC.size()) == BINARY_MAGIC)
    {
        header.myIsFbx = true;
        header.myEncoding = Encoding::Binary;
        // Little-endian: E8 1C 00 00 gives 232 + 28 * 256 = 7400.
        header.myVersion = static_cast<uint32_t>(aData[23]) | static_cast<uint32_t>(aData[24]) << 8 |
                           static_cast<uint32_t>(aData[25]) << 16 | static_cast<uint32_t>(aData[26]) << 24;
        return header;
    }
    // Only the first 64 KiB are searched, the version included.
    const std::string_view text = SkipSpaceAndBom(bytes.substr(0, size_t{64} << 10));
    if (text.substr(0, 5) != "; FBX" && text.substr(0, 19) != "FBXHeaderExtension:")
    {
        return header;
    }
    header.myIsFbx = true;
    header.myEncoding = Encoding::Ascii;
    const size_t at = text.find("FBXVersion:");
    // Without a readable version the file still counts as FBX, and myVersion keeps its default.
    if (at != std::string_view::npos)
    {
        std::string_view rest = text.substr(at + 11);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        {
            rest.remove_prefix(1);
        }
        uint32_t version = 0;
        if (std::from_chars(rest.data(), rest.data() + rest.size(), version).ec == std::errc())
        {
            header.myVersion = version;
        }
    }
    return header;
}

Document Parse(const uint8_t* aData, size_t aSize)
{
    const Header header = ProbeHeader(aData, aSize);
    if (!header.myIsFbx)
    {
        throw FormatError("not an FBX file");
    }
    return header.myEncoding == Encoding::Binary ? ParseBinary(aData, aSize) : ParseAscii(aData, aSize);
}
} // namespace FbxFile
