#version 450 core
// The interpolated vertex colour.
layout(location = 1) in vec4 v_Color;
layout(location = 0) out vec4 o_Target0;
void main()
{
    o_Target0 = v_Color;
}
