#version 450 core
// Skinned models for the lit pixel shaders: as PbrModelShaderVS, with the vertex first moved by its bones (b5).

layout(location = 0) in vec4 a_POSITION0;
layout(location = 1) in vec4 a_COLOR0;
layout(location = 5) in vec2 a_TEXCOORD0;
layout(location = 9) in vec3 a_NORMAL0;
layout(location = 10) in vec3 a_TANGENT0;
layout(location = 11) in vec3 a_BINORMAL0;
layout(location = 12) in vec4 a_BONES0;
layout(location = 13) in vec4 a_WEIGHTS0;

layout(std140, row_major, binding = 1) uniform CameraBuffer
{
    mat4 myView;
    mat4 myCameraTransform;
    mat4 myProjection;
    mat4 myInverseProjection;
    vec2 myShaderValues;
};

layout(std140, row_major, binding = 4) uniform ModelObjectBuffer
{
    mat4 myObjectToWorld;
};

layout(std140, row_major, binding = 5) uniform BoneBuffer
{
    mat4 myBones[128];
};

out gl_PerVertex
{
    vec4 gl_Position;
};

layout(location = 0) out vec4 v_color;
layout(location = 1) out vec2 v_uv;
layout(location = 2) out vec3 v_normal;
layout(location = 3) out vec3 v_tangent;
layout(location = 4) out vec3 v_binormal;
layout(location = 5) out vec3 v_worldPosition;

void main()
{
    mat4 skin = mat4(1.0);
    const float total = a_WEIGHTS0.x + a_WEIGHTS0.y + a_WEIGHTS0.z + a_WEIGHTS0.w;
    if (total > 0.0)
    {
        const ivec4 bones = clamp(ivec4(a_BONES0 + 0.5), ivec4(0), ivec4(127));
        skin = myBones[bones.x] * a_WEIGHTS0.x + myBones[bones.y] * a_WEIGHTS0.y + myBones[bones.z] * a_WEIGHTS0.z +
               myBones[bones.w] * a_WEIGHTS0.w;
    }
    const mat4 toWorld = skin * myObjectToWorld;
    const vec4 world = vec4(a_POSITION0.xyz, 1.0) * toWorld;
    gl_Position = world * myView * myProjection;
    v_color = a_COLOR0;
    v_uv = a_TEXCOORD0;
    v_normal = (vec4(a_NORMAL0, 0.0) * toWorld).xyz;
    v_tangent = (vec4(a_TANGENT0, 0.0) * toWorld).xyz;
    v_binormal = (vec4(a_BINORMAL0, 0.0) * toWorld).xyz;
    v_worldPosition = world.xyz;
}
