// The render settings of one level of the graphics state stack: the modes that select Direct3D state objects,
// the object data, the lights, the environment map, the camera and the transform multiplied into every draw.
#pragma once

#include "vesk/Math/Color.h"
#include "vesk/Math/Matrix4x4.h"
#include "vesk/Math/Vector.h"
#include "vesk/graphics/Camera.h"

namespace Orv
{
class Texture;

enum class BlendState : int
{
    Disabled = 0,
    AlphaBlend = 1,
    Additive = 2,
    Count
};

enum class DepthStencilState : int
{
    Write = 0,
    WriteLessEqual = 1,
    ReadOnly = 2,
    ReadOnlyLessEqual = 3,
    Off = 4,
    Count
};

enum class RasterizerState : int
{
    BackfaceCulling = 0,
    NoFaceCulling = 1,
    Wireframe = 2,
    WireframeNoCulling = 3,
    Count
};

enum class SamplerFilter : int
{
    Point = 0,
    Bilinear = 1,
    Trilinear = 2,
    Count
};

enum class SamplerAddressMode : int
{
    Clamp = 0,
    Wrap = 1,
    Mirror = 2,
    Count
};

inline constexpr int MAX_POINT_LIGHTS = 8;

struct PointLight
{
    Vector3f myPosition{0.f, 0.f, 0.f};
    Color myColor{1.f, 1.f, 1.f, 1.f}; // sRGB
    float myRange = 1000.f;
    float myIntensity = 0.f;
};

struct GraphicsState
{
    BlendState myBlendState = BlendState::AlphaBlend;
    DepthStencilState myDepthStencilState = DepthStencilState::Write;
    RasterizerState myRasterizerState = RasterizerState::NoFaceCulling;
    SamplerFilter mySamplerFilter = SamplerFilter::Trilinear;
    SamplerAddressMode mySamplerAddressMode = SamplerAddressMode::Wrap;

    int myObjectDataVersion = 0;
    float myObjectDataScalar = 0.f;
    Vector4f myObjectDataVector{0.f, 0.f, 0.f, 0.f};

    int myLightVersion = 0;
    int myLightCount = 0; // 0 to MAX_POINT_LIGHTS
    PointLight myPointLights[MAX_POINT_LIGHTS];
    Matrix4x4 myLightingMatrix;
    Color myFirstLightColor{0.f, 0.f, 0.f, 0.f}; // sRGB
    float myLightingScalar = 0.f;
    Color mySecondLightColor{1.f, 1.f, 1.f, 1.f}; // sRGB
    // 0 the white cube map, 1 the horizon cube map, 2 myEnvironmentTexture, anything else none.
    int myEnvironmentMapChoice = 0;
    Texture* myEnvironmentTexture = nullptr; // not owned

    int myCameraVersion = 0;
    Camera myCamera;
    Matrix4x4 myTransform;
};
} // namespace Orv
