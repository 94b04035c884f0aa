#version 450 core
// Lines in world space with a colour per vertex.

layout(location = 0) in vec3 a_POSITION0;
layout(location = 1) in vec4 a_TEXCOORD0; // colour, linear

layout(std140, row_major, binding = 1) uniform CameraBuffer
{
    mat4 myView;
    mat4 myCameraTransform;
    mat4 myProjection;
    mat4 myInverseProjection;
    vec2 myShaderValues;
};

out gl_PerVertex
{
    vec4 gl_Position;
};

layout(location = 0) out vec4 v_color;

void main()
{
    gl_Position = vec4(a_POSITION0, 1.0) * myView * myProjection;
    v_color = a_TEXCOORD0;
}
