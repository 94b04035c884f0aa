// Truevision Targa files, through the path-only reader the texture manager calls.
#include "FuzzSupport.h"

#include "vesk/loaders/TargaLoader.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    const std::filesystem::path file = Orv::Fuzz::WriteScratchFile("input.tga", std::span(aData, aSize));
    std::unique_ptr<Orv::TargaImage> image(Orv::LoadTargaFile(file.wstring().c_str()));
    if (image)
    {
        // Every byte the record claims must be there.
        volatile uint8_t sum = 0;
        const size_t bytes = static_cast<size_t>(image->myWidth) * image->myHeight * 4;
        for (size_t i = 0; i < bytes; ++i)
        {
            sum = static_cast<uint8_t>(sum + image->myData[i]);
        }
    }
    return 0;
}
