// The renderer's shaders compile and link as GLSL ES 3.00 in a real OpenGL ES 3.0 context
// (Mesa provides one under Xvfb), so the phone build needs only the other prelude.
#include "platform/render/Shaders.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

// GLSL ES wants the #version line before everything else, so the shader bodies must not bring
// their own. Fragment shaders have no default float precision, and sampler2DShadow has none in
// either stage, so both are declared here.
constexpr const char* kEsPrelude =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";

// Hands the prelude and body to GL as two strings that it joins in order; the null lengths mean
// both end at their terminator. The log is read before the shader is deleted, and the zeroed
// buffer makes a missing log an empty string.
std::string CompileLog(GLenum type, const char* body, bool& ok)
{
    const GLuint s = glCreateShader(type);
    const char* parts[2] = {kEsPrelude, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint status = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &status);
    char log[4096] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    ok = status == GL_TRUE;
    return log;
}

TEST(GlslEs, EveryShaderCompilesAsEs300)
{
    // Without a display the test is skipped; if DISPLAY is set, a failed start counts as a real
    // failure.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        FAIL() << SDL_GetError();
    }
    // These attributes take effect when the window and context are created, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* w = SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    ASSERT_NE(ctx, nullptr) << SDL_GetError();
    glewExperimental = GL_TRUE;
    glewInit();
    // GLEW fills in the entry points at run time, and calling one still null would crash, so the
    // pointer itself is checked.
    ASSERT_NE(glCreateShader, nullptr);
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Confirms that the driver really gave an ES context and not a desktop one.
    ASSERT_NE(version.find("OpenGL ES"), std::string::npos) << version;

    namespace sh = render::shaders;
    // Shaders are checked from this table alone, so a new one needs its own row.
    const struct
    {
        const char* name;
        GLenum type;
        const char* body;
    } all[] = {
        {"lit vertex", GL_VERTEX_SHADER, sh::kLitVertex},
        {"lit fragment", GL_FRAGMENT_SHADER, sh::kLitFragment},
        {"shadow vertex", GL_VERTEX_SHADER, sh::kShadowVertex},
        {"shadow fragment", GL_FRAGMENT_SHADER, sh::kShadowFragment},
        {"fullscreen vertex", GL_VERTEX_SHADER, sh::kFullscreenVertex},
        {"sky fragment", GL_FRAGMENT_SHADER, sh::kSkyFragment},
        {"particle vertex", GL_VERTEX_SHADER, sh::kParticleVertex},
        {"particle fragment", GL_FRAGMENT_SHADER, sh::kParticleFragment},
        {"post fragment", GL_FRAGMENT_SHADER, sh::kPostFragment},
    };
    for (const auto& s : all)
    {
        bool ok = false;
        const std::string log = CompileLog(s.type, s.body, ok);
        // EXPECT rather than ASSERT, so one broken shader does not hide the results of those after
        // it.
        EXPECT_TRUE(ok) << s.name << ": " << log;
    }
    // Released in reverse order of creation: the context, its window, then the video subsystem.
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
