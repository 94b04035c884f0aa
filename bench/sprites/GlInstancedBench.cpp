// The floor of the sprite benchmark: a minimal OpenGL 4.5 program drawing the same scene the way our sprite
// drawer does, without the engine or the Direct3D stand-in. The same quad of six vertices, the same 112-byte
// instance record (four transform rows, colour, clip and UV rectangles), one buffer of 1024 records refilled with
// glNamedBufferSubData before each instanced draw of at most 1024 sprites, a shader pair doing no more than ours,
// and the pixel work ours asks of the rasteriser: point sampling as Direct3D's point filter maps to GL, and the
// engine's alpha blend (colour source alpha over inverse source alpha, alpha the larger of the two) or the
// peers'. A timed frame: move, write the records, clear, draw, glFinish; nothing is presented. Into a linear 8-bit
// texture of the frame's size through a framebuffer object, as the stand-in draws into its back buffer; no depth
// buffer.
#include "SpriteScene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{
constexpr size_t BATCH_SIZE = 1024;

struct Record
{
    std::array<float, 4> myRows[4];
    std::array<float, 4> myColor;
    std::array<float, 4> myClipRect;
    std::array<float, 4> myUVRect;
};
static_assert(sizeof(Record) == 112);

const char* const VERTEX_SHADER = R"(#version 450 core
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_row1;
layout(location = 2) in vec4 a_row2;
layout(location = 3) in vec4 a_row3;
layout(location = 4) in vec4 a_row4;
layout(location = 5) in vec4 a_color;
layout(location = 6) in vec4 a_clip;
layout(location = 7) in vec4 a_uv;
layout(location = 0) uniform mat4 u_projection;
layout(location = 0) out vec4 v_color;
layout(location = 1) out vec2 v_uv;
void main()
{
    const vec4 world = a_corner.x * a_row1 + a_corner.y * a_row2 + a_row4;
    gl_Position = u_projection * world;
    v_uv = mix(a_uv.xy, a_uv.zw, vec2(a_corner.x, a_corner.y + 1.0));
    v_color = a_color;
}
)";

const char* const FRAGMENT_SHADER = R"(#version 450 core
layout(location = 0) in vec4 v_color;
layout(location = 1) in vec2 v_uv;
layout(binding = 0) uniform sampler2D t_color;
layout(location = 0) out vec4 o_color;
void main()
{
    o_color = texture(t_color, v_uv) * v_color;
}
)";

GLuint Compile(GLenum aStage, const char* aSource)
{
    const GLuint shader = glCreateShader(aStage);
    glShaderSource(shader, 1, &aSource, nullptr);
    glCompileShader(shader);
    return shader;
}

struct Renderer
{
    Renderer()
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
        {
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        // The context only needs a drawable: the frame goes to its own texture, as the stand-in's does.
        window = SDL_CreateWindow("sprites", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (context == nullptr || epoxy_gl_version() < 45)
        {
            context = nullptr;
            return;
        }
        SDL_GL_SetSwapInterval(0);

        program = glCreateProgram();
        const GLuint vertexShader = Compile(GL_VERTEX_SHADER, VERTEX_SHADER);
        const GLuint fragmentShader = Compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
        glAttachShader(program, vertexShader);
        glAttachShader(program, fragmentShader);
        glLinkProgram(program);
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked)
        {
            context = nullptr;
            return;
        }
        glUseProgram(program);
        // Pixels, y up, onto clip space.
        const float projection[16] = {2.f / SpriteBench::WIDTH, 0, 0, 0, 0, 2.f / SpriteBench::HEIGHT, 0, 0, 0, 0, 1, 0,
                                      -1, -1, 0, 1};
        glUniformMatrix4fv(0, 1, GL_FALSE, projection);

        // The quad: x 0..1, y -1..0, two triangles.
        const float corners[12] = {0, -1, 0, 0, 1, -1, 1, 0, 1, -1, 0, 0};
        glCreateBuffers(1, &quad);
        glNamedBufferStorage(quad, sizeof(corners), corners, 0);
        glCreateBuffers(1, &instances);
        glNamedBufferStorage(instances, BATCH_SIZE * sizeof(Record), nullptr, GL_DYNAMIC_STORAGE_BIT);
        glCreateVertexArrays(1, &vertexArray);
        glVertexArrayVertexBuffer(vertexArray, 0, quad, 0, 2 * sizeof(float));
        glVertexArrayVertexBuffer(vertexArray, 1, instances, 0, sizeof(Record));
        glVertexArrayBindingDivisor(vertexArray, 1, 1);
        glEnableVertexArrayAttrib(vertexArray, 0);
        glVertexArrayAttribFormat(vertexArray, 0, 2, GL_FLOAT, GL_FALSE, 0);
        glVertexArrayAttribBinding(vertexArray, 0, 0);
        for (GLuint row = 0; row < 7; ++row)
        {
            glEnableVertexArrayAttrib(vertexArray, 1 + row);
            glVertexArrayAttribFormat(vertexArray, 1 + row, 4, GL_FLOAT, GL_FALSE, row * 4 * sizeof(float));
            glVertexArrayAttribBinding(vertexArray, 1 + row, 1);
        }
        glBindVertexArray(vertexArray);

        const std::vector<uint32_t> pixels(SpriteBench::SPRITE_SIZE * SpriteBench::SPRITE_SIZE, 0xffffffffu);
        glCreateTextures(GL_TEXTURE_2D, 1, &texture);
        glTextureStorage2D(texture, 1, GL_RGBA8, SpriteBench::SPRITE_SIZE, SpriteBench::SPRITE_SIZE);
        glTextureSubImage2D(texture, 0, 0, 0, SpriteBench::SPRITE_SIZE, SpriteBench::SPRITE_SIZE, GL_RGBA,
                            GL_UNSIGNED_BYTE, pixels.data());
        glTextureParameteri(texture, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
        glTextureParameteri(texture, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTextureParameteri(texture, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTextureParameteri(texture, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTextureUnit(0, texture);

        glCreateTextures(GL_TEXTURE_2D, 1, &target);
        glTextureStorage2D(target, 1, GL_RGBA8, SpriteBench::WIDTH, SpriteBench::HEIGHT);
        glCreateFramebuffers(1, &framebuffer);
        glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, target, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, SpriteBench::WIDTH, SpriteBench::HEIGHT);
        glEnable(GL_BLEND);
        glClearColor(0.f, 0.f, 0.f, 1.f);
    }

    bool IsReady() const { return context != nullptr; }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint program = 0;
    GLuint quad = 0;
    GLuint instances = 0;
    GLuint vertexArray = 0;
    GLuint texture = 0;
    GLuint target = 0;
    GLuint framebuffer = 0;
};

Renderer& GetRenderer()
{
    static Renderer renderer;
    return renderer;
}

// The record of a sprite centred on its position, rotated counter-clockwise, as our drawer writes it.
void Write(const SpriteBench::Sprite& aSprite, Record& aRecord)
{
    const float size = static_cast<float>(SpriteBench::SPRITE_SIZE);
    const float c = std::cos(aSprite.angle);
    const float s = std::sin(aSprite.angle);
    aRecord.myRows[0] = {size * c, size * s, 0.f, 0.f};
    aRecord.myRows[1] = {-size * s, size * c, 0.f, 0.f};
    aRecord.myRows[2] = {0.f, 0.f, 1.f, 0.f};
    aRecord.myRows[3] = {aSprite.x - 0.5f * size * c - 0.5f * size * s, aSprite.y - 0.5f * size * s + 0.5f * size * c,
                         0.f, 1.f};
    aRecord.myColor = {aSprite.r, aSprite.g, aSprite.b, 1.f};
    aRecord.myClipRect = {0.f, 0.f, 1.f, 1.f};
    aRecord.myUVRect = {0.f, 1.f, 1.f, 0.f};
}

void Frame(Renderer& aRenderer, std::vector<SpriteBench::Sprite>& aSprites, std::vector<Record>& aRecords)
{
    SpriteBench::Move(aSprites);
    for (size_t i = 0; i < aSprites.size(); ++i)
    {
        Write(aSprites[i], aRecords[i]);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    for (size_t first = 0; first < aRecords.size(); first += BATCH_SIZE)
    {
        const size_t count = std::min(BATCH_SIZE, aRecords.size() - first);
        glNamedBufferSubData(aRenderer.instances, 0, static_cast<GLsizeiptr>(count * sizeof(Record)),
                             aRecords.data() + first);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
    }
    glFinish();
}

void BM_GlInstanced(benchmark::State& aState)
{
    Renderer& renderer = GetRenderer();
    if (!renderer.IsReady())
    {
        aState.SkipWithError("no OpenGL 4.5 core context");
        return;
    }
    if (aState.range(1) == 0)
    {
        // The engine's alpha blend: alpha takes the larger value.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
        glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
    }
    else
    {
        // Source over for alpha too, as the peers blend.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBlendEquation(GL_FUNC_ADD);
    }
    std::vector<SpriteBench::Sprite> sprites = SpriteBench::MakeSprites(static_cast<size_t>(aState.range(0)));
    std::vector<Record> records(sprites.size());
    for (int i = 0; i < SpriteBench::WARM_UP_FRAMES; ++i)
    {
        Frame(renderer, sprites, records);
    }
    for (auto _ : aState)
    {
        Frame(renderer, sprites, records);
    }
    aState.counters["sprites/s"] =
        benchmark::Counter(static_cast<double>(sprites.size()), benchmark::Counter::kIsIterationInvariantRate);
}
// Second argument 0: the engine's blend state; 1: the peers' (on Mesa's software rasteriser the larger-of alpha
// costs more per pixel than source over).
BENCHMARK(BM_GlInstanced)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace
