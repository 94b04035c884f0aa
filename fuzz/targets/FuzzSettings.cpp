// "settings/Game.json", through the reader the game starts with.
#include "FuzzSupport.h"

#include "vesk/settings/Settings.h"

#include <system_error>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The reader looks in the working directory.
    std::error_code error;
    std::filesystem::current_path(Orv::Fuzz::ScratchFolder(), error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    Orv::Fuzz::WriteScratchFile("settings/Game.json", std::span(aData, aSize));
    Orv::SettingsTest::Reset();
    Orv::Fuzz::ReadAllowingDocumentedErrors([] { Orv::LoadSettings("Game"); });
    return 0;
}
