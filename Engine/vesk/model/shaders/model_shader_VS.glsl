#version 450 core
// Static models: the vertex in object space times the draw's transform (b4), then the camera. Points are row
// vectors: p x M.

layout(location = 0) in vec4 a_POSITION0;
layout(location = 1) in vec4 a_COLOR0;
layout(location = 5) in vec2 a_TEXCOORD0;
layout(location = 9) in vec3 a_NORMAL0;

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

out gl_PerVertex
{
    vec4 gl_Position;
};

layout(location = 0) out vec4 v_color;
layout(location = 1) out vec2 v_uv;
layout(location = 2) out vec3 v_normal;

void main()
{
    const vec4 world = vec4(a_POSITION0.xyz, 1.0) * myObjectToWorld;
    gl_Position = world * myView * myProjection;
    v_color = a_COLOR0;
    v_uv = a_TEXCOORD0;
    v_normal = (vec4(a_NORMAL0, 0.0) * myObjectToWorld).xyz;
}
