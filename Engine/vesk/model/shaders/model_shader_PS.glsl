#version 450 core
// The model's colour texture (t1) times the vertex colour, unlit.

layout(location = 0) in vec4 v_color;
layout(location = 1) in vec2 v_uv;
layout(location = 2) in vec3 v_normal;

layout(binding = 1) uniform sampler2D t_color;

layout(location = 0) out vec4 o_color;

void main()
{
    o_color = texture(t_color, v_uv) * v_color;
}
