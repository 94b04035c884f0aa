// ".ico" files, through the window icon loader the game calls on "T_icon.ico".
#include "FuzzSupport.h"

#include "Win32/Win32TestSeams.h"
#include "Win32/Win32Window.h"

#include <cstdlib>

// The loader takes a path, so the input goes through a scratch file; a null handle is an accepted
// refusal, not a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    const std::filesystem::path file = Orv::Fuzz::WriteScratchFile("T_icon.ico", std::span(aData, aSize));
    const std::wstring name = file.wstring();
    HANDLE icon = LoadImageW(nullptr, name.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE);
    if (icon != nullptr)
    {
        int width = 0;
        int height = 0;
        // A loaded icon must report sides from 1 to 1024: 1024 passes, 0 or 1025 aborts.
        if (!Win32Test::GetIconSize(static_cast<HICON>(icon), width, height) || width <= 0 || height <= 0 ||
            width > 1024 || height > 1024)
        {
            std::abort();
        }
        // Loaded without LR_SHARED, the icon is this call's to free, or handles pile up across
        // inputs.
        DestroyIcon(static_cast<HICON>(icon));
    }
    return 0;
}
