#version 450 core
// Copies the source (t0).

layout(location = 0) in vec2 v_uv;

layout(binding = 0) uniform sampler2D t_source;

layout(location = 0) out vec4 o_color;

void main()
{
    o_color = texture(t_source, v_uv);
}
