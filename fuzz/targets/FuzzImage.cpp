// PNG, JPEG, BMP and GIF files, through the decoder the image texture loader uses, at the texture manager's
// size limit.
#include "DirectXTex/ImageFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    DirectX::DecodedImage image;
    std::string error;
    if (DirectX::DecodeImage(std::span(aData, aSize), 16384, image, error))
    {
        if (image.myWidth == 0 || image.myHeight == 0 || image.myWidth > 16384 || image.myHeight > 16384 ||
            image.myPixels.size() != static_cast<size_t>(image.myWidth) * image.myHeight * 4)
        {
            std::abort();
        }
    }
    else if (error.empty())
    {
        std::abort(); // a refusal always says why
    }
    return 0;
}
