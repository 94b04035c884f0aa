// "YLevelColors.json", read as the game reads it at start (an empty file is replaced by the default), then
// evaluated at a few heights.
#include "FuzzSupport.h"

#include "YLevelColors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    const std::filesystem::path file = Orv::Fuzz::WriteScratchFile("YLevelColors.json", std::span(aData, aSize));
    Orv::Fuzz::ReadAllowingDocumentedErrors([&] {
        YLevelColors colors(file);
        for (const float height : {-1e6f, -2500.0f, 0.0f, 3000.0f, 1e6f})
        {
            (void)colors.GetBackgroundColor(height);
            (void)colors.GetCharacterColor(height);
        }
    });
    return 0;
}
