#version 450 core
// Maps high-range colour from the source (t0) into 0..1 with a filmic curve.

layout(location = 0) in vec2 v_uv;

layout(binding = 0) uniform sampler2D t_source;

layout(location = 0) out vec4 o_color;

vec3 Filmic(vec3 aColor)
{
    const float a = 2.51;
    const float b = 0.03;
    const float c = 2.43;
    const float d = 0.59;
    const float e = 0.14;
    return clamp((aColor * (a * aColor + b)) / (aColor * (c * aColor + d) + e), 0.0, 1.0);
}

void main()
{
    const vec4 source = texture(t_source, v_uv);
    o_color = vec4(Filmic(source.rgb), source.a);
}
