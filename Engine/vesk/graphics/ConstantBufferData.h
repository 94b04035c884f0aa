// The constant buffers every shader shares, byte for byte as the shaders declare them (std140 blocks, float4
// rows, matrices row by row as stored): b0 frame, b1 camera, b2 lights, b3 object data.
#pragma once

#include "vesk/Math/Matrix4x4.h"
#include "vesk/Math/Vector.h"

#include <cstdint>

namespace Orv
{
inline constexpr unsigned int FRAME_BUFFER_SLOT = 0;
inline constexpr unsigned int CAMERA_BUFFER_SLOT = 1;
inline constexpr unsigned int LIGHT_BUFFER_SLOT = 2;
inline constexpr unsigned int OBJECT_BUFFER_SLOT = 3;

struct FrameBufferData
{
    float myRenderWidth;
    float myRenderHeight;
    float myTotalTime; // scaled
    float myDeltaTime; // scaled
};
static_assert(sizeof(FrameBufferData) == 16);

struct CameraBufferData
{
    Matrix4x4 myView; // the fast inverse of the camera transform
    Matrix4x4 myCameraTransform;
    Matrix4x4 myProjection;
    Matrix4x4 myInverseProjection;
    float myFirstShaderValue;
    float mySecondShaderValue;
    float myUnused[2]; // never written
};
static_assert(sizeof(CameraBufferData) == 272);
inline constexpr size_t CAMERA_BUFFER_WRITTEN_BYTES = offsetof(CameraBufferData, myUnused);

struct PointLightData
{
    Vector3f myPosition;
    float myPadding;
    Vector4f myColor; // linear
    float myRange;
    float myIntensity;
    float myPadding2[2];
};
static_assert(sizeof(PointLightData) == 48);

struct LightBufferData
{
    PointLightData myPointLights[8];
    int32_t myLightCount;
    float myLightingScalar;
    float myPadding[2];
    Vector4f mySecondLightColor; // linear
    Vector4f myFirstLightColor;  // linear
    Matrix4x4 myLightingMatrix;
};
static_assert(sizeof(LightBufferData) == 496);

struct ObjectBufferData
{
    Vector4f myVector;
    float myScalar;
    float myUnused[3]; // never written
};
static_assert(sizeof(ObjectBufferData) == 32);
inline constexpr size_t OBJECT_BUFFER_WRITTEN_BYTES = offsetof(ObjectBufferData, myUnused);
} // namespace Orv
