// A level for the scenery tests: the enemy tests' level with a device (real textures from sheets written by the
// test), the game camera, the render mode the game starts with and an empty rain list.
#pragma once

#include "enemies/EnemyLevel.h"

#include "vesk/graphics/Camera.h"

#include <string>
#include <vector>

namespace SceneryTest
{
using namespace EnemyTest;

inline std::string Number(float aValue)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(aValue));
    return text;
}
inline Prop FloatProp(const std::string& aName, float aValue)
{
    return {aName, "Float", Number(aValue)};
}
inline Prop IntProp(const std::string& aName, int aValue)
{
    return {aName, "Int", std::to_string(aValue)};
}
inline Prop PairProp(const std::string& aName, float aX, float aY)
{
    return {aName, "Float2", "[" + Number(aX) + ", " + Number(aY) + "]"};
}

class SceneryLevelTest : public SheetLevelTest
{
protected:
    void SetUp() override
    {
        SheetLevelTest::SetUp();
        GameServices::myCamera = std::make_unique<Orv::Camera>();
        GameServices::myCamera->GetTransform().SetTranslation({0.0f, 0.0f, -2125.0f});
        GameServices::myRenderMode = 2;
        gRainEmitters.clear();
    }
    void TearDown() override
    {
        gRainEmitters.clear();
        GameServices::myRenderMode = 0;
        SheetLevelTest::TearDown();
    }

    static void MoveCamera(float aX, float aY)
    {
        GameServices::myCamera->GetTransform().SetTranslation({aX, aY, -2125.0f});
    }

    // The entries of the last frame that point at one of these instances.
    int CountQueued(const std::vector<const Orv::Sprite3DInstanceData*>& aInstances) const
    {
        int count = 0;
        for (const Orv::SpriteQueueEntry& entry : myQueued)
        {
            for (const Orv::Sprite3DInstanceData* instance : aInstances)
            {
                count += entry.my3DInstances == instance ? 1 : 0;
            }
        }
        return count;
    }
};
} // namespace SceneryTest
