#version 450 core
// Per vertex a corner; per instance an integer colour (0..255 per channel) and an offset; b1 a row-major
// transform applied as p x M.
layout(location = 0) in vec2 a_POSITION0;
layout(location = 1) in uvec4 a_TEXCOORD0;
layout(location = 2) in vec2 a_TEXCOORD1;
layout(std140, row_major, binding = 1) uniform Camera
{
    mat4 u_Transform;
};
layout(location = 1) out vec4 v_Color;
void main()
{
    v_Color = vec4(a_TEXCOORD0) / 255.0;
    gl_Position = vec4(a_POSITION0 + a_TEXCOORD1, 0.5, 1.0) * u_Transform;
}
