#version 450 core
// One triangle covering the viewport, its depth running from b0.x at the viewport's left edge to b0.y at its
// right edge (and on past it, where the triangle reaches beyond the viewport); uv (0, 0) at the top left.
layout(std140, row_major, binding = 0) uniform Frame
{
    vec4 u_Depth;
};
layout(location = 0) out vec2 v_Uv;
void main()
{
    vec2 uv = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    v_Uv = uv;
    gl_Position = vec4(uv.x * 2.0 - 1.0, 1.0 - uv.y * 2.0, mix(u_Depth.x, u_Depth.y, uv.x), 1.0);
}
