#version 450 core
// Skinned models: the vertex moved by up to four bones of the palette (b5) by its weights, then by the draw's
// transform (b4) and the camera. A vertex without weights stays where it is. Points are row vectors: p x M.

layout(location = 0) in vec4 a_POSITION0;
layout(location = 1) in vec4 a_COLOR0;
layout(location = 5) in vec2 a_TEXCOORD0;
layout(location = 9) in vec3 a_NORMAL0;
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

mat4 Skin()
{
    const float total = a_WEIGHTS0.x + a_WEIGHTS0.y + a_WEIGHTS0.z + a_WEIGHTS0.w;
    if (total <= 0.0)
    {
        return mat4(1.0);
    }
    const ivec4 bones = clamp(ivec4(a_BONES0 + 0.5), ivec4(0), ivec4(127));
    return myBones[bones.x] * a_WEIGHTS0.x + myBones[bones.y] * a_WEIGHTS0.y + myBones[bones.z] * a_WEIGHTS0.z +
           myBones[bones.w] * a_WEIGHTS0.w;
}

void main()
{
    const mat4 skin = Skin();
    const vec4 world = vec4(a_POSITION0.xyz, 1.0) * skin * myObjectToWorld;
    gl_Position = world * myView * myProjection;
    v_color = a_COLOR0;
    v_uv = a_TEXCOORD0;
    v_normal = (vec4(a_NORMAL0, 0.0) * skin * myObjectToWorld).xyz;
}
