#version 450 core
// The cube map t0 in the direction b0.xyz.
layout(std140, binding = 14) uniform Direction
{
    vec4 u_Direction;
};
layout(binding = 0) uniform samplerCube t0;
layout(location = 0) out vec4 o_Target0;
void main()
{
    o_Target0 = texture(t0, u_Direction.xyz);
}
