/*
 * Compiles a vertex and a fragment shader and links them into one program owned by the object.
 * Build stops at the first failure and returns that stage's log through the error string.
 * Building, and destroying a built program, need a current GL context.
 */
#include "engine/present/gl/GlProgram.hpp"

#include <vector>

namespace engine {

namespace {

#ifdef FH_GLES
// GLSL ES gives fragment floats and shadow samplers no default precision, so both are set here. A
// version line must come first, so the sources must not carry their own.
constexpr const char* kHeader =
    "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
#else
constexpr const char* kHeader = "#version 330 core\n";
#endif

// The compiler's or linker's message for a shader or program.
template <typename GetParameter, typename GetLog>
std::string InfoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // Zero-filled with one spare char, so an empty log still reads as an empty string.
    std::vector<char> log(std::size_t(length) + 1);
    getLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum type, std::string_view source, std::string& error) {
    GLuint shader = glCreateShader(type);
    std::string full = std::string(kHeader) + std::string(source);
    const char* text = full.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id) glDeleteProgram(id);
}

bool GlProgram::Build(std::string_view vertex, std::string_view fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // While attached, the shaders are only marked for deletion; GL frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = InfoLog(id, glGetProgramiv, glGetProgramInfoLog);
        return false;
    }
    return true;
}

}  // namespace engine
