// The Targa reader against small hand-built files: exact pixels, and every refusal.
#include "vesk/loaders/TargaLoader.h"

#include "support/AssertCapture.h"
#include "support/TargaFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orv;

namespace
{
using Orv::Test::TargaFile;

// A 2 x 2 file stored bottom-up in B, G, R, A: first row blue, green; second row red, white.
TargaFile Sample()
{
    TargaFile file;
    file.myWidth = 2;
    file.myHeight = 2;
    file.myPixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    return file;
}

// Replaces image.tga on each call and takes ownership of the image the loader returns. The pointer
// is null when the loader refuses the bytes.
std::unique_ptr<TargaImage> Load(const Orv::Test::TempFolder& aFolder, const std::string& aBytes)
{
    const std::filesystem::path path = aFolder.Write("image.tga", aBytes);
    return std::unique_ptr<TargaImage>(LoadTargaFile(path.wstring().c_str()));
}

// Sample() with its rows in top-down order and red and blue exchanged: red, white, then blue,
// green.
const std::vector<uint8_t> EXPECTED_RGBA = {255, 0, 0, 255, 255, 255, 255, 255, 0, 0, 255, 255, 0, 255, 0, 255};
} // namespace

TEST(LoadTargaFile, FlipsRowsAndSwapsToRgba)
{
    Orv::Test::TempFolder folder;
    // A Targa file may carry an id field between header and pixels. With length 3 the pixels start
    // three bytes later, and a loader that didn't skip them would give shifted colours.
    for (const uint8_t idLength : {uint8_t{0}, uint8_t{3}})
    {
        TargaFile file = Sample();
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
    TargaFile depth24 = Sample();
    depth24.myDepth = 24;
    TargaFile rle = Sample();
    rle.myImageType = 10;
    TargaFile huge = Sample();
    // At 4 bytes per pixel this size claims 17,179,344,900 bytes, more than 32 bits can count, so
    // a wrapped product could look small enough to pass.
    huge.myWidth = 65535;
    huge.myHeight = 65535;
    // The Targa header takes 18 bytes, so the first 10 end inside it; dropping the last byte cuts
    // into the pixels.
    const std::string good = Sample().Bytes();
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
    // Collects the loader's assert so that the test can look at it. The text checked below is the
    // asserted expression itself, so rewording it in the loader breaks this test.
    Orv::Test::ScopedAssertCapture capture;
    const std::filesystem::path path = folder.GetPath() / "missing.tga";
    EXPECT_EQ(LoadTargaFile(path.wstring().c_str()), nullptr);
    EXPECT_TRUE(capture.Contains("fp != NULL"));
}
