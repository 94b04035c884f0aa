// The ASCII FBX reader: "Name: value, value { children }" records, ';' comments to the end of the line, quoted
// strings (with &quot; for a quote), numbers, bare words, and arrays written "Name: *N { a: v, v, ... }".
#include "FBX/FbxDocument.h"

#include <charconv>
#include <string>

namespace FbxFile
{
namespace
{
// Turns ASCII FBX text into a tree of records in two layers: a lexer that keeps one token of
// lookahead, and a recursive descent parser that chooses its path by that token's kind. ParseAscii
// checks the header and lets the parser fill the document's root record, going one level deeper at
// a record's '{'. An error in either layer leaves as a FormatError with the line of the lookahead
// token. The lexer views the caller's bytes without copying them, so they must stay alive during
// the parse; tokens own their text.
enum class TokenKind
{
    End,
    Key,    // a word directly followed by ':'
    Word,   // a bare word
    Number, // text of a number
    String, // quoted text, already unescaped
    Count,  // "*N"
    Comma,
    Open,
    Close
};

struct Token
{
    // End is the default, so a token reset at the end of the text already says so, and peeking
    // there again is harmless.
    TokenKind myKind = TokenKind::End;
    std::string myText;
    size_t myLine = 1;
};

bool IsWordStart(char aChar)
{
    return (aChar >= 'A' && aChar <= 'Z') || (aChar >= 'a' && aChar <= 'z') || aChar == '_';
}

// Digits, '|', '-' and '.' may continue a word but not start one: "a-1" is one word, while "-1" is
// read as a number.
bool IsWordChar(char aChar)
{
    return IsWordStart(aChar) || (aChar >= '0' && aChar <= '9') || aChar == '|' || aChar == '-' || aChar == '.';
}

// Deliberately loose: "1-2" is gathered as one token, and ReadNumber refuses it later.
bool IsNumberChar(char aChar)
{
    return (aChar >= '0' && aChar <= '9') || aChar == '.' || aChar == 'e' || aChar == 'E' || aChar == '-' ||
           aChar == '+';
}

// Between calls myToken holds the token already scanned and myAt stands just behind it, for a key
// behind its ':'.
class Lexer
{
public:
    explicit Lexer(std::string_view aText) : myText(aText)
    {
        // A UTF-8 byte order mark would otherwise fail as an unexpected character. The Advance
        // below fills the first token, so Peek is valid from the start.
        if (myText.substr(0, 3) == "\xEF\xBB\xBF")
        {
            myAt = 3;
        }
        Advance();
    }

    const Token& Peek() const { return myToken; }

    // Scans the following token before returning this one, so a lexical error in the text behind
    // it is thrown from here.
    Token Take()
    {
        Token token = std::move(myToken);
        Advance();
        return token;
    }

    // Reports the lookahead token's line; after a Take that is the line where the next token
    // starts.
    [[noreturn]] void Fail(const std::string& aWhat) const
    {
        throw FormatError(aWhat + " at line " + std::to_string(myToken.myLine));
    }

private:
    void SkipSpaceAndComments()
    {
        while (myAt < myText.size())
        {
            const char c = myText[myAt];
            if (c == '\n')
            {
                ++myLine;
                ++myAt;
            }
            else if (c == ' ' || c == '\t' || c == '\r')
            {
                ++myAt;
            }
            else if (c == ';')
            {
                // Stops in front of the newline, so that the outer loop counts the line.
                while (myAt < myText.size() && myText[myAt] != '\n')
                {
                    ++myAt;
                }
            }
            else
            {
                return;
            }
        }
    }

    void Advance()
    {
        SkipSpaceAndComments();
        myToken = Token{};
        // Noted before the token is scanned, so a string that spans lines is reported at its
        // opening quote.
        myToken.myLine = myLine;
        if (myAt >= myText.size())
        {
            return;
        }
        const char c = myText[myAt];
        if (c == ',' || c == '{' || c == '}')
        {
            myToken.myKind = c == ',' ? TokenKind::Comma : c == '{' ? TokenKind::Open : TokenKind::Close;
            ++myAt;
            return;
        }
        if (c == '"')
        {
            ReadString();
            return;
        }
        // The digits must follow at once: "*12" gives the text "12". Whether the count is in range
        // is left to ReadArray.
        if (c == '*')
        {
            ++myAt;
            const size_t start = myAt;
            while (myAt < myText.size() && myText[myAt] >= '0' && myText[myAt] <= '9')
            {
                ++myAt;
            }
            if (start == myAt)
            {
                Fail("'*' without an array count");
            }
            myToken.myKind = TokenKind::Count;
            myToken.myText = std::string(myText.substr(start, myAt - start));
            return;
        }
        // Tested before numbers because 'e' and 'E' belong to both sets: "e5" is a word, "5e5" a
        // number.
        if (IsWordStart(c))
        {
            const size_t start = myAt;
            while (myAt < myText.size() && IsWordChar(myText[myAt]))
            {
                ++myAt;
            }
            myToken.myText = std::string(myText.substr(start, myAt - start));
            // Looks for the ':' with a second position, so that a plain word leaves myAt right
            // behind itself. Spaces and tabs may stand between, a newline may not: "Version :
            // 7400" gives the key "Version", then a number.
            size_t after = myAt;
            while (after < myText.size() && (myText[after] == ' ' || myText[after] == '\t'))
            {
                ++after;
            }
            if (after < myText.size() && myText[after] == ':')
            {
                myToken.myKind = TokenKind::Key;
                // The ':' is swallowed with the key. One that follows anything but a word, such as
                // a quoted string, ends in the failure at the bottom.
                myAt = after + 1;
            }
            else
            {
                myToken.myKind = TokenKind::Word;
            }
            return;
        }
        if (IsNumberChar(c))
        {
            const size_t start = myAt;
            while (myAt < myText.size() && IsNumberChar(myText[myAt]))
            {
                ++myAt;
            }
            myToken.myKind = TokenKind::Number;
            myToken.myText = std::string(myText.substr(start, myAt - start));
            return;
        }
        Fail(std::string("unexpected character '") + c + "'");
    }

    // Expects myAt on the opening quote and leaves it behind the closing one. Line breaks inside
    // the quotes are kept in the text and counted.
    void ReadString()
    {
        ++myAt;
        std::string text;
        for (;;)
        {
            if (myAt >= myText.size())
            {
                Fail("unterminated string");
            }
            const char c = myText[myAt];
            if (c == '"')
            {
                ++myAt;
                break;
            }
            if (c == '\n')
            {
                ++myLine;
            }
            // The one escape known here. Other entities stay as written, so "&amp;" remains five
            // characters, and a backslash is an ordinary character.
            if (c == '&' && myText.substr(myAt, 6) == "&quot;")
            {
                text.push_back('"');
                myAt += 6;
                continue;
            }
            text.push_back(c);
            ++myAt;
        }
        myToken.myKind = TokenKind::String;
        myToken.myText = std::move(text);
    }

    std::string_view myText;
    size_t myAt = 0;
    size_t myLine = 1;
    Token myToken;
};

// The methods share one convention: on entry the lookahead is the first token of their construct,
// on return it is the first token behind it.
class AsciiParser
{
public:
    explicit AsciiParser(std::string_view aText) : myLexer(aText) {}

    void ReadTopLevel(Record& aRoot)
    {
        ReadRecords(aRoot, 1);
        // ReadRecords returns only at '}' or the end of the text, so anything but the end is a
        // brace that nothing opened.
        if (myLexer.Peek().myKind != TokenKind::End)
        {
            myLexer.Fail("unexpected '}'");
        }
    }

private:
    // Reads sibling records until a token that is not a key, then checks that this token may end a
    // list. The closing '}' is left for the caller, which knows whether one was opened.
    void ReadRecords(Record& aParent, int aDepth)
    {
        while (myLexer.Peek().myKind == TokenKind::Key)
        {
            // Nested records recurse, so this bounds the use of the stack by the file's content.
            if (aDepth > MAX_RECORD_DEPTH)
            {
                myLexer.Fail("records nested too deep");
            }
            Record record;
            record.myName = myLexer.Take().myText;
            // Files with embedded media write their content as "Content: , \"...\"": an empty slot before the
            // first value, which is skipped.
            if (myLexer.Peek().myKind == TokenKind::Comma)
            {
                myLexer.Take();
                if (!IsValueStart(myLexer.Peek().myKind))
                {
                    myLexer.Fail("a value expected after ','");
                }
            }
            // An array is accepted only as a record's sole value: '*' does not count as a value
            // start, so "Name: 1, *3" fails. A record may also have no value and go straight to
            // its '{'.
            if (myLexer.Peek().myKind == TokenKind::Count)
            {
                record.myValues.push_back(ReadArray());
            }
            else if (IsValueStart(myLexer.Peek().myKind))
            {
                record.myValues.push_back(ReadScalar());
                while (myLexer.Peek().myKind == TokenKind::Comma)
                {
                    myLexer.Take();
                    if (!IsValueStart(myLexer.Peek().myKind))
                    {
                        myLexer.Fail("a value expected after ','");
                    }
                    record.myValues.push_back(ReadScalar());
                }
            }
            if (myLexer.Peek().myKind == TokenKind::Open)
            {
                myLexer.Take();
                ReadRecords(record, aDepth + 1);
                Expect(TokenKind::Close, "'}'");
            }
            // Added once its children are complete; until then the nested call fills the local
            // record.
            aParent.myChildren.push_back(std::move(record));
        }
        const TokenKind next = myLexer.Peek().myKind;
        if (next != TokenKind::Close && next != TokenKind::End)
        {
            myLexer.Fail("a record name expected");
        }
    }

    // A key is not a value, so "A: 1, B: 2" fails at B instead of starting a new record.
    static bool IsValueStart(TokenKind aKind)
    {
        return aKind == TokenKind::Number || aKind == TokenKind::String || aKind == TokenKind::Word;
    }

    void Expect(TokenKind aKind, const char* aWhat)
    {
        if (myLexer.Peek().myKind != aKind)
        {
            myLexer.Fail(std::string(aWhat) + " expected");
        }
        myLexer.Take();
    }

    // A number's text as an integer (true) or a double (false); anything else fails.
    bool ReadNumber(const std::string& aText, int64_t& aInteger, double& aDouble) const
    {
        const char* begin = aText.data();
        const char* end = begin + aText.size();
        // std::from_chars accepts a leading '-' but no '+'.
        if (*begin == '+')
        {
            ++begin;
        }
        // Counts as an integer only if the whole text is used. "12.5" stops at the '.', "1e3" at
        // the 'e', and a number beyond int64 is out of range; all three are read again as doubles.
        // For "12.5" aInteger already holds 12 by then, so callers must go by the return value.
        auto integer = std::from_chars(begin, end, aInteger);
        if (integer.ec == std::errc() && integer.ptr == end)
        {
            return true;
        }
        auto number = std::from_chars(begin, end, aDouble);
        if (number.ec != std::errc() || number.ptr != end)
        {
            myLexer.Fail("bad number '" + aText + "'");
        }
        return false;
    }

    // Uses the type letters of the binary format, so the Value accessors work alike for both
    // readers. Whole numbers become 'L' whatever their size.
    Value ReadScalar()
    {
        Token token = myLexer.Take();
        Value value;
        if (token.myKind == TokenKind::String)
        {
            value.myType = 'S';
            value.myText = std::move(token.myText);
        }
        else if (token.myKind == TokenKind::Word)
        {
            // Bare letters only: a quoted "T" is a string token and was handled above. Other bare
            // words become strings.
            if (token.myText == "T" || token.myText == "Y")
            {
                value.myType = 'C';
                value.myInteger = 1;
            }
            else if (token.myText == "F" || token.myText == "N")
            {
                value.myType = 'C';
                value.myInteger = 0;
            }
            else
            {
                value.myType = 'S';
                value.myText = std::move(token.myText);
            }
        }
        else if (ReadNumber(token.myText, value.myInteger, value.myNumber))
        {
            value.myType = 'L';
        }
        else
        {
            value.myType = 'D';
        }
        return value;
    }

    Value ReadArray()
    {
        const std::string countText = myLexer.Take().myText;
        uint64_t count = 0;
        // Entries take 8 bytes in memory, hence the division by 8. Nothing is reserved from the
        // count, so a large claim costs no memory by itself.
        if (std::from_chars(countText.data(), countText.data() + countText.size(), count).ec != std::errc() ||
            count > MAX_DECODED_BYTES / 8)
        {
            myLexer.Fail("bad array count");
        }
        Expect(TokenKind::Open, "'{'");
        std::vector<int64_t> integers;
        std::vector<double> numbers;
        bool allIntegers = true;
        // The key may be missing, which leaves the lists empty: "*0 { }" is a valid array.
        if (myLexer.Peek().myKind == TokenKind::Key)
        {
            if (myLexer.Take().myText != "a")
            {
                myLexer.Fail("an array holds only 'a:'");
            }
            while (myLexer.Peek().myKind == TokenKind::Number)
            {
                int64_t integer = 0;
                double number = 0.0;
                const bool isInteger = ReadNumber(myLexer.Take().myText, integer, number);
                // The first decimal turns the list into numbers; the integers before it move over, so that each
                // entry counts once against the array's count.
                if (allIntegers && !isInteger)
                {
                    // For "*3 { a: 1, 2.5, 4 }" the 1 goes to integers, 2.5 moves it over to give
                    // {1.0, 2.5}, and the 4, though an integer, is added as 4.0. The result is of
                    // type 'd'.
                    allIntegers = false;
                    numbers.assign(integers.begin(), integers.end());
                    integers.clear();
                }
                if (allIntegers)
                {
                    integers.push_back(integer);
                }
                else
                {
                    numbers.push_back(isInteger ? static_cast<double>(integer) : number);
                }
                // One of the two lists is empty at this point, so the sum is the number of
                // entries. Checking inside the loop stops a long list at its first surplus entry.
                if (integers.size() + numbers.size() > count)
                {
                    myLexer.Fail("more array entries than its count");
                }
                if (myLexer.Peek().myKind != TokenKind::Comma)
                {
                    break;
                }
                myLexer.Take();
            }
        }
        Expect(TokenKind::Close, "'}'");
        Value value;
        if (allIntegers)
        {
            value.myType = 'l';
            value.myIntegers = std::move(integers);
        }
        else
        {
            value.myType = 'd';
            value.myNumbers = std::move(numbers);
        }
        // Surplus entries failed in the loop, so this catches an array with too few.
        if (value.GetArraySize() != count)
        {
            myLexer.Fail("an array's entries do not match its count");
        }
        return value;
    }

    Lexer myLexer;
};
} // namespace

Document ParseAscii(const uint8_t* aData, size_t aSize)
{
    // Also refuses null data, which ProbeHeader reports as not FBX, before a view is made of it.
    const Header header = ProbeHeader(aData, aSize);
    if (!header.myIsFbx || header.myEncoding != Encoding::Ascii)
    {
        throw FormatError("not an ASCII FBX file");
    }
    Document document;
    document.myEncoding = Encoding::Ascii;
    document.myVersion = header.myVersion;
    AsciiParser(std::string_view(reinterpret_cast<const char*>(aData), aSize)).ReadTopLevel(document.myRoot);
    return document;
}
} // namespace FbxFile
