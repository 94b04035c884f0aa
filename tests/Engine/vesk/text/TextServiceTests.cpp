// Fonts through the service and texts drawn on a windowless engine: cache, queued and immediate rendering,
// sampling by size, the outline border in pixels.
#include "vesk/text/TextService.h"

#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/graphics/DX11.h"
#include "vesk/text/Text.h"

#include "support/GraphicsTestEngine.h"

#include "D3D11/D3D11TestSeams.h"
#include "D3D11/Direct3D11.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <regex>
#include <string>
#include <vector>

namespace
{
using namespace Orv;
using Orv::Test::Drawer;
using Orv::Test::GraphicsTestEngine;
using Orv::Test::InstancedDrawCounts;
using Orv::Test::InstancedDraws;

auto* const gEngine = testing::AddGlobalTestEnvironment(new GraphicsTestEngine());

const char* const FONT = "Text/arial.ttf";

TextService& Service()
{
    return *Engine::GetInstance()->GetTextService();
}

class TextServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GraphicsTestEngine::BeginFrame();
        D3D11Test::ClearDraws();
    }
    void TearDown() override
    {
        Drawer().my2DQueue.clear();
        D3D11Test::ResetFailures();
    }
};

TEST_F(TextServiceTest, FontsAreSharedByPathSizeAndBorderAndRebuiltOnceReleased)
{
    auto plain = Service().GetOrLoadFont(FONT, 20, 0);
    const auto bordered = Service().GetOrLoadFont(FONT, 20, 2);
    ASSERT_TRUE(plain && bordered);
    EXPECT_NE(plain, bordered);
    EXPECT_EQ(Service().GetOrLoadFont(FONT, 20, 0), plain);
    EXPECT_EQ(plain->myAtlasWidth, 1024);
    EXPECT_NE(plain->myTexture, nullptr);

    // The cache holds fonts weakly: once the last holder lets go the font is freed and a new one is built.
    const std::weak_ptr<InternalTextAndFontData> watch = plain;
    plain.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_NE(Service().GetOrLoadFont(FONT, 20, 0), nullptr);
}

// Each font is built in the full-size atlas the one before it left: a font built after a larger and a bordered one
// has the atlas and glyphs of the same font built by a service of its own, and the full-size atlas is not kept.
TEST_F(TextServiceTest, AFontBuiltAfterOthersIsTheFontBuiltAlone)
{
    TextService alone;
    ASSERT_EQ(alone.Init(), 0);
    const auto expected = alone.GetOrLoadFont(FONT, 14, 0);
    ASSERT_TRUE(expected);
    TextService service;
    ASSERT_EQ(service.Init(), 0);
    const auto large = service.GetOrLoadFont(FONT, 60, 0);
    const auto bordered = service.GetOrLoadFont(FONT, 30, 3);
    const auto built = service.GetOrLoadFont(FONT, 14, 0);
    ASSERT_TRUE(large && bordered && built);
    EXPECT_EQ(built->myAtlasHeight, expected->myAtlasHeight);
    EXPECT_TRUE(built->myAtlasPixels == expected->myAtlasPixels);
    EXPECT_EQ(built->myAtlasPixels.capacity(), built->myAtlasPixels.size());
    for (int c = 32; c < 256; ++c)
    {
        EXPECT_EQ(built->myGlyphs[c].myUVMinY, expected->myGlyphs[c].myUVMinY) << c;
        EXPECT_EQ(built->myGlyphs[c].myUVMaxX, expected->myGlyphs[c].myUVMaxX) << c;
    }
}

// Every UI text is built on the placeholder font before it takes its own, so the service keeps that one loaded:
// dropping the last text on it does not free its atlas (a canvas load would otherwise rebuild it per text).
TEST_F(TextServiceTest, ThePlaceholderFontStaysLoadedWithoutHolders)
{
    const std::weak_ptr<InternalTextAndFontData> watch =
        Service().GetOrLoadFont(Text::PLACEHOLDER_FONT, Text::PLACEHOLDER_FONT_SIZE, 0);
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(Service().GetOrLoadFont(Text::PLACEHOLDER_FONT, Text::PLACEHOLDER_FONT_SIZE, 0), watch.lock());
    // The same file at another size or with a border is cached weakly as any font.
    std::weak_ptr<InternalTextAndFontData> bordered =
        Service().GetOrLoadFont(Text::PLACEHOLDER_FONT, Text::PLACEHOLDER_FONT_SIZE, 1);
    EXPECT_TRUE(bordered.expired());
}

TEST_F(TextServiceTest, UnloadableFontsGiveAnEmptyFont)
{
    EXPECT_EQ(Service().GetOrLoadFont(FONT, -1, 0), nullptr);
    EXPECT_EQ(Service().GetOrLoadFont("Text/missing.ttf", 20, 0), nullptr);
    D3D11Test::FailCall(D3D11Test::Call::CreateTexture2D);
    EXPECT_EQ(Service().GetOrLoadFont(FONT, 31, 0), nullptr);
    // The failed entry does not stick: the next request loads.
    EXPECT_NE(Service().GetOrLoadFont(FONT, 31, 0), nullptr);

    Text empty(&Service(), nullptr);
    empty.SetText("abc");
    const uint32_t before = GetDrawCallCounter();
    EXPECT_FALSE(empty.Render(true));
    EXPECT_EQ(GetDrawCallCounter(), before);
    EXPECT_FLOAT_EQ(empty.GetWidth(), 0.f);
    EXPECT_FLOAT_EQ(empty.GetLineHeight(), 0.f);
}

TEST_F(TextServiceTest, QueuedTextPlacesLinesAndCapsAt128Glyphs)
{
    Text text(FONT, 20, 0);
    ASSERT_TRUE(text.GetFont());
    text.mySortOrder = 10;
    text.SetPosition({50.f, 100.f});
    text.SetText("a\nb");
    const uint32_t before = GetDrawCallCounter();
    ASSERT_TRUE(text.Render(false));
    // The batch the render opens closes empty: one draw, and the glyphs wait in the queue.
    EXPECT_EQ(GetDrawCallCounter() - before, 1u);
    ASSERT_EQ(Drawer().my2DQueue.size(), 3u);
    // The default font (Liberation Sans) at 20 points and 100 dpi: "a" and "b" start 1 pixel right of the pen,
    // "b" rises 20 pixels above its baseline, and lines are 32 pixels apart: the height of 2355 units at
    // 20 x 100 / 72 pixels per 2048-unit em, 31.94, rounded.
    const Sprite2DInstanceData& a = *Drawer().my2DQueue[0].my2DInstances;
    const Sprite2DInstanceData& b = *Drawer().my2DQueue[2].my2DInstances;
    EXPECT_FLOAT_EQ(a.myPosition.x, 51.f);
    EXPECT_FLOAT_EQ(b.myPosition.x, 51.f);
    EXPECT_FLOAT_EQ(b.myPosition.y, 100.f + 20.f - 32.f);
    EXPECT_EQ(b.mySortOrder, 13);
    EXPECT_EQ(b.myPivot, (Vector2f{0.f, 0.f}));

    Drawer().my2DQueue.clear();
    text.SetText(std::string(200, 'x'));
    ASSERT_TRUE(text.Render(false));
    ASSERT_EQ(Drawer().my2DQueue.size(), 128u);
    EXPECT_EQ(Drawer().my2DQueue.back().my2DInstances->mySortOrder, 10 + 128);

    // A canvas may set the order to the top of the range; the glyphs above it stay there.
    Drawer().my2DQueue.clear();
    text.mySortOrder = INT_MAX - 1;
    text.SetText("abc");
    ASSERT_TRUE(text.Render(false));
    ASSERT_EQ(Drawer().my2DQueue.size(), 3u);
    EXPECT_EQ(Drawer().my2DQueue[0].my2DInstances->mySortOrder, INT_MAX);
    EXPECT_EQ(Drawer().my2DQueue[2].my2DInstances->mySortOrder, INT_MAX);
}

TEST_F(TextServiceTest, OneTextQueuedTwiceInAFrameDrawsBothLines)
{
    Text text(FONT, 20, 0);
    text.SetText("ab");
    text.SetPosition({10.f, 200.f});
    ASSERT_TRUE(text.Render(false));
    text.SetText("cd");
    text.SetPosition({10.f, 150.f});
    ASSERT_TRUE(text.Render(false));
    ASSERT_EQ(Drawer().my2DQueue.size(), 4u);
    EXPECT_NE(Drawer().my2DQueue[0].my2DInstances, Drawer().my2DQueue[2].my2DInstances);
    EXPECT_GT(Drawer().my2DQueue[0].my2DInstances->myPosition.y, 190.f);
    EXPECT_LT(Drawer().my2DQueue[2].my2DInstances->myPosition.y, 170.f);

    D3D11Test::ClearDraws();
    Drawer().DrawQueued2D();
    const std::vector<UINT> counts = InstancedDrawCounts();
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0u), 4u);
}

TEST_F(TextServiceTest, ImmediateTextsSamplePointBelowSize18AndBilinearFrom18)
{
    for (const auto& [size, filter] :
         {std::pair{17, D3D11_FILTER_MIN_MAG_MIP_POINT}, std::pair{18, D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT}})
    {
        Text text(FONT, size, 0);
        text.SetText("Hi");
        D3D11Test::ClearDraws();
        ASSERT_TRUE(text.Render(true));
        const auto draws = InstancedDraws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].myInstanceCount, 2u);
        ASSERT_NE(draws[0].myPSSamplers[0], nullptr);
        D3D11_SAMPLER_DESC desc = {};
        draws[0].myPSSamplers[0]->GetDesc(&desc);
        EXPECT_EQ(desc.Filter, filter) << size;
        EXPECT_EQ(desc.AddressU, D3D11_TEXTURE_ADDRESS_CLAMP);
    }
}

// The same font record with the atlas as it was built, 1024 x 1024: the trimmed rows padded back with zeros and the
// v coordinates scaled back.
std::shared_ptr<InternalTextAndFontData> FullAtlasCopy(const InternalTextAndFontData& aFont)
{
    auto full = std::make_shared<InternalTextAndFontData>();
    full->myGlyphs = aFont.myGlyphs;
    const float scale = static_cast<float>(aFont.myAtlasHeight) / InternalTextAndFontData::ATLAS_SIZE;
    for (InternalTextAndFontData::Glyph& glyph : full->myGlyphs)
    {
        glyph.myUVMinY *= scale;
        glyph.myUVMaxY *= scale;
    }
    full->mySpaceAdvance = aFont.mySpaceAdvance;
    full->myFontSize = aFont.myFontSize;
    full->myAscent = aFont.myAscent;
    full->myDescent = aFont.myDescent;
    full->myLineGap = aFont.myLineGap;
    full->myLineHeight = aFont.myLineHeight;
    full->myAtlasPixels = aFont.myAtlasPixels;
    full->myAtlasPixels.resize(static_cast<size_t>(InternalTextAndFontData::ATLAS_SIZE) *
                               InternalTextAndFontData::ATLAS_SIZE);
    EXPECT_TRUE(TextService::CreateAtlasTexture(*full));
    return full;
}

// The last characters of the range sit in the atlas's last rows.
const char* const ALL_ROWS = "Hg qW|_\n\xc6\xd8\xe7\xfe\xff";

std::vector<uint8_t> DrawnFrame(const std::shared_ptr<InternalTextAndFontData>& aFont, float aScale,
                                const char* aString = ALL_ROWS, float aY = 200.f)
{
    GraphicsTestEngine::BeginFrame();
    Text text(&Service(), aFont);
    text.SetText(aString);
    text.SetScale(aScale);
    text.SetPosition({20.f, aY});
    EXPECT_TRUE(text.Render(true));
    return GraphicsTestEngine::ReadFrame();
}

// Atlases are cut to the rows their glyphs use; every text, at any size it can be read at, draws the same pixels
// as from the full 1024 x 1024 atlas.
TEST_F(TextServiceTest, TrimmedAtlasesDrawTheSameFramesAsFullOnes)
{
    for (const auto& [size, border] : {std::pair{14, 0}, std::pair{22, 0}, std::pair{20, 2}, std::pair{60, 0}})
    {
        const auto trimmed = Service().GetOrLoadFont(FONT, size, static_cast<uint8_t>(border));
        ASSERT_TRUE(trimmed);
        EXPECT_EQ(trimmed->myAtlasPixels.size(), static_cast<size_t>(trimmed->myAtlasHeight) * 1024u);
        if (size < 60)
        {
            EXPECT_LT(trimmed->myAtlasHeight, 1024) << size;
        }
        const auto full = FullAtlasCopy(*trimmed);
        for (const float scale : {1.f, 0.7f, 0.5f, 0.3f, 0.125f, 0.06f})
        {
            EXPECT_TRUE(DrawnFrame(trimmed, scale) == DrawnFrame(full, scale))
                << "size " << size << " border " << border << " scale " << scale;
        }
    }
}

// The hardest case by hand: one glyph, a solid block whose last row is the last but one of a power of two, drawn
// smaller than it was rendered so that coarser mip levels are sampled right along its bottom edge.
TEST_F(TextServiceTest, ATrimmedAtlasKeepsTheRowsBelowTheGlyphsThatCoarserLevelsSample)
{
    auto font = std::make_shared<InternalTextAndFontData>();
    font->myFontSize = 30; // sampled bilinearly
    font->myLineHeight = 60.f;
    InternalTextAndFontData::Glyph& glyph = font->myGlyphs['A'];
    glyph = {0.f, 200.f / 1024, 60.f / 1024, 255.f / 1024, 60, 55, 64, 0, 0, 55, 'A'};
    font->myAtlasPixels.assign(1024u * 1024u, 0u);
    for (int row = 200; row < 255; ++row)
    {
        std::fill_n(font->myAtlasPixels.begin() + row * 1024, 60, 0xffffffffu);
    }
    TextService::TrimAtlasToGlyphs(*font);
    EXPECT_EQ(font->myAtlasHeight, 512);
    ASSERT_TRUE(TextService::CreateAtlasTexture(*font));
    const auto full = FullAtlasCopy(*font);
    // Sizes half-way between two levels reach furthest down the coarser one; so do some offsets within a pixel.
    for (const float scale : {1.f, 0.5f, 0.354f, 0.25f, 0.177f, 0.125f, 0.088f})
    {
        for (const float y : {200.f, 200.25f, 200.5f, 200.75f})
        {
            EXPECT_TRUE(DrawnFrame(font, scale, "A", y) == DrawnFrame(full, scale, "A", y))
                << "scale " << scale << " at " << y;
        }
    }
}

// Every level of the texture, read back.
std::vector<std::vector<uint8_t>> AtlasLevels(ID3D11ShaderResourceView* aView)
{
    ID3D11Resource* resource = nullptr;
    aView->GetResource(&resource);
    auto* texture = static_cast<ID3D11Texture2D*>(resource);
    D3D11_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc);
    std::vector<std::vector<uint8_t>> levels;
    for (UINT mip = 0; mip < desc.MipLevels; ++mip)
    {
        levels.push_back(D3D11Test::ReadTexture(texture, mip));
    }
    resource->Release();
    return levels;
}

// The same pixels uploaded to a texture whose levels the device's GenerateMips makes.
std::vector<std::vector<uint8_t>> DeviceGeneratedLevels(const std::vector<uint32_t>& aPixels, UINT aWidth, UINT aHeight)
{
    D3D11_TEXTURE2D_DESC desc{};
    desc.Width = aWidth;
    desc.Height = aHeight;
    desc.MipLevels = 0;
    desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.SampleDesc.Count = 1;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET;
    desc.MiscFlags = D3D11_RESOURCE_MISC_GENERATE_MIPS;
    ID3D11Texture2D* texture = nullptr;
    EXPECT_EQ(DX11::Device->CreateTexture2D(&desc, nullptr, &texture), S_OK);
    if (texture == nullptr)
    {
        return {};
    }
    DX11::Context->UpdateSubresource(texture, 0, nullptr, aPixels.data(), aWidth * 4, 0);
    ID3D11ShaderResourceView* view = nullptr;
    EXPECT_EQ(DX11::Device->CreateShaderResourceView(texture, nullptr, &view), S_OK);
    texture->Release();
    DX11::Context->GenerateMips(view);
    std::vector<std::vector<uint8_t>> levels = AtlasLevels(view);
    view->Release();
    return levels;
}

TEST(TextServiceAtlasLevels, HalvingAveragesEachChannelInRoundedPairsAlongTheRowFirst)
{
    // R: 255, 0 / 0, 0: the row means 128 and 0, then 64 (a plain rounded mean of four would give 64 too);
    // G: 0, 1 / 0, 0: 1 and 0, then 1 (the rounded mean of four, 0.25, gives 0); B: 0, 0 / 1, 2: 0 and 2, then 1;
    // A: 255 everywhere. A carry must not cross into the next channel.
    const std::vector<uint32_t> square = {0xff0000ffu, 0xff000100u, 0xff010000u, 0xff020000u};
    EXPECT_EQ(TextService::HalveAtlasLevel(square, 2, 2), (std::vector<uint32_t>{0xff010140u}));
    // One row: pairs only; 0xff and 0x00 in every byte give 0x80 in every byte.
    const std::vector<uint32_t> row = {0x0a0a0a0au, 0x14141414u, 0xff00ff00u, 0x00ff00ffu};
    EXPECT_EQ(TextService::HalveAtlasLevel(row, 4, 1), (std::vector<uint32_t>{0x0f0f0f0fu, 0x80808080u}));
    // One column: pairs down the column.
    const std::vector<uint32_t> column = {0x00000003u, 0x00000004u};
    EXPECT_EQ(TextService::HalveAtlasLevel(column, 1, 2), (std::vector<uint32_t>{0x00000004u}));
}

// The atlas's levels are made without the device's GenerateMips, to its bytes: real atlases (trimmed, full,
// bordered) and noise, whose every rounding shows.
TEST_F(TextServiceTest, AtlasLevelsAreTheBytesTheDevicesGenerateMipsMakes)
{
    std::vector<std::shared_ptr<InternalTextAndFontData>> fonts;
    for (const auto& [size, border] : {std::pair{14, 0}, std::pair{22, 0}, std::pair{20, 2}, std::pair{60, 0}})
    {
        fonts.push_back(Service().GetOrLoadFont(FONT, size, static_cast<uint8_t>(border)));
        ASSERT_TRUE(fonts.back());
    }
    fonts.push_back(FullAtlasCopy(*fonts[0]));
    for (const auto& [width, height] : {std::pair{1024, 64}, std::pair{8, 256}, std::pair{1, 1}})
    {
        auto noise = std::make_shared<InternalTextAndFontData>();
        noise->myAtlasWidth = width;
        noise->myAtlasHeight = height;
        uint32_t seed = 12345u;
        for (int i = 0; i < width * height; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            noise->myAtlasPixels.push_back(seed);
        }
        ASSERT_TRUE(TextService::CreateAtlasTexture(*noise));
        fonts.push_back(noise);
    }
    for (const std::shared_ptr<InternalTextAndFontData>& font : fonts)
    {
        SCOPED_TRACE(std::to_string(font->myFontSize) + " " + std::to_string(font->myAtlasWidth) + " x " +
                     std::to_string(font->myAtlasHeight));
        const std::vector<std::vector<uint8_t>> ours = AtlasLevels(font->myAtlasView);
        const std::vector<std::vector<uint8_t>> device = DeviceGeneratedLevels(
            font->myAtlasPixels, static_cast<UINT>(font->myAtlasWidth), static_cast<UINT>(font->myAtlasHeight));
        ASSERT_EQ(ours.size(), device.size());
        ASSERT_GT(ours.size(), font->myAtlasWidth > 1 ? 1u : 0u);
        for (size_t level = 0; level < ours.size(); ++level)
        {
            EXPECT_TRUE(ours[level] == device[level]) << "level " << level;
        }
    }
}

TEST_F(TextServiceTest, BorderedTextShowsADarkOutlineAroundLightGlyphs)
{
    GraphicsTestEngine::BeginFrame({0.5f, 0.5f, 0.5f, 1.f});
    Text text(FONT, 60, 2);
    text.SetText("H");
    text.SetPosition({100.f, 150.f});
    ASSERT_TRUE(text.Render(true));
    const std::vector<uint8_t> frame = GraphicsTestEngine::ReadFrame();
    // Walk a row through the middle of the letter: grey, dark outline, light stem, ... , grey.
    const InternalTextAndFontData::Glyph& glyph = text.GetFont()->myGlyphs['H'];
    const int row = 150 + glyph.myBitmapTop - glyph.myCellHeight / 3;
    std::string pattern;
    for (int x = 90; x < 100 + glyph.myCellWidth + 10; ++x)
    {
        const int r = GraphicsTestEngine::PixelFromBottom(frame, x, row)[0];
        const char kind = r < 90 ? 'd' : r > 200 ? 'l' : 'g';
        if (pattern.empty() || pattern.back() != kind)
        {
            pattern.push_back(kind);
        }
    }
    // Anti-aliased edges may leave one grey step between the outline and the stem.
    const std::string starts[] = {"gdldg", "gdgldg", "gdlgdg", "gdglgdg"};
    EXPECT_TRUE(std::ranges::any_of(starts, [&](const std::string& aStart) { return pattern.starts_with(aStart); }))
        << pattern;
}
} // namespace
