#version 450 core
// Diffuse light from one direction over an ambient floor: the colour texture (t1) times the vertex colour, lit
// by the normal map (t2) in the vertex's tangent frame.

layout(location = 0) in vec4 v_color;
layout(location = 1) in vec2 v_uv;
layout(location = 2) in vec3 v_normal;
layout(location = 3) in vec3 v_tangent;
layout(location = 4) in vec3 v_binormal;
layout(location = 5) in vec3 v_worldPosition;

layout(binding = 1) uniform sampler2D t_color;
layout(binding = 2) uniform sampler2D t_normal;

layout(location = 0) out vec4 o_color;

const vec3 LIGHT_DIRECTION = normalize(vec3(0.3, 1.0, -0.5));
const float AMBIENT = 0.35;

vec3 SurfaceNormal()
{
    const vec3 tangentSpace = texture(t_normal, v_uv).xyz * 2.0 - 1.0;
    const mat3 frame = mat3(normalize(v_tangent), normalize(v_binormal), normalize(v_normal));
    const vec3 normal = frame * tangentSpace;
    return length(normal) > 0.0001 ? normalize(normal) : normalize(v_normal);
}

void main()
{
    const vec4 albedo = texture(t_color, v_uv) * v_color;
    const float diffuse = max(dot(SurfaceNormal(), LIGHT_DIRECTION), 0.0);
    o_color = vec4(albedo.rgb * (AMBIENT + (1.0 - AMBIENT) * diffuse), albedo.a);
}
