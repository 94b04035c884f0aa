// Font loading and caching, the atlas texture, and drawing texts as sprites.
#include "vesk/text/TextService.h"

#include "vesk/core/Hash.h"
#include "vesk/core/StartTimings.h"
#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/DX11.h"
#include "vesk/graphics/GraphicsEngine.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/loaders/Texture.h"
#include "vesk/settings/Settings.h"
#include "vesk/text/FontAtlasBuilder.h"
#include "vesk/text/Text.h"

#include "D3D11/Direct3D11.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace Orv
{
namespace
{
// Sizes from this one up are sampled bilinearly, smaller ones by nearest texel so small glyphs stay crisp.
constexpr int BILINEAR_FONT_SIZE = 18;

// Threads that help render a font's glyphs besides the calling one: the start builds a dozen fonts in a row.
int HelperThreads()
{
    constexpr unsigned MOST_HELPERS = 3;
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(cores > 1 ? std::min(cores - 1, MOST_HELPERS) : 0u);
}
} // namespace

size_t TextService::KeyHash::operator()(const std::string& aKey) const
{
    // Every byte counts: a border of 0 puts a NUL inside the key.
    return static_cast<size_t>(Fnv1a64(std::string_view(aKey.data(), aKey.size())));
}

TextService::~TextService()
{
    if (myLibrary)
    {
        FT_Done_FreeType(myLibrary);
    }
}

int TextService::Init()
{
    if (myLibrary)
    {
        return 0;
    }
    return FT_Init_FreeType(&myLibrary);
}

std::shared_ptr<InternalTextAndFontData> TextService::GetOrLoadFont(const std::string& aPath, int aSize,
                                                                    uint8_t aBorder)
{
    if (aSize == -1)
    {
        return nullptr;
    }
    const std::string resolved = ResolveAssetPath(aPath);
    std::string key = resolved + "-" + std::to_string(aSize) + "-";
    key.push_back(static_cast<char>(aBorder));

    std::weak_ptr<InternalTextAndFontData>& cached = myFontCache[key];
    if (std::shared_ptr<InternalTextAndFontData> font = cached.lock())
    {
        return font;
    }
    // The entry is written before the load; a failed load leaves it expired for the next request to replace. The
    // builder sizes and clears the atlas pixels itself, in the storage the last build left.
    auto font = std::make_shared<InternalTextAndFontData>();
    cached = font;
    font->myFontSize = aSize;
    font->myKey = key;
    StartTimings::Steps steps;
    font->myAtlasPixels.swap(myAtlasScratch);
    if (resolved.empty() || !FontAtlasBuilder::Build(myLibrary, resolved, aSize, aBorder, *font, HelperThreads()))
    {
        myAtlasScratch.swap(font->myAtlasPixels);
        return nullptr;
    }
    TrimAtlasToGlyphs(*font, &myAtlasScratch);
    if (steps.IsEnabled())
    {
        steps.SetPrefix("font " + aPath + " " + std::to_string(aSize) + " border " + std::to_string(aBorder) + ": ");
    }
    steps.End("glyphs");
    if (!CreateAtlasTexture(*font))
    {
        return nullptr;
    }
    steps.End("atlas texture");
    if (aSize == Text::PLACEHOLDER_FONT_SIZE && aBorder == 0 && aPath == Text::PLACEHOLDER_FONT)
    {
        myPlaceholderFont = font;
    }
    return font;
}

void TextService::TrimAtlasToGlyphs(InternalTextAndFontData& aFont, std::vector<uint32_t>* aFullAtlas)
{
    constexpr int SIZE = InternalTextAndFontData::ATLAS_SIZE;
    if (aFont.myAtlasPixels.size() != static_cast<size_t>(SIZE) * SIZE)
    {
        return;
    }
    // Every row a glyph cell reaches, and every row holding a pixel (edge offsets and a stroked border can put
    // one a row past its cell).
    int used = 0;
    for (const InternalTextAndFontData::Glyph& glyph : aFont.myGlyphs)
    {
        used = std::max(used, static_cast<int>(std::ceil(glyph.myUVMaxY * SIZE)));
    }
    for (int row = SIZE - 1; row >= used; --row)
    {
        const auto begin = aFont.myAtlasPixels.begin() + static_cast<std::ptrdiff_t>(row) * SIZE;
        if (std::any_of(begin, begin + SIZE, [](uint32_t aPixel) { return aPixel != 0; }))
        {
            used = row + 1;
            break;
        }
    }
    // The power of two at least twice the rows used. Both heights being powers of two, the rescaled coordinates
    // are exact (v x height is the texel row v x 1024 was), so every draw samples the same texels at the same
    // level. A coarser level k holds the full atlas's rows as far as it has rows; a glyph drawn smaller reads its
    // level a little past used / 2^k rows, which the margin keeps inside the shorter atlas down to its one-row
    // level (a text shown at 1 / height of its size).
    int height = 1;
    while (height < 2 * used && height < SIZE)
    {
        height *= 2;
    }
    const float scale = static_cast<float>(SIZE) / static_cast<float>(height);
    for (InternalTextAndFontData::Glyph& glyph : aFont.myGlyphs)
    {
        glyph.myUVMinY *= scale;
        glyph.myUVMaxY *= scale;
    }
    std::vector<uint32_t> rows(aFont.myAtlasPixels.begin(),
                               aFont.myAtlasPixels.begin() + static_cast<std::ptrdiff_t>(SIZE) * height);
    if (aFullAtlas != nullptr)
    {
        *aFullAtlas = std::move(aFont.myAtlasPixels);
    }
    aFont.myAtlasPixels = std::move(rows);
    aFont.myAtlasWidth = SIZE;
    aFont.myAtlasHeight = height;
}

namespace
{
bool IsPowerOfTwo(UINT aValue)
{
    return aValue != 0 && (aValue & (aValue - 1)) == 0;
}

// The mean of two pixels, each byte on its own with a half rounded up: (x + y + 1) / 2 per channel.
uint32_t AveragePixels(uint32_t aFirst, uint32_t aSecond)
{
    return (aFirst | aSecond) - (((aFirst ^ aSecond) & 0xfefefefeu) >> 1);
}

// The texture with the whole chain of aLevels given as its initial data, and its view.
ID3D11ShaderResourceView* CreateMippedTexture(UINT aWidth, UINT aHeight,
                                              const std::vector<const std::vector<uint32_t>*>& aLevels)
{
    D3D11_TEXTURE2D_DESC desc = {};
    desc.Width = aWidth;
    desc.Height = aHeight;
    desc.MipLevels = static_cast<UINT>(aLevels.size());
    desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.SampleDesc.Count = 1;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    std::vector<D3D11_SUBRESOURCE_DATA> initial;
    UINT width = aWidth;
    for (const std::vector<uint32_t>* level : aLevels)
    {
        initial.push_back({level->data(), width * 4, 0});
        width = std::max(1u, width / 2);
    }
    ID3D11Texture2D* texture = nullptr;
    if (FAILED(DX11::Device->CreateTexture2D(&desc, initial.data(), &texture)))
    {
        return nullptr;
    }
    ID3D11ShaderResourceView* view = nullptr;
    const HRESULT result = DX11::Device->CreateShaderResourceView(texture, nullptr, &view);
    texture->Release();
    return FAILED(result) ? nullptr : view;
}

// The texture with level 0 uploaded and the rest made by the device.
ID3D11ShaderResourceView* CreateDeviceMippedTexture(UINT aWidth, UINT aHeight, const std::vector<uint32_t>& aPixels)
{
    D3D11_TEXTURE2D_DESC desc = {};
    desc.Width = aWidth;
    desc.Height = aHeight;
    desc.MipLevels = 0; // the full chain
    desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.SampleDesc.Count = 1;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET;
    desc.MiscFlags = D3D11_RESOURCE_MISC_GENERATE_MIPS;
    ID3D11Texture2D* texture = nullptr;
    if (FAILED(DX11::Device->CreateTexture2D(&desc, nullptr, &texture)))
    {
        return nullptr;
    }
    DX11::Context->UpdateSubresource(texture, 0, nullptr, aPixels.data(), aWidth * 4, 0);
    ID3D11ShaderResourceView* view = nullptr;
    const HRESULT result = DX11::Device->CreateShaderResourceView(texture, nullptr, &view);
    texture->Release();
    if (FAILED(result))
    {
        return nullptr;
    }
    DX11::Context->GenerateMips(view);
    return view;
}
} // namespace

std::vector<uint32_t> TextService::HalveAtlasLevel(const std::vector<uint32_t>& aLevel, int aWidth, int aHeight)
{
    const int width = std::max(1, aWidth / 2);
    const int height = std::max(1, aHeight / 2);
    // A side already at one pixel pairs each pixel with itself.
    const int nextColumn = aWidth > 1 ? 1 : 0;
    const int nextRow = aHeight > 1 ? aWidth : 0;
    std::vector<uint32_t> result(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
    {
        const uint32_t* top = aLevel.data() + static_cast<size_t>(y) * (aHeight > 1 ? 2 : 1) * aWidth;
        uint32_t* out = result.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
        {
            const uint32_t* pixel = top + static_cast<size_t>(x) * (aWidth > 1 ? 2 : 1);
            out[x] = AveragePixels(AveragePixels(pixel[0], pixel[nextColumn]),
                                   AveragePixels(pixel[nextRow], pixel[nextRow + nextColumn]));
        }
    }
    return result;
}

bool TextService::CreateAtlasTexture(InternalTextAndFontData& aFont)
{
    if (DX11::Device == nullptr || DX11::Context == nullptr)
    {
        return false;
    }
    if (aFont.myAtlasWidth == 0 && aFont.myAtlasHeight == 0)
    {
        aFont.myAtlasWidth = InternalTextAndFontData::ATLAS_SIZE;
        aFont.myAtlasHeight = InternalTextAndFontData::ATLAS_SIZE;
    }
    const UINT width = static_cast<UINT>(aFont.myAtlasWidth);
    const UINT height = static_cast<UINT>(aFont.myAtlasHeight);
    if (width == 0 || height == 0 || aFont.myAtlasPixels.size() < static_cast<size_t>(width) * height)
    {
        return false;
    }
    // The mip chain is made here rather than by the device's GenerateMips, to the same bytes: on this renderer
    // GenerateMips of an R8G8B8A8_UNORM texture whose sides halve evenly averages each 2 x 2 block per channel in
    // pairs, a half rounded up, along the row first and then the two row means, and its first use compiles the
    // device's blit for much of a start's time. Atlases are powers of two on both sides; any other size keeps
    // the device's chain, whose odd sides are sampled between texels.
    ID3D11ShaderResourceView* view = nullptr;
    if (IsPowerOfTwo(width) && IsPowerOfTwo(height))
    {
        std::vector<std::vector<uint32_t>> chain;
        std::vector<const std::vector<uint32_t>*> levels{&aFont.myAtlasPixels};
        chain.reserve(32);
        for (UINT w = width, h = height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2))
        {
            chain.push_back(HalveAtlasLevel(*levels.back(), static_cast<int>(w), static_cast<int>(h)));
            levels.push_back(&chain.back());
        }
        view = CreateMippedTexture(width, height, levels);
    }
    else
    {
        view = CreateDeviceMippedTexture(width, height, aFont.myAtlasPixels);
    }
    if (view == nullptr)
    {
        return false;
    }
    aFont.myTexture = std::make_shared<Texture>();
    aFont.myTexture->SetShaderResourceView(view);
    // The texture holds its own reference; the record keeps the pointer for callers that bind the view directly.
    aFont.myAtlasView = view;
    view->Release();
    return true;
}

bool TextService::Render(Text& aText, SpriteShader* aCustomShader, bool aImmediate)
{
    const InternalTextAndFontData* font = aText.myFont.get();
    if (font == nullptr || font->myTexture == nullptr)
    {
        return false;
    }
    Engine* engine = Engine::GetInstance();
    GraphicsEngine* graphics = engine ? engine->GetGraphicsEngine() : nullptr;
    if (graphics == nullptr || graphics->FindSpriteDrawer() == nullptr || graphics->FindGraphicsStateStack() == nullptr)
    {
        return false;
    }
    SpriteDrawer& drawer = graphics->GetSpriteDrawer();
    GraphicsStateStack& stack = graphics->GetGraphicsStateStack();

    TextLayout::GlyphQuads quads;
    const size_t count = TextLayout::PlaceGlyphs(*font, aText.myText, aText.myScale, aText.myRotation, quads);

    stack.Push();
    stack.SetSamplerState(font->myFontSize >= BILINEAR_FONT_SIZE ? SamplerFilter::Bilinear : SamplerFilter::Point,
                          SamplerAddressMode::Clamp);
    aText.mySpriteSharedData.myColorTexture = font->myTexture.get();
    aText.mySpriteSharedData.myCustomShader = aCustomShader;
    {
        SpriteBatchScope scope;
        drawer.BeginBatch(scope, aText.mySpriteSharedData);
        for (size_t i = 0; i < count; ++i)
        {
            const TextLayout::GlyphQuad& quad = quads[i];
            Sprite2DInstanceData& instance = aText.myInstances[i];
            instance.myPosition = {quad.myLeft + aText.myPosition.x, quad.myTop + aText.myPosition.y};
            instance.myPivot = {0.f, 0.f};
            instance.mySize = {quad.myWidth, quad.myHeight};
            instance.myRotation = quad.myRotation;
            instance.myColor = aText.myColor;
            instance.myUVRect = {quad.myGlyph->myUVMinX, quad.myGlyph->myUVMinY, quad.myGlyph->myUVMaxX,
                                 quad.myGlyph->myUVMaxY};
            instance.mySortOrder = OffsetSortOrder(aText.mySortOrder, static_cast<long long>(i) + 1);
            if (aImmediate)
            {
                scope.Draw(instance);
            }
            else
            {
                // A copy that lives until the queue is drawn, so the same text can be queued again this frame
                // (one wrapped line after another) without overwriting what is already queued.
                drawer.my2DQueue.emplace_back(&aText.mySpriteSharedData, drawer.StoreFrameInstance(instance), 1);
            }
        }
    }
    stack.Pop();
    return true;
}

float TextService::GetAscent(const Text& aText) const
{
    return aText.myFont ? aText.myFont->myAscent * aText.myScale : 0.f;
}

float TextService::GetDescent(const Text& aText) const
{
    return aText.myFont ? aText.myFont->myDescent * aText.myScale : 0.f;
}

float TextService::GetLineHeight(const Text& aText) const
{
    return aText.myFont ? aText.myFont->myLineHeight * aText.myScale : 0.f;
}

float TextService::GetTextWidth(const Text& aText, const std::string& aString) const
{
    return aText.myFont ? TextLayout::MeasureWidth(*aText.myFont, aString, aText.myScale) : 0.f;
}
} // namespace Orv
