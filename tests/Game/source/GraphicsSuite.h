// A game test fixture that draws: one windowless engine with a real device for the whole suite (ctest runs each
// test in a process of its own, so the binary's other suites never wait for it), at the default size or one the
// fixture names, the test clock at the device's size, and the white test sprite in the assets folder as
// "Sprites/T_White.dds".
#pragma once

#include "GameServices.h"

#include "support/GraphicsTestEngine.h"

#include <filesystem>
#include <memory>

namespace GameTest
{
template <class Fixture, unsigned int Width = Orv::Test::GraphicsTestEngine::WIDTH,
          unsigned int Height = Orv::Test::GraphicsTestEngine::HEIGHT>
class GraphicsSuite : public Orv::Test::GraphicsTestSuite<Fixture, Width, Height>
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        GameServices::ourTestClock.myResolution = {Width, Height};
        std::filesystem::create_directories(this->myFolder.GetPath() / "Sprites");
        std::filesystem::copy_file(ORV_GENERATED_DIR "/game/Sprites/T_White.dds",
                                   this->myFolder.GetPath() / "Sprites/T_White.dds");
    }
};
} // namespace GameTest
