#version 450 core
// The vertex colour alone: what the textured form gives for a texture whose every texel is opaque white, which
// samples as exactly 1 under any filter, address mode and level, without the sampling.

layout(location = 0) in vec4 v_color;

layout(location = 0) out vec4 o_color;

void main()
{
    o_color = v_color;
}
