#version 450 core
// One triangle that covers the whole target, made from the vertex index; uv (0, 0) is the top-left corner.

out gl_PerVertex
{
    vec4 gl_Position;
};

layout(location = 0) out vec2 v_uv;

void main()
{
    // Vertices 0, 1, 2: (-1, 1), (3, 1), (-1, -3), clockwise on screen like every front face.
    const vec2 uv = vec2((gl_VertexID == 1) ? 2.0 : 0.0, (gl_VertexID == 2) ? 2.0 : 0.0);
    gl_Position = vec4(uv.x * 2.0 - 1.0, 1.0 - uv.y * 2.0, 0.0, 1.0);
    v_uv = uv;
}
