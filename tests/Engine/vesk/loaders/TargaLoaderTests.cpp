// The Targa reader against small hand-built files: exact pixels, and every refusal.
#include "vesk/loaders/TargaLoader.h"

#include "support/AssertCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orv;

namespace
{
struct TargaFile
{
    uint8_t myIdLength = 0;
    uint8_t myImageType = 2;
    uint8_t myDepth = 32;
    uint16_t myWidth = 2;
    uint16_t myHeight = 2;
    // Stored rows bottom-up in B, G, R, A: first row blue, green; second row red, white.
    std::vector<uint8_t> myPixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

    std::string Bytes() const
    {
        std::string out(18, '\0');
        out[0] = static_cast<char>(myIdLength);
        out[2] = static_cast<char>(myImageType);
        out[12] = static_cast<char>(myWidth & 0xff);
        out[13] = static_cast<char>(myWidth >> 8);
        out[14] = static_cast<char>(myHeight & 0xff);
        out[15] = static_cast<char>(myHeight >> 8);
        out[16] = static_cast<char>(myDepth);
        out += std::string(myIdLength, 'I');
        out.append(myPixels.begin(), myPixels.end());
        return out;
    }
};

std::unique_ptr<TargaImage> Load(const Orv::Test::TempFolder& aFolder, const std::string& aBytes)
{
    const std::filesystem::path path = aFolder.Write("image.tga", aBytes);
    return std::unique_ptr<TargaImage>(LoadTargaFile(path.wstring().c_str()));
}

const std::vector<uint8_t> EXPECTED_RGBA = {255, 0, 0, 255, 255, 255, 255, 255, 0, 0, 255, 255, 0, 255, 0, 255};
} // namespace

TEST(LoadTargaFile, FlipsRowsAndSwapsToRgba)
{
    Orv::Test::TempFolder folder;
    for (const uint8_t idLength : {uint8_t{0}, uint8_t{3}})
    {
        TargaFile file;
        file.myIdLength = idLength;
        const std::unique_ptr<TargaImage> image = Load(folder, file.Bytes());
        ASSERT_NE(image, nullptr) << "id length " << int(idLength);
        EXPECT_EQ(image->myWidth, 2);
        EXPECT_EQ(image->myHeight, 2);
        EXPECT_EQ(image->myBitsPerPixel, 32);
        EXPECT_EQ(std::vector<uint8_t>(image->myData, image->myData + 16), EXPECTED_RGBA);
    }
}

TEST(LoadTargaFile, RefusesFilesOutsideTheSubset)
{
    Orv::Test::TempFolder folder;
    TargaFile depth24;
    depth24.myDepth = 24;
    TargaFile rle;
    rle.myImageType = 10;
    TargaFile huge;
    huge.myWidth = 65535;
    huge.myHeight = 65535;
    const std::string good = TargaFile{}.Bytes();
    const struct
    {
        const char* myName;
        std::string myBytes;
    } cases[] = {
        {"depth 24", depth24.Bytes()},
        {"run-length encoded", rle.Bytes()},
        {"truncated pixels", good.substr(0, good.size() - 1)},
        {"truncated header", good.substr(0, 10)},
        {"huge size, little data", huge.Bytes()},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Load(folder, c.myBytes), nullptr) << c.myName;
    }
}

TEST(LoadTargaFile, MissingFileReportsAndGivesNull)
{
    Orv::Test::TempFolder folder;
    Orv::Test::ScopedAssertCapture capture;
    const std::filesystem::path path = folder.GetPath() / "missing.tga";
    EXPECT_EQ(LoadTargaFile(path.wstring().c_str()), nullptr);
    EXPECT_TRUE(capture.Contains("fp != NULL"));
}
