#version 450 core
// Pixelation: every cell of myPixelSize x myPixelSize pixels shows the source (t0) at the cell's centre.

layout(location = 0) in vec2 v_uv;

layout(std140, binding = 27) uniform PixelateBuffer // pixel-shader constant slot 13
{
    float myPixelSize;
    uint myRenderWidth;
    uint myRenderHeight;
};

layout(binding = 0) uniform sampler2D t_source;

layout(location = 0) out vec4 o_color;

void main()
{
    const float size = max(myPixelSize, 1.0);
    const vec2 cellCentre = (floor(gl_FragCoord.xy / size) + 0.5) * size;
    const vec2 renderSize = max(vec2(myRenderWidth, myRenderHeight), vec2(1.0));
    o_color = texture(t_source, cellCentre / renderSize);
}
