#version 450 core
// Custom shapes: position, colour and texture coordinate per vertex, placed by the shape transform (b4).

layout(location = 0) in vec3 a_POSITION0;
layout(location = 1) in vec4 a_TEXCOORD0; // colour, linear
layout(location = 2) in vec2 a_TEXCOORD1; // texture coordinate

layout(std140, row_major, binding = 1) uniform CameraBuffer
{
    mat4 myView;
    mat4 myCameraTransform;
    mat4 myProjection;
    mat4 myInverseProjection;
    vec2 myShaderValues;
};

layout(std140, row_major, binding = 4) uniform ShapeBuffer
{
    mat4 myShapeTransform;
};

out gl_PerVertex
{
    vec4 gl_Position;
};

layout(location = 0) out vec4 v_color;
layout(location = 1) out vec2 v_uv;

void main()
{
    gl_Position = vec4(a_POSITION0, 1.0) * myShapeTransform * myView * myProjection;
    v_color = a_TEXCOORD0;
    v_uv = a_TEXCOORD1;
}
