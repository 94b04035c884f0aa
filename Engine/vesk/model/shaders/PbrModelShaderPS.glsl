#version 450 core
// A small physically based model: albedo from the colour texture (t1) and vertex colour, the normal map (t2),
// ambient occlusion, roughness and metalness from the material texture's r, g and b (t3), emission from the
// effects texture (t4); one directional light with a Blinn-Phong lobe whose width follows the roughness.

layout(location = 0) in vec4 v_color;
layout(location = 1) in vec2 v_uv;
layout(location = 2) in vec3 v_normal;
layout(location = 3) in vec3 v_tangent;
layout(location = 4) in vec3 v_binormal;
layout(location = 5) in vec3 v_worldPosition;

layout(std140, row_major, binding = 1) uniform CameraBuffer
{
    mat4 myView;
    mat4 myCameraTransform;
    mat4 myProjection;
    mat4 myInverseProjection;
    vec2 myShaderValues;
};

layout(binding = 1) uniform sampler2D t_color;
layout(binding = 2) uniform sampler2D t_normal;
layout(binding = 3) uniform sampler2D t_material;
layout(binding = 4) uniform sampler2D t_effects;

layout(location = 0) out vec4 o_color;

const vec3 LIGHT_DIRECTION = normalize(vec3(0.3, 1.0, -0.5));

void main()
{
    const vec4 albedo = texture(t_color, v_uv) * v_color;
    const vec3 material = texture(t_material, v_uv).rgb;
    const float occlusion = material.r;
    const float roughness = clamp(material.g, 0.05, 1.0);
    const float metalness = material.b;
    const vec3 tangentSpace = texture(t_normal, v_uv).xyz * 2.0 - 1.0;
    vec3 normal = mat3(normalize(v_tangent), normalize(v_binormal), normalize(v_normal)) * tangentSpace;
    normal = length(normal) > 0.0001 ? normalize(normal) : normalize(v_normal);
    const vec3 toEye = normalize(myCameraTransform[3].xyz - v_worldPosition);
    const vec3 halfway = normalize(toEye + LIGHT_DIRECTION);
    const float diffuse = max(dot(normal, LIGHT_DIRECTION), 0.0);
    const float shininess = 2.0 / (roughness * roughness) - 2.0;
    const vec3 specularColor = mix(vec3(0.04), albedo.rgb, metalness);
    const vec3 specular = specularColor * pow(max(dot(normal, halfway), 0.0), max(shininess, 1.0)) * diffuse;
    const vec3 diffuseColor = albedo.rgb * (1.0 - metalness);
    const vec3 ambient = albedo.rgb * 0.25 * occlusion;
    const vec3 emission = texture(t_effects, v_uv).rgb;
    o_color = vec4(ambient + diffuseColor * diffuse + specular + emission, albedo.a);
}
