#version 450 core
// Instanced sprites: one quad corner per vertex, the instance transform rows, linear colour, clip and UV
// rectangles per instance. Points are row vectors: p x M.

layout(location = 0) in vec4 a_POSITION0;  // quad corner: x 0..1, y -1..0
layout(location = 1) in uvec4 a_TEXCOORD0; // vertex index (unused)
layout(location = 2) in vec4 a_TEXCOORD1;  // transform row 1
layout(location = 3) in vec4 a_TEXCOORD2;  // transform row 2
layout(location = 4) in vec4 a_TEXCOORD3;  // transform row 3
layout(location = 5) in vec4 a_TEXCOORD4;  // transform row 4
layout(location = 6) in vec4 a_TEXCOORD5;  // colour, linear
layout(location = 7) in vec4 a_TEXCOORD6;  // clip rectangle (passed through)
layout(location = 8) in vec4 a_TEXCOORD7;  // UV rectangle as (u min, v max, u max, v min)

layout(std140, row_major, binding = 1) uniform CameraBuffer
{
    mat4 myView;
    mat4 myCameraTransform;
    mat4 myProjection;
    mat4 myInverseProjection;
    vec2 myShaderValues;
};

out gl_PerVertex
{
    vec4 gl_Position;
};

layout(location = 0) out vec4 v_color;
layout(location = 1) out vec2 v_uv;
layout(location = 2) out vec4 v_clip;

void main()
{
    const vec4 p = a_POSITION0;
    // Rows written out: mat4(r1, r2, r3, r4) would make them columns.
    const vec4 world = p.x * a_TEXCOORD1 + p.y * a_TEXCOORD2 + p.z * a_TEXCOORD3 + p.w * a_TEXCOORD4;
    gl_Position = world * myView * myProjection;
    // The top edge (y 0) shows v min, the bottom edge (y -1) v max.
    v_uv = mix(a_TEXCOORD7.xy, a_TEXCOORD7.zw, vec2(p.x, p.y + 1.0));
    v_color = a_TEXCOORD5;
    v_clip = a_TEXCOORD6;
}
