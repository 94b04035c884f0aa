// Every reader of a file a player or modder can place or edit, given what such a file can become: cut short,
// values of the wrong type, keys missing, sizes and counts far too large, and files that cannot be read (a
// folder where the file should be). Each case ends on the reader's own failure path with a message that says
// what is wrong; the sanitizers and the test time limit stand for "no crash, no hang, no leak", since each case
// runs in a process of its own.
#include "DirectXTex/DdsFile.h"
#include "DirectXTex/ImageFile.h"
#include "FMOD/BankFile.h"
#include "FMOD/SoundDecoder.h"
#include "FMOD/StudioApi.h"
#include "FMOD/TestSeams.h"
#include "Importer.h"
#include "D3D11/ShaderBytecode.h"
#include "Platform/FMOD/BankFixture.h"
#include "Win32/Win32Window.h"
#include "YLevelColors.h"
#include "soundgen/OggVorbisWriter.h"
#include "story/NpcFile.h"
#include "support/FbxFixtures.h"
#include "support/AssertCapture.h"
#include "support/TempFolder.h"
#include "vesk/UI/UICanvas.h"
#include "vesk/loaders/TargaLoader.h"
#include "vesk/particles/ParticleEmitter.h"
#include "vesk/scene/Scene.h"
#include "vesk/scene/SceneObjectDefinition.h"
#include "vesk/settings/Settings.h"
#include "vesk/text/FontAtlasBuilder.h"
#include "vesk/text/InternalTextAndFontData.h"

#include <stb_image_write.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace
{
namespace fs = std::filesystem;
using Orv::Test::TempFolder;

// Where a read ended, and what it said: the error text, the exception's text or the assertion reports.
struct Outcome
{
    // A short label for the way the read ended, such as "read", "false" or "json 101". The test
    // compares it for equality, so a helper and its rows must spell it alike.
    std::string myPath;
    // Only searched for the expected part, so paths or positions around that part may vary without
    // failing a case.
    std::string myMessage;
};

// One row of the table below: myRead places its own broken file in the folder it is given, runs
// one reader on it and turns the result into an Outcome, which the test holds against the two
// expected texts.
struct BadInput
{
    const char* myName;
    std::function<Outcome(const TempFolder&)> myRead;
    // Must equal Outcome::myPath in full.
    const char* myPath;
    const char* myMessage; // a part of the message
};

// Copies each byte to one char, zeros included, so binary fixtures can be cut with substr and
// patched with Put32 like text.
std::string Bytes(const std::vector<uint8_t>& aBytes)
{
    return {aBytes.begin(), aBytes.end()};
}

// Binary mode keeps the bytes as they are on disk. A file that does not open gives an empty string
// rather than an error, since a stream iterator on a failed stream equals the end iterator at
// once.
std::string FileText(const fs::path& aPath)
{
    std::ifstream file(aPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Overwrites four bytes with aValue, lowest byte first, and leaves the length alone: 45 at offset
// 128 writes 2D 00 00 00 to bytes 128 to 131. The string is taken by value and returned, so calls
// can be nested to patch several fields. The offset is not checked, so aOffset + 4 must not pass
// the end of the string.
std::string Put32(std::string aBytes, size_t aOffset, uint32_t aValue)
{
    for (size_t i = 0; i < 4; ++i)
    {
        aBytes[aOffset + i] = static_cast<char>(aValue >> (8 * i));
    }
    return aBytes;
}

// The file aName holding aText, or a folder of that name for "folder".
fs::path PlaceFile(const TempFolder& aFolder, const std::string& aName, const std::string& aText)
{
    // The word is reserved: a case cannot test a file whose whole content is "folder".
    return aText == "folder" ? aFolder.MakeFolder(aName) : aFolder.Write(aName, aText);
}

// A JSON reader's run: the exception it raised as "json <id>" with its text, or "loaded".
Outcome Json(const std::function<void()>& aRead)
{
    // Declared outside the try block so that it covers the whole read and its reports can still be
    // collected afterwards.
    Orv::Test::ScopedAssertCapture capture;
    try
    {
        aRead();
    }
    catch (const nlohmann::json::exception& aError)
    {
        // The id is the JSON library's own error number, which the rows name: 101 is a parse
        // error, 302 a value of the wrong type. Reports captured before the throw are dropped
        // here, so a row that expects an exception can match only the exception's text.
        return {"json " + std::to_string(aError.id), aError.what()};
    }
    catch (const fs::filesystem_error& aError)
    {
        // Caught apart because it does not derive from the JSON library's exception. Any other
        // exception type passes through and fails the test.
        return {"filesystem_error", aError.what()};
    }
    // A read that ends without an exception can still have raised assertions. They are joined one
    // per line, so the expected part can match whichever report holds it.
    std::string reports;
    for (const Orv::Test::AssertReport& report : capture.Reports())
    {
        reports += report.myCondition + "\n";
    }
    return {"loaded", reports};
}

// ---- Textures --------------------------------------------------------------------------------------------------

std::string Dds(uint32_t aFormat, uint32_t aWidth, uint32_t aHeight)
{
    // Builds a whole, valid file, which the cases then cut or patch. In the DDS layout four magic
    // bytes come before the header, which puts the height at byte 12, the width at 16 and the mip
    // count at 28. The optional DX10 header follows at byte 128 and starts with the format, which
    // is why DdsWrongFormat patches there.
    DirectX::DdsImage image;
    image.myFormat = aFormat;
    image.myWidth = aWidth;
    image.myHeight = aHeight;
    // The cast comes first so that the product is worked out in size_t and not in 32 bits. The
    // fill value has no meaning; only the number of bytes matters to the cases.
    image.myBytes.assign(static_cast<size_t>(aWidth) * aHeight * DirectX::BytesPerElement(aFormat), 0x40);
    return Bytes(DirectX::EncodeDdsImage(image));
}

Outcome ReadDds(const TempFolder& aFolder, const std::string& aBytes)
{
    const fs::path path = PlaceFile(aFolder, "t.dds", aBytes);
    DirectX::DdsImage image;
    std::string error;
    // The items of a braced list are evaluated from left to right, so the reader has filled error
    // before it is copied into the Outcome. Swapping the two, or passing them as plain function
    // arguments, would lose that guarantee.
    return {DirectX::ReadDdsImage(path, image, error) ? "read" : "false", error};
}

// A 2 x 2 RGBA PNG.
std::string Png()
{
    const uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::string out;
    // The writer hands its output to the callback, with &out as the context pointer. The callback
    // appends, so it does not matter whether the file arrives in one piece or several. The last
    // argument is the row stride: 2 pixels of 4 bytes make 8.
    stbi_write_png_to_func(
        [](void* aOut, void* aData, int aSize) { static_cast<std::string*>(aOut)->append(static_cast<char*>(aData), aSize); },
        &out, 2, 2, 4, pixels, 8);
    return out;
}

// A 2 x 2, 32-bit BMP.
std::string Bmp()
{
    const uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::string out;
    // Unlike the PNG writer this one takes no stride. Width and height are little-endian at bytes
    // 18 and 22 of a BMP, so ImageHugeSize can patch them with Put32.
    stbi_write_bmp_to_func(
        [](void* aOut, void* aData, int aSize) { static_cast<std::string*>(aOut)->append(static_cast<char*>(aData), aSize); },
        &out, 2, 2, 4, pixels);
    return out;
}

// PNG sizes are big-endian.
std::string PngSize(std::string aPng, uint32_t aWidth, uint32_t aHeight)
{
    // The width starts at byte 16, after the 8-byte signature and the length and type of the first
    // chunk, and the height follows at 20. The shift runs from 24 down to 0, so 20000 (0x4E20) is
    // stored as 00 00 4E 20. Put32 would write these bytes in the reverse order. The chunk's
    // checksum is left as it was.
    for (int i = 0; i < 4; ++i)
    {
        aPng[16 + static_cast<size_t>(i)] = static_cast<char>(aWidth >> (24 - 8 * i));
        aPng[20 + static_cast<size_t>(i)] = static_cast<char>(aHeight >> (24 - 8 * i));
    }
    return aPng;
}

// The file is named t.png whatever it holds, so the BMP and TIFF cases also show that the type is
// judged by the content and not by the extension.
Outcome ReadImage(const TempFolder& aFolder, const std::string& aBytes)
{
    const fs::path path = PlaceFile(aFolder, "t.png", aBytes);
    DirectX::DecodedImage image;
    std::string error;
    // 16384 is the largest width or height the reader is told to accept. 20000 lies above it,
    // while 8192 lies below, so ImageHugeClaimForItsFile has to be refused for the length of the
    // file instead. As in ReadDds, the reader runs before error is copied.
    return {DirectX::DecodeImageFile(path, 16384, image, error) ? "decoded" : "false", error};
}

// Writes an 18-byte Targa header followed by aPixelBytes bytes of pixels. That count is not
// derived from the size, so a case can make the header lie: 2 x 2 at 32 bits needs 16 bytes and
// TargaTruncatedPixels gives 15, while TargaWrongDepth gives the full 12 bytes that 24 bits need,
// so that nothing but the depth is wrong.
std::string Targa(uint16_t aWidth, uint16_t aHeight, uint8_t aDepth, size_t aPixelBytes)
{
    std::string bytes(18, '\0');
    // Type 2 is uncompressed true colour in the Targa format.
    bytes[2] = 2;
    // Width and height are stored low byte first. At 65535 x 65535 and 4 bytes a pixel the header
    // claims about 17 GB, more than a 32-bit size can hold.
    bytes[12] = static_cast<char>(aWidth & 0xff);
    bytes[13] = static_cast<char>(aWidth >> 8);
    bytes[14] = static_cast<char>(aHeight & 0xff);
    bytes[15] = static_cast<char>(aHeight >> 8);
    bytes[16] = static_cast<char>(aDepth);
    return bytes + std::string(aPixelBytes, '\x7f');
}

// Besides "folder", the text "missing" is reserved here: it writes nothing and leaves the path
// pointing at a file that does not exist.
Outcome ReadTarga(const TempFolder& aFolder, const std::string& aBytes)
{
    fs::path path = aFolder.GetPath() / "missing.tga";
    if (aBytes == "folder")
    {
        path = aFolder.MakeFolder("t.tga");
    }
    else if (aBytes != "missing")
    {
        path = aFolder.Write("t.tga", aBytes);
    }
    Orv::Test::ScopedAssertCapture capture;
    // The unique_ptr takes over the returned image, so a file that loads against expectation fails
    // the case without leaking as well.
    std::unique_ptr<Orv::TargaImage> image(Orv::LoadTargaFile(path.wstring().c_str()));
    // Only the first assertion is kept, so the expected part has to be in that one.
    return {image ? "image" : "null", capture.Count() > 0 ? capture.Reports()[0].myCondition : ""};
}

// ---- Icons and fonts ---------------------------------------------------------------------------------------

std::string Icon(uint16_t aCount, uint32_t aSize, uint32_t aOffset, const std::string& aEntry)
{
    // The icon directory: two zero bytes, type 1 for an icon, then the image count, low byte
    // first. The count is written as given, but one directory entry follows whatever it says, so
    // 65535 promises entries that the file does not have.
    std::string bytes = {0, 0, 1, 0, static_cast<char>(aCount & 0xff), static_cast<char>(aCount >> 8)};
    // The explicit length is needed because the literal contains zero bytes, at which a plain
    // conversion would stop. It holds a 2 x 2 image, one plane and 32 bits per pixel.
    bytes += std::string("\x02\x02\0\0\x01\0\x20\0", 8);
    // The directory takes 6 bytes and the first half of the entry 8, so the image's byte count
    // lands at 14 and its file offset at 18. The eight zeros must be appended first, as Put32 only
    // overwrites. The headers end at byte 22, the offset the cases pass to point at aEntry.
    bytes = Put32(bytes + std::string(8, '\0'), 14, aSize);
    bytes = Put32(bytes, 18, aOffset);
    return bytes + aEntry;
}

Outcome ReadIcon(const TempFolder& aFolder, const std::string& aBytes)
{
    const fs::path path = PlaceFile(aFolder, "T_icon.ico", aBytes);
    HANDLE icon = LoadImageW(nullptr, path.wstring().c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE);
    if (icon != nullptr)
    {
        // An icon loaded from a file without LR_SHARED belongs to the caller, so it is destroyed
        // even though the case has then already failed. After this the handle is only compared
        // with null.
        DestroyIcon(static_cast<HICON>(icon));
    }
    return {icon ? "icon" : "null", ""};
}

// The font as a path only; FileText reads it when a font case runs. FontTruncated cuts this file,
// and FontHugeSize uses it whole with a size that is too large.
const fs::path DEFAULT_FONT = fs::path(ORV_GENERATED_DIR) / "engine" / "Text" / "arial.ttf";

// A build that succeeds is not enough for FontHugeSize, so the message tells whether the glyph for
// W got into the atlas. At size 32767 the atlas must be built with W left out, which the row
// checks through "W left out".
Outcome BuildFont(const TempFolder& aFolder, const std::string& aBytes, int aSize)
{
    const fs::path path = PlaceFile(aFolder, "f.ttf", aBytes);
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    Orv::InternalTextAndFontData font;
    const bool built = Orv::FontAtlasBuilder::Build(library, path.string(), aSize, 2, font);
    // Closing the library also frees faces still open on it, so it comes after the build. What is
    // read from font afterwards is a plain character value.
    FT_Done_FreeType(library);
    return {built ? "built" : "false", font.myGlyphs['W'].myCharacter != 0 ? "W kept" : "W left out"};
}

// ---- JSON files ------------------------------------------------------------------------------------------------

Outcome LoadSettingsText(const TempFolder& aFolder, const std::string& aText)
{
    // LoadSettings gets a name and no folder, and unlike the helpers below this one sets no asset
    // paths. The path written here, settings/Game.json, has to stay in step with the "Game" passed
    // to the load.
    if (aText == "folder")
    {
        aFolder.MakeFolder("settings/Game.json");
    }
    else if (aText != "missing")
    {
        aFolder.Write("settings/Game.json", aText);
    }
    Orv::SettingsTest::Reset();
    bool loaded = false;
    // Json knows only whether an exception came out, so the return value is carried out through
    // loaded. A plain refusal would otherwise be labelled "loaded"; the lines below turn it into
    // "false" and keep the captured reports as the message.
    Outcome outcome = Json([&] { loaded = Orv::LoadSettings("Game"); });
    if (outcome.myPath == "loaded" && !loaded)
    {
        outcome.myPath = "false";
    }
    return outcome;
}

// Each pair is a file name and its text, placed in the Level.leveldata folder. Level.kvs itself is
// not written, so the scene's content comes from that folder alone. The asset path has to point at
// the temporary folder before the load, since LoadScene is given only a relative name.
Outcome LoadSceneFiles(const TempFolder& aFolder, const std::vector<std::pair<std::string, std::string>>& aFiles)
{
    Orv::SettingsTest::SetAssetPaths("engine", aFolder.GetPath().string(), "cooked");
    for (const auto& [name, text] : aFiles)
    {
        if (text == "folder")
        {
            aFolder.MakeFolder("Level.leveldata/" + name);
        }
        else
        {
            aFolder.Write("Level.leveldata/" + name, text);
        }
    }
    // The scene lives inside the lambda, so its destruction is covered by the assertion capture
    // too.
    return Json([] {
        Orv::Scene scene;
        Orv::LoadScene("Level.kvs", scene);
    });
}

// A well-formed name for an object file. SceneObjectBadName uses a name that is no GUID, and there
// the load ends without an error.
constexpr const char* GUID = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";

Outcome LoadDefinitionFiles(const TempFolder& aFolder, const std::string& aText)
{
    Orv::SettingsTest::SetAssetPaths("engine", aFolder.GetPath().string(), "cooked");
    if (aText == "folder")
    {
        // The inner file holds broken JSON so that the walk leaves a trace: if the folder were
        // passed over, the case would end as "loaded" and not with a parse error.
        aFolder.MakeFolder("Objects/Player.kvo"); // a folder named like a definition is walked, not read
        aFolder.Write("Objects/Player.kvo/Inner.kvo", "{");
    }
    else
    {
        aFolder.Write("Objects/Player.kvo", aText);
    }
    return Json([&] {
        Orv::SceneObjectDefinitionManager definitions;
        definitions.LoadDefinitions(aFolder.GetPath().string());
    });
}

Outcome LoadEmitter(const TempFolder& aFolder, const std::string& aText)
{
    fs::path path = aFolder.GetPath() / "missing.kvp";
    if (aText == "folder")
    {
        path = aFolder.MakeFolder("Rain.kvp");
    }
    else if (aText != "missing")
    {
        path = aFolder.Write("Rain.kvp", aText);
    }
    size_t count = 0;
    // The emitter is a temporary that is gone at the end of the statement; only the number of its
    // particles is kept. If the constructor throws, count stays 0 and the label remains the JSON
    // error.
    Outcome outcome = Json([&] { count = Orv::ParticleEmitter(path.string()).myParticles.size(); });
    if (outcome.myPath == "loaded")
    {
        // Puts the count in the label so that a row can demand an exact number: a requested 1e12
        // must come out as "loaded 100000", and a count of the wrong type as "loaded 0".
        outcome.myPath = "loaded " + std::to_string(count);
    }
    return outcome;
}

// With "missing" no file is written, and Parse is still called with the same name.
Outcome LoadCanvas(const TempFolder& aFolder, const std::string& aText)
{
    Orv::SettingsTest::SetAssetPaths("engine", aFolder.GetPath().string(), "cooked");
    if (aText == "folder")
    {
        aFolder.MakeFolder("Pause.canvas");
    }
    else if (aText != "missing")
    {
        aFolder.Write("Pause.canvas", aText);
    }
    return Json([] {
        Orv::UICanvas canvas;
        canvas.Parse("Pause.canvas");
    });
}

Outcome LoadLevelColors(const TempFolder& aFolder, const std::string& aText)
{
    const fs::path path = PlaceFile(aFolder, "YLevelColors.json", aText);
    // The object needs its name: YLevelColors(path); as a statement would declare a new variable
    // called path instead of reading the file.
    return Json([&] { YLevelColors colors(path); });
}

Outcome LoadNpc(const TempFolder& aFolder, const std::string& aText)
{
    const fs::path path = PlaceFile(aFolder, "NPCS.json", aText);
    return Json([&] {
        NpcData data;
        // Loading and lookup share one lambda, so an error from either step becomes the outcome.
        // The id must match the NpcID in the rows, whose faults sit in the entry for NpcGuard. The
        // data found is not looked at.
        FindNpcData(LoadNpcDocument(path), "NpcGuard", data);
    });
}

// ---- Models ----------------------------------------------------------------------------------------------------

// The model factory's import: false with the importer's last error, or its exception for broken content.
Outcome ImportModel(const TempFolder& aFolder, const std::string& aBytes)
{
    const fs::path path = PlaceFile(aFolder, "m.fbx", aBytes);
    InitImporter();
    // The error text is a global, so it is emptied first; what the Outcome carries then comes from
    // this import.
    LastImporterError.clear();
    try
    {
        FBXModel model;
        // The import has to stay the first item: the list is evaluated from left to right, and the
        // error text is copied only after the import has set it.
        return {LoadFBXModel(path.string(), model, false, true) ? "loaded" : "false", LastImporterError};
    }
    catch (const std::runtime_error& aError)
    {
        // Gives a label of its own, which no row expects. An import that throws instead of
        // returning false therefore fails its case and shows the exception's text.
        return {"runtime_error", aError.what()};
    }
}

std::string SkinnedBar()
{
    return Bytes(Orv::Test::FbxBytes(Orv::Test::MakeSkinnedBar(), Orv::Test::FbxFormat::Binary7400));
}

// The skinned bar with its first array claiming far more values than the file holds.
std::string SkinnedBarWithHugeArray()
{
    // The writer records where it put each array, so the patch follows the fixture when its layout
    // changes. at(0) throws if the model has no array, rather than patching a wrong place. The
    // claimed count, 0x7ffffff0, is 2147483632, which stays positive even when read as a signed
    // 32-bit number.
    FbxGen::BinaryLayout layout;
    const std::string bytes =
        Bytes(FbxGen::WriteBinary(FbxGen::BuildRecords(Orv::Test::MakeSkinnedBar()), FbxGen::BinaryOptions{}, &layout));
    return Put32(bytes, layout.myArrays.at(0), 0x7ffffff0);
}

// ---- Sounds ----------------------------------------------------------------------------------------------------

Outcome LoadBank(const TempFolder& aFolder, const std::string& aText)
{
    // The test state is reset before and after, and manual output is chosen before the system is
    // created and initialized.
    FMOD::Test::Reset();
    FMOD::Test::UseManualOutput();
    FMOD::Studio::System* system = nullptr;
    FMOD::Studio::System::create(&system, FMOD_VERSION);
    system->initialize(64, 0, 0, nullptr);
    const fs::path path = PlaceFile(aFolder, "Master.bank", aText);
    FMOD::Studio::Bank* bank = nullptr;
    // Capturing starts just before the load and ends just after it, so only what the load prints
    // counts as its message. Each capture must be ended by GetCapturedStderr before another can
    // start.
    testing::internal::CaptureStderr();
    const FMOD_RESULT result = system->loadBankFile(path.c_str(), 0, &bank);
    const std::string errors = testing::internal::GetCapturedStderr();
    system->release();
    FMOD::Test::Reset();
    // Turns the code into the name used in the rows. Codes not listed here all become "other", so
    // a row that expects a further code needs its own line.
    const char* name = result == FMOD_OK                   ? "FMOD_OK"
                       : result == FMOD_ERR_FORMAT         ? "FMOD_ERR_FORMAT"
                       : result == FMOD_ERR_FILE_NOTFOUND ? "FMOD_ERR_FILE_NOTFOUND"
                                                           : "other";
    return {name, errors};
}

// aName supplies the extension, which lets a case put Ogg bytes under a .wav name and the reverse.
// A successful decode carries its frame count in the label: WavHugeDataChunk claims 0xfffffff0
// bytes of data and must still give the 100 frames that are in the file.
Outcome DecodeSound(const TempFolder& aFolder, const std::string& aName, const std::string& aBytes)
{
    const fs::path path = PlaceFile(aFolder, aName, aBytes);
    FMOD::Sound::SampleData data;
    return {FMOD::Sound::DecodeFile(path, data) ? "decoded " + std::to_string(data.FrameCount()) : "false", ""};
}

std::string Ogg()
{
    return Bytes(SoundGen::WriteOggVorbis());
}

// A small valid sound for the cases to damage. The size of its data chunk is at byte 40, where
// WavHugeDataChunk patches it; a cut to 30 bytes ends inside the header.
std::string Wav()
{
    return FMOD::TestFixture::WavBytes(48000, FMOD::TestFixture::HalfScale(100));
}

// Works on bytes in memory, so the shader rows ignore the folder they are given.
Outcome ShaderStage(const std::string& aBytes)
{
    const D3D11Impl::ShaderStage stage = D3D11Impl::ParseShaderStage(aBytes.data(), aBytes.size());
    return {stage == D3D11Impl::ShaderStage::None ? "None" : "stage", ""};
}

// The text of a JSON array of 200001 zeros: one to start with and 200000 more, each with its
// comma. It is built once at startup and shared by the rows. Where a reader expects objects or
// strings as items, the first zero already has the wrong type, as in LevelColorsHugeCount.
const std::string HUGE_ARRAY = "[" + [] {
    std::string items = "0";
    for (int i = 0; i < 200000; ++i)
    {
        items += ",0";
    }
    return items;
}() + "]";

// The rows hold lambdas, so a fixture is built only when its own case runs. The first text becomes
// part of the test's name and must therefore be unique and made of letters, digits and
// underscores. A new reader needs a helper that returns an Outcome and rows for the ways its file
// can break.
const BadInput BAD_INPUTS[] = {
    // Targa: null, with the report for a file that does not open.
    {"TargaMissing", [](auto& f) { return ReadTarga(f, "missing"); }, "null", "fp != NULL"},
    {"TargaFolder", [](auto& f) { return ReadTarga(f, "folder"); }, "null", ""},
    {"TargaTruncatedHeader", [](auto& f) { return ReadTarga(f, Targa(2, 2, 32, 0).substr(0, 10)); }, "null", ""},
    {"TargaTruncatedPixels", [](auto& f) { return ReadTarga(f, Targa(2, 2, 32, 15)); }, "null", ""},
    {"TargaWrongDepth", [](auto& f) { return ReadTarga(f, Targa(2, 2, 24, 12)); }, "null", ""},
    {"TargaHugeSize", [](auto& f) { return ReadTarga(f, Targa(65535, 65535, 32, 16)); }, "null", ""},
    // DDS: false and why.
    {"DdsFolder", [](auto& f) { return ReadDds(f, "folder"); }, "false", "file does not open"},
    {"DdsTruncatedHeader", [](auto& f) { return ReadDds(f, Dds(28, 4, 4).substr(0, 60)); }, "false", "not a DDS file"},
    {"DdsTruncatedPixels", [](auto& f) { return ReadDds(f, Dds(28, 4, 4).substr(0, 140)); }, "false",
     "pixel data runs past the end of the file"},
    {"DdsWrongFormat", [](auto& f) { return ReadDds(f, Put32(Dds(98, 4, 4), 128, 45)); }, "false",
     "unsupported DXGI format"},
    {"DdsHugeSize", [](auto& f) { return ReadDds(f, Put32(Put32(Dds(28, 4, 4), 12, 65536), 16, 65536)); }, "false",
     "bad texture size"},
    {"DdsHugeLevel", [](auto& f) { return ReadDds(f, Put32(Put32(Dds(2, 1, 1).substr(0, 148), 12, 16384), 16, 16384)); },
     "false",
     "does not fit the device's 32-bit pitches"},
    {"DdsHugeMipCount", [](auto& f) { return ReadDds(f, Put32(Dds(28, 4, 4), 28, 1000)); }, "false",
     "too many mip levels"},
    // Images: false and why.
    {"ImageFolder", [](auto& f) { return ReadImage(f, "folder"); }, "false", "file does not open"},
    {"ImageTruncated", [](auto& f) { return ReadImage(f, Png().substr(0, 50)); }, "false",
     "a PNG chunk runs past the end of the file"},
    {"ImageWrongType", [](auto& f) { return ReadImage(f, "II*\0 a TIFF file"); }, "false",
     "not a PNG, JPEG, BMP or GIF file"},
    {"ImageHugeSize", [](auto& f) { return ReadImage(f, Put32(Put32(Bmp(), 18, 20000), 22, 20000)); }, "false",
     "an image of 20000 x 20000 pixels is larger than the largest texture"},
    {"ImageHugePng", [](auto& f) { return ReadImage(f, PngSize(Png(), 20000, 20000)); }, "false",
     "the image header does not read"},
    {"ImageHugeClaimForItsFile", [](auto& f) { return ReadImage(f, PngSize(Png(), 8192, 8192)); },
     "false", "the file is too short for an image of 8192 x 8192 pixels"},
    // Icons: null, the icon is skipped.
    {"IconFolder", [](auto& f) { return ReadIcon(f, "folder"); }, "null", ""},
    {"IconTruncated", [](auto& f) { return ReadIcon(f, Icon(1, 40, 22, std::string(10, '\0'))); }, "null", ""},
    {"IconHugeCount", [](auto& f) { return ReadIcon(f, Icon(65535, 40, 22, std::string(48, '\0'))); }, "null", ""},
    {"IconHugeEntry", [](auto& f) { return ReadIcon(f, Icon(1, 0xffffffff, 22, std::string(48, '\0'))); }, "null", ""},
    {"IconHugePngEntry",
     [](auto& f) {
         // An icon entry may hold a complete PNG. The byte count and the offset of 22 in the
         // directory are true here, so the only lie is the 20000 x 20000 in the PNG's own header.
         const std::string png = PngSize(Png(), 20000, 20000);
         return ReadIcon(f, Icon(1, static_cast<uint32_t>(png.size()), 22, png));
     },
     "null", ""},
    // Fonts: false, or an atlas without the glyphs that cannot fit.
    {"FontFolder", [](auto& f) { return BuildFont(f, "folder", 20); }, "false", ""},
    {"FontTruncated", [](auto& f) { return BuildFont(f, FileText(DEFAULT_FONT).substr(0, 5000), 20); }, "false", ""},
    {"FontWrongType", [](auto& f) { return BuildFont(f, Png(), 20); }, "false", ""},
    {"FontHugeSize", [](auto& f) { return BuildFont(f, FileText(DEFAULT_FONT), 32767); }, "built", "W left out"},
    // Settings: false with the report, or the JSON library's error.
    {"SettingsMissing", [](auto& f) { return LoadSettingsText(f, "missing"); }, "false",
     "Could not open project settings file in Orv::LoadSettings"},
    {"SettingsFolder", [](auto& f) { return LoadSettingsText(f, "folder"); }, "false",
     "Could not open project settings file in Orv::LoadSettings"},
    {"SettingsTruncated", [](auto& f) { return LoadSettingsText(f, R"({"window_settings": {"title": "T")"); },
     "json 101", "parse error"},
    {"SettingsWrongType", [](auto& f) { return LoadSettingsText(f, R"({"window_settings": {"title": 5}})"); },
     "json 302", "type must be string, but is number"},
    {"SettingsMissingKey", [](auto& f) { return LoadSettingsText(f, R"({"window_settings": {}})"); }, "json 302",
     "type must be string, but is null"},
    {"SettingsHugeSizes",
     [](auto& f) {
         // The title is a valid string and the sizes are numbers, so the expected complaint about
         // a number in place of a string points to the zeros in debug_features.
         return LoadSettingsText(
             f, R"({"window_settings": {"title": "T", "window_size": {"w": 1e300, "h": -1e300}}, "debug_features": )" +
                    HUGE_ARRAY + "}");
     },
     "json 302", "type must be string, but is number"},
    // Scene folders: the JSON library's error, with a report for a file that cannot be read.
    {"SceneObjectFolder", [](auto& f) { return LoadSceneFiles(f, {{GUID, "folder"}}); }, "json 101", "parse error"},
    {"SceneObjectTruncated", [](auto& f) { return LoadSceneFiles(f, {{GUID, R"({"name": "Spike", "translat)"}}); },
     "json 101", "parse error"},
    {"SceneObjectWrongType", [](auto& f) { return LoadSceneFiles(f, {{GUID, R"({"translation": "up"})"}}); },
     "json 302", "type must be array, but is string"},
    {"SceneObjectMissingKey", [](auto& f) { return LoadSceneFiles(f, {{GUID, R"({"properties": [{"type": "Int"}]})"}}); },
     "json 302", "type must be string, but is null"},
    {"SceneObjectShortArray", [](auto& f) { return LoadSceneFiles(f, {{GUID, R"({"scale": [1, 2]})"}}); },
     "json 401", "out of range"},
    {"SceneObjectHugeCount",
     [](auto& f) { return LoadSceneFiles(f, {{GUID, R"({"transform": )" + HUGE_ARRAY + "}"}}); }, "loaded", ""},
    {"SceneObjectBadName", [](auto& f) { return LoadSceneFiles(f, {{"not-a-guid", "{}"}}); }, "loaded", ""},
    // Object definitions: the JSON library's error.
    {"DefinitionFolder", [](auto& f) { return LoadDefinitionFiles(f, "folder"); }, "json 101", "parse error"},
    {"DefinitionTruncated", [](auto& f) { return LoadDefinitionFiles(f, R"({"properties": [{"name": )"); }, "json 101",
     "parse error"},
    {"DefinitionWrongType", [](auto& f) { return LoadDefinitionFiles(f, R"({"parent-object-definition": "", "properties": [{"name": 1}]})"); },
     "json 302", "type must be string, but is number"},
    {"DefinitionMissingKey", [](auto& f) { return LoadDefinitionFiles(f, R"({"parent-object-definition": "", "properties": [{"name": "A"}]})"); },
     "json 302", "type must be boolean, but is null"},
    {"DefinitionMissingParent", [](auto& f) { return LoadDefinitionFiles(f, R"({"properties": []})"); }, "json 302",
     "type must be string, but is null"},
    // Particle files: the report and the JSON library's error, or wrong values skipped and huge counts cut.
    {"ParticlesMissing", [](auto& f) { return LoadEmitter(f, "missing"); }, "json 101", "parse error"},
    {"ParticlesFolder", [](auto& f) { return LoadEmitter(f, "folder"); }, "json 101", "parse error"},
    {"ParticlesTruncated", [](auto& f) { return LoadEmitter(f, R"({"count": 5, "loop)"); }, "json 101", "parse error"},
    {"ParticlesWrongType", [](auto& f) { return LoadEmitter(f, R"({"count": "many", "Lifetime": 3})"); }, "loaded 0",
     ""},
    {"ParticlesHugeCount", [](auto& f) { return LoadEmitter(f, R"({"count": 1e12})"); }, "loaded 100000",
     "count <= MAX_PARTICLE_COUNT"},
    // Canvases: the JSON library's error.
    {"CanvasMissing", [](auto& f) { return LoadCanvas(f, "missing"); }, "json 101", "parse error"},
    {"CanvasFolder", [](auto& f) { return LoadCanvas(f, "folder"); }, "json 101", "parse error"},
    {"CanvasTruncated", [](auto& f) { return LoadCanvas(f, R"({"uiElements": [{"type": "Image")"); }, "json 101",
     "parse error"},
    {"CanvasWrongType", [](auto& f) { return LoadCanvas(f, R"({"uiElements": [{"type": 7}]})"); }, "json 302",
     "type must be string, but is number"},
    {"CanvasMissingKey", [](auto& f) { return LoadCanvas(f, R"({"uiElements": [{"type": "Toggle", "data": {}}]})"); },
     "json 403", "key 'background' not found"},
    {"CanvasHugeNumbers",
     [](auto& f) {
         // 1e300 is beyond the range of a float, and 1e30 fits a float but no 64-bit integer, so
         // both kinds of narrowing are provoked. The top-level renderOrder is an array where the
         // element's own is a number. The canvas must still load.
         return LoadCanvas(f, R"({"referenceResolution": [1e300, 1e300], "renderOrder": )" + HUGE_ARRAY +
                                  R"(, "uiElements": [{"type": "Text", "renderOrder": 1e30, "data": {"fontSize": 1e30}}]})");
     },
     "loaded", ""},
    // Level colours: the JSON library's error, which ends the start with its text.
    {"LevelColorsFolder", [](auto& f) { return LoadLevelColors(f, "folder"); }, "filesystem_error", "YLevelColors"},
    {"LevelColorsTruncated", [](auto& f) { return LoadLevelColors(f, R"({"Colors": {"Background": [)"); }, "json 101",
     "parse error"},
    {"LevelColorsWrongType",
     [](auto& f) { return LoadLevelColors(f, R"({"Colors": {"Background": [{"YLevel": "high", "Color": [1]}]}})"); },
     "json 302", "type must be number, but is string"},
    {"LevelColorsMissingKey", [](auto& f) { return LoadLevelColors(f, R"({"Colors": {"Character": [{"YLevel": 0}]}})"); },
     "json 403", "key 'Color' not found"},
    {"LevelColorsHugeCount",
     [](auto& f) { return LoadLevelColors(f, R"({"Colors": {"Background": )" + HUGE_ARRAY + "}}"); }, "json 304",
     "cannot use at() with number"},
    // NPCs: the JSON library's error, which the NPC that reads its entry reports.
    {"NpcsFolder", [](auto& f) { return LoadNpc(f, "folder"); }, "filesystem_error", "NPCS.json"},
    {"NpcsTruncated", [](auto& f) { return LoadNpc(f, R"({"Npcs": [{"NpcID": "NpcGuard", "dialogues": [)"); },
     "json 101", "parse error"},
    {"NpcsWrongType",
     [](auto& f) { return LoadNpc(f, R"({"Npcs": [{"NpcID": "NpcGuard", "dialogues": ["Halt", 3]}]})"); },
     "json 302", "type must be string, but is number"},
    {"NpcsMissingKey", [](auto& f) { return LoadNpc(f, R"({"Npcs": [{"NpcID": "NpcGuard", "idleAnimation": {}}]})"); },
     "json 306", "cannot use value() with null"},
    {"NpcsHugeNumbers",
     [](auto& f) {
         // The entry combines a time beyond float range, a very long index list and indexes of
         // 1e300 and -1e300, which no integer type holds. The load must still end without an
         // exception.
         return LoadNpc(f, R"({"Npcs": [{"NpcID": "NpcGuard", "textCharTime": 1e300, "idleAnimation": {"animationIndexes": )" +
                               HUGE_ARRAY + R"(}, "talkAnimation": {"animationIndexes": [1e300, -1e300]}}]})");
     },
     "loaded", ""},
    // Models: false, so no model is made from that file; the reason is in the importer's last error where the
    // file cannot be opened or is no FBX file, while a file that fails to import is refused without one.
    {"FbxFolder", [](auto& f) { return ImportModel(f, "folder"); }, "false", "File could not be read"},
    {"FbxTruncated", [](auto& f) { return ImportModel(f, SkinnedBar().substr(0, 600)); }, "false", ""},
    {"FbxWrongType", [](auto& f) { return ImportModel(f, Wav()); }, "false", "Unexpected file type"},
    {"FbxHugeArray", [](auto& f) { return ImportModel(f, SkinnedBarWithHugeArray()); }, "false", ""},
    // Banks: a result code and one line on standard error; only that bank is refused.
    {"BankFolder", [](auto& f) { return LoadBank(f, "folder"); }, "FMOD_ERR_FILE_NOTFOUND", ""},
    {"BankTruncated", [](auto& f) { return LoadBank(f, R"({"format": "vesk-audio-bank", "version)"); },
     "FMOD_ERR_FORMAT", "parse error"},
    {"BankWrongType",
     [](auto& f) { return LoadBank(f, FMOD::TestFixture::BankJson(R"({"path": "event:/A", "file": 3})")); },
     "FMOD_ERR_FORMAT", "\"file\" is not a string"},
    {"BankMissingKey", [](auto& f) { return LoadBank(f, FMOD::TestFixture::BankJson(R"({"path": "event:/A"})")); },
     "FMOD_ERR_FORMAT", "missing \"file\""},
    {"BankHugeGain",
     [](auto& f) {
         // The fault is in the second argument, which holds the bus. The volume is a number, so it
         // is its range that gets it refused.
         return LoadBank(f, FMOD::TestFixture::BankJson("", R"({"path": "bus:/SFX", "volume": 1e300})"));
     },
     "FMOD_ERR_FORMAT", "\"volume\" is not a number from 0 to 1000"},
    // Sounds: false, so only that event goes silent.
    {"WavFolder", [](auto& f) { return DecodeSound(f, "a.wav", "folder"); }, "false", ""},
    {"WavTruncated", [](auto& f) { return DecodeSound(f, "a.wav", Wav().substr(0, 30)); }, "false", ""},
    {"WavWrongType", [](auto& f) { return DecodeSound(f, "a.wav", Ogg()); }, "false", ""},
    {"WavHugeDataChunk", [](auto& f) { return DecodeSound(f, "a.wav", Put32(Wav(), 40, 0xfffffff0)); }, "decoded 100",
     ""},
    {"OggFolder", [](auto& f) { return DecodeSound(f, "a.ogg", "folder"); }, "false", ""},
    {"OggTruncated", [](auto& f) { return DecodeSound(f, "a.ogg", Ogg().substr(0, 100)); }, "false", ""},
    {"OggWrongType", [](auto& f) { return DecodeSound(f, "a.ogg", Wav()); }, "false", ""},
    {"OggHugeCommentCount",
     [](auto& f) {
         const std::string ogg = Ogg();
         // Finds the comment packet on the second Ogg page, which starts at byte 58. A page header
         // has 27 bytes, the last being the number of segment sizes that follow, so with 3
         // segments the packet would start at 58 + 27 + 3 = 88. The cast keeps a count above 127
         // from turning negative where char is signed.
         const size_t comments = 58 + 27 + static_cast<uint8_t>(ogg[58 + 26]);
         // Skips the packet's type and "vorbis" mark (7 bytes), the length of the vendor text (4)
         // and the text itself (13) to reach the comment count. The 13 must follow the writer's
         // vendor text. 0x40000000 comments would need 4 GB for their length fields alone.
         return DecodeSound(f, "a.ogg", Put32(ogg, comments + 7 + 4 + 13, 0x40000000));
     },
     "false", ""},
    // Compiled shaders: no stage, so the device refuses the shader.
    {"ShaderTruncated", [](auto&) { return ShaderStage("// vesk-sta"); }, "None", ""},
    {"ShaderWrongStage", [](auto&) { return ShaderStage("// vesk-stage: geometry\n#version 450 core\n"); }, "None", ""},
    {"ShaderEmpty", [](auto&) { return ShaderStage(""); }, "None", ""},
};

// GoogleTest finds this through the namespace of BadInput, so it has to stay beside the struct.
// Without it a failing case would print the struct's raw bytes in place of its name.
void PrintTo(const BadInput& aInput, std::ostream* aOut)
{
    *aOut << aInput.myName;
}

// Needs no members: the state of a case is the temporary folder that the test body creates.
class BadInputTest : public testing::TestWithParam<BadInput>
{
};
} // namespace

// Runs once for each row. The label must match exactly, while the message needs only to contain
// the expected part, and on a mismatch the full message is printed.
TEST_P(BadInputTest, EndsOnTheReadersFailurePathWithAClearMessage)
{
    const BadInput& input = GetParam();
    // Outlives the read and both checks, so a case's files are there for as long as its reader
    // runs.
    TempFolder folder(true);
    const Outcome outcome = input.myRead(folder);
    EXPECT_EQ(outcome.myPath, input.myPath);
    EXPECT_NE(outcome.myMessage.find(input.myMessage), std::string::npos) << outcome.myMessage;
}

INSTANTIATE_TEST_SUITE_P(EveryReader, BadInputTest, testing::ValuesIn(BAD_INPUTS),
                         [](const testing::TestParamInfo<BadInput>& aInfo) { return aInfo.param.myName; });
