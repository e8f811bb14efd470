#pragma once

#include <string>
#include <string_view>

#include "engine/present/gl/Gl.hpp"

namespace engine {

// A linked shader program. Sources are written once for GLSL 3.30 core and GLSL ES 3.00: the
// version line (and the ES precision line) is put in front here.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's message in `error`.
    bool Build(std::string_view vertex, std::string_view fragment, std::string& error);
    GLuint Id() const { return id; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id, name); }

private:
    GLuint id = 0;
};

}  // namespace engine
