#version 450 core
// The colour of pixel-shader constant buffer b0.
layout(std140, binding = 14) uniform Color
{
    vec4 u_Color;
};
layout(location = 0) out vec4 o_Target0;
void main()
{
    o_Target0 = u_Color;
}
