#version 450 core
// A vertical Gaussian blur of the source (t0): nine taps, one texel apart.

layout(location = 0) in vec2 v_uv;

layout(binding = 0) uniform sampler2D t_source;

layout(location = 0) out vec4 o_color;

const float WEIGHTS[5] = float[](0.2270270270, 0.1945945946, 0.1216216216, 0.0540540541, 0.0162162162);

void main()
{
    const vec2 step = vec2(0.0, 1.0) / vec2(textureSize(t_source, 0));
    vec4 sum = texture(t_source, v_uv) * WEIGHTS[0];
    for (int i = 1; i < 5; ++i)
    {
        sum += texture(t_source, v_uv + step * float(i)) * WEIGHTS[i];
        sum += texture(t_source, v_uv - step * float(i)) * WEIGHTS[i];
    }
    o_color = sum;
}
