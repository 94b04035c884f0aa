// DDS files, through the header parser and layout that decide what reaches the device.
#include "DirectXTex/DdsFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    DirectX::DdsImage image;
    std::string error;
    if (!DirectX::ParseDdsImage(std::span(aData, aSize), image, error))
    {
        return 0;
    }
    // The device takes each level's pointer and pitches: they must describe bytes the image holds.
    for (const DirectX::DdsSubresource& sub : image.mySubresources)
    {
        const uint64_t end = static_cast<uint64_t>(sub.myOffset) + sub.mySlicePitch;
        const uint64_t rows = sub.myRowPitch == 0 ? 0 : sub.mySlicePitch / sub.myRowPitch;
        if (end > image.myBytes.size() || sub.myRowPitch == 0 || rows * sub.myRowPitch != sub.mySlicePitch)
        {
            std::abort();
        }
    }
    return 0;
}
