#version 450 core
// t0 at the interpolated uv, scaled by b0.xy to sample outside 0..1.
layout(std140, binding = 14) uniform Scale
{
    vec4 u_Scale;
};
layout(binding = 0) uniform sampler2D t0;
layout(location = 0) in vec2 v_Uv;
layout(location = 0) out vec4 o_Target0;
void main()
{
    o_Target0 = texture(t0, v_Uv * u_Scale.xy);
}
