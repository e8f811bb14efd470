/*
 * Declares a renderer that is set up once through Init, which reports failure in a string, and
 * then draws a frame into a target and with a texture cache that the caller passes in. Programs,
 * shadow map, buffers and uploaded meshes are members, so they last from one Render to the next.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/present/gl/GlProgram.hpp"
#include "engine/present/gl/GlTarget.hpp"
#include "engine/present/render/RenderFrame.hpp"

namespace engine {

class GlTextures;

// Draws a gathered frame: the sun's shadow map, lit meshes with fog, instanced batches, then
// particles and lines blended on top.
class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool Init(std::string& error);
    void Render(const RenderFrame& frame, const GlTarget& target, GlTextures& textures);

private:
    struct GpuMesh {
        // Weak, so the cache does not keep a mesh alive; an expired source also tells a dead entry
        // from a new mesh allocated at the same key address.
        std::weak_ptr<const Mesh> source;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };

    static void Free(const GpuMesh& mesh);
    GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    void ForgetExpiredMeshes();
    void DrawMeshes(const RenderFrame& frame, const GlProgram& program, bool shadowPass,
                    GlTextures* textures);
    void DrawInstanced(GpuMesh& mesh, const RenderFrame::Instanced& batch);
    void SetMaterial(const Material& material, GlTextures& textures);
    void DrawFlat(const RenderFrame& frame, const Mat4& viewProjection);

    GlProgram lit, depth, flat;
    GlTarget shadowMap;
    GLuint instanceBuffer = 0;
    std::shared_ptr<const std::vector<Mat4>> uploadedInstances;
    std::uint64_t uploadedVersion = 0;
    GLuint flatVao = 0, flatBuffer = 0;
    std::map<const Mesh*, GpuMesh> meshes;
};

}  // namespace engine
