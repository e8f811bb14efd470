/*
 * Draws one RenderFrame into a target with three programs: depth for the shadow map, lit for
 * meshes and flat for lines and billboards. Render runs them in that order, and the shadow and lit
 * passes share DrawMeshes, which uploads a mesh on first use and reuses it from a cache. The GL
 * state left by one step is what the next relies on, so their order matters. Init must succeed
 * before Render, and GL calls need the context current, the destructor's included.
 */
#include "engine/present/gl/GlRenderer.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/present/gl/GlShaders.hpp"
#include "engine/present/gl/GlTextures.hpp"

namespace engine {

namespace {

// 3 + 3 + 2 + 4 floats, 48 bytes a vertex. The insert and the attribute sizes in Upload must agree
// with it.
constexpr int kFloatsPerVertex = 12;  // position, normal, uv, colour

// glUniform calls write to the program in use; the argument only supplies the location. The caller
// must have made that same program current with glUseProgram.
void SetMatrix(const GlProgram& program, const char* name, const Mat4& m) {
    glUniformMatrix4fv(program.Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

void SetVec3(const GlProgram& program, const char* name, const Vec3& v) {
    glUniform3f(program.Uniform(name), v.x, v.y, v.z);
}

Vec3 Rgb(const Color& c, float scale = 1) {
    return {c.r * scale, c.g * scale, c.b * scale};
}

}  // namespace

GlRenderer::~GlRenderer() {
    for (auto& [key, mesh] : meshes) Free(mesh);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (flatBuffer) glDeleteBuffers(1, &flatBuffer);
    if (flatVao) glDeleteVertexArrays(1, &flatVao);
}

bool GlRenderer::Init(std::string& error) {
    if (!lit.Build(shaders::kLitVertex, shaders::kLitFragment, error) ||
        !depth.Build(shaders::kDepthVertex, shaders::kDepthFragment, error) ||
        !flat.Build(shaders::kFlatVertex, shaders::kFlatFragment, error))
        return false;
    glGenBuffers(1, &instanceBuffer);
    // The new instance buffer is empty, so the record of what was last uploaded must go too, or
    // DrawInstanced could skip a needed upload.
    uploadedInstances.reset();
    glGenVertexArrays(1, &flatVao);
    glGenBuffers(1, &flatBuffer);
    glBindVertexArray(flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, flatBuffer);
    // Nine floats a vertex: position at 0, colour at 3, uv at 7, the order in which DrawFlat
    // appends them. The vertex array remembers flatBuffer, so refilling that buffer later needs no
    // new pointers.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(7 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void GlRenderer::Free(const GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
}

// Returns the GPU copy of a mesh, creating it when needed. The key is the mesh's address and the
// weak reference confirms that the same mesh still lives there. Only the first upload reads the
// vertices, so later edits to a cached mesh don't reach the card.
GlRenderer::GpuMesh& GlRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
    auto found = meshes.find(mesh.get());
    if (found != meshes.end() && found->second.source.lock() == mesh) return found->second;
    if (found != meshes.end()) {  // the address was reused by a new mesh
        Free(found->second);
        meshes.erase(found);
    }
    std::vector<float> data;
    data.reserve(mesh->VertexCount() * kFloatsPerVertex);
    for (std::size_t i = 0; i < mesh->VertexCount(); ++i) {
        const Vec3& p = mesh->positions[i];
        // Normals, uvs and colours may be shorter than the positions; the gaps get an up normal,
        // uv 0 and white, so every vertex has all 12 floats.
        Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
        Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0);
        Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    GpuMesh gpu;
    gpu.source = mesh;
    gpu.count = GLsizei(mesh->indices.size());
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.ibo);
    // The index buffer binding is stored in the bound vertex array, which is why DrawMeshes only
    // has to bind the latter.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const GLint sizes[4] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += std::size_t(sizes[a]);
    }
    glBindVertexArray(0);
    return meshes.emplace(mesh.get(), gpu).first->second;
}

// Frees the buffers of meshes that no one else owns any more. The cache holds weak references, so
// it doesn't keep a mesh alive itself.
void GlRenderer::ForgetExpiredMeshes() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::DrawInstanced(GpuMesh& mesh, const RenderFrame::Instanced& batch) {
    const std::vector<Mat4>& instances = *batch.instances;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // The same state of the same list as the last upload (the shadow pass, or a frame without a
    // grass change) is on the card already; the kept reference means no other list can take
    // its address.
    if (batch.instances != uploadedInstances || batch.version != uploadedVersion) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Mat4)), instances.data(),
                     GL_STREAM_DRAW);
        uploadedInstances = batch.instances;
        uploadedVersion = batch.version;
    }
    // A matrix attribute fills four slots, one per column: slots 4 to 7 at byte offsets 0, 16, 32
    // and 48 of each 64-byte matrix. Divisor 1 advances them per instance instead of per vertex.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<const void*>(i * sizeof(glm::vec4)));
        glVertexAttribDivisor(4 + i, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr,
                            GLsizei(instances.size()));
    // The enabled slots belong to the mesh's vertex array; turned off, they don't make a later
    // plain draw of the same mesh read the instance buffer.
    for (GLuint i = 0; i < 4; ++i) glDisableVertexAttribArray(4 + i);
}

// Writes to the lit program, which must be in use. An untextured material still binds the white
// texture, so unit 0 doesn't keep the previous material's image.
void GlRenderer::SetMaterial(const Material& material, GlTextures& textures) {
    const Color& c = material.color;
    glUniform4f(lit.Uniform("uColor"), c.r, c.g, c.b, c.a);
    const bool unlit = material.unlit || material.shader == RenderPipelineAsset::UnlitShader;
    glUniform1i(lit.Uniform("uUnlit"), unlit ? 1 : 0);
    glUniform1i(lit.Uniform("uHasTexture"), material.texture.empty() ? 0 : 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D,
                  material.texture.empty() ? textures.White() : textures.Get(material.texture));
}

// Draws plain items, then instanced batches. The shadow pass skips whatever casts no shadow and
// sets no material, so only then may the textures pointer be null. Expects culling on and turns it
// back on at the end.
void GlRenderer::DrawMeshes(const RenderFrame& frame, const GlProgram& program, bool shadowPass,
                            GlTextures* textures) {
    glUniform1i(program.Uniform("uInstanced"), 0);
    for (const auto& item : frame.items) {
        if (shadowPass && !item.castShadows) continue;
        GpuMesh& mesh = Upload(item.mesh);
        if (!shadowPass) SetMaterial(item.material, *textures);
        SetMatrix(program, "uModel", item.model);
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
    // Instanced batches are thin cards seen from both sides.
    glDisable(GL_CULL_FACE);
    glUniform1i(program.Uniform("uInstanced"), 1);
    for (const auto& batch : frame.instanced) {
        if (shadowPass && !batch.castShadows) continue;
        if (!shadowPass) SetMaterial(batch.material, *textures);
        SetMatrix(program, "uModel", batch.model);
        DrawInstanced(Upload(batch.mesh), batch);
    }
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Builds lines and billboards on the CPU as world-space quads turned to the camera. Each quad is
// two triangles, a-b-c and a-c-d, so 6 vertices or 54 floats.
void GlRenderer::DrawFlat(const RenderFrame& frame, const Mat4& viewProjection) {
    std::vector<float> quads;
    auto vertex = [&](const Vec3& p, const Color& c, float u, float v) {
        quads.insert(quads.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, u, v});
    };
    auto quad = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& col) {
        vertex(a, col, 0, 0), vertex(b, col, 1, 0), vertex(c, col, 1, 1);
        vertex(a, col, 0, 0), vertex(c, col, 1, 1), vertex(d, col, 0, 1);
    };
    const Mat4& view = frame.view;
    // glm indexes column first, so these pick the first two rows of the view's rotation: the
    // camera's right and up axes in world space.
    Vec3 right{view[0][0], view[1][0], view[2][0]}, up{view[0][1], view[1][1], view[2][1]};

    glUseProgram(flat.Id());
    SetMatrix(flat, "uViewProjection", viewProjection);
    glBindVertexArray(flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, flatBuffer);
    // Uploads and draws what has been gathered, then empties the list so that the lines' quads
    // aren't drawn again with the billboards.
    auto draw = [&](bool round) {
        if (quads.empty()) return;
        glUniform1i(flat.Uniform("uRound"), round ? 1 : 0);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(float)), quads.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(quads.size() / 9));
        quads.clear();
    };

    for (const auto& line : frame.lines)
        for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
            Vec3 a = line.points[i], b = line.points[i + 1];
            Vec3 along = b - a, toCamera = frame.cameraPosition - a;
            // Perpendicular to both the segment and the direction to the camera, so the strip
            // shows its width. A segment from (0,0,0) to (1,0,0) seen from (0,0,-5) gives (0,5,0);
            // at width 0.2, side becomes (0,0.1,0). A segment of no length, or pointing at the
            // camera, gives zero and is skipped, since it can't be normalised.
            Vec3 side = glm::cross(along, toCamera);
            if (glm::length(side) < 1e-6f) continue;
            side = glm::normalize(side) * (line.width / 2);
            quad(a - side, a + side, b + side, b - side, line.color);
        }
    draw(false);
    for (const auto& p : frame.billboards) {
        Vec3 r = right * (p.size / 2), u = up * (p.size / 2);
        quad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u,
             p.color);
    }
    draw(true);
    glBindVertexArray(0);
}

// Sets its whole starting state first, as other GL code may have changed it. Depth writes must be
// on before the clears, because glClear obeys the depth mask.
void GlRenderer::Render(const RenderFrame& frame, const GlTarget& target, GlTextures& textures) {
    ForgetExpiredMeshes();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Left-handed world: faces wound counter-clockwise in right-handed terms are clockwise here.
    glFrontFace(GL_CW);

    const RenderPipelineAsset& pipeline = frame.pipeline;
    bool shadows = frame.hasCamera && frame.hasLight && frame.lightShadows && pipeline.shadows &&
                   pipeline.shadowDistance > 0;
    Mat4 lightViewProjection{1};
    if (shadows) {
        // The light's box is centred half the shadow distance ahead of the camera. For r = 50, the
        // centre lies 25 ahead, the light's eye 100 behind it, and the box spans 50 to each side
        // and 0.1 to 200 in depth.
        float r = pipeline.shadowDistance;
        Vec3 centre = frame.cameraPosition + frame.cameraForward * (r * 0.5f);
        Vec3 dir = glm::normalize(frame.lightDirection);
        // An up vector parallel to the view direction would leave lookAt without a sideways axis,
        // so a nearly vertical light uses z.
        Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        Mat4 lightView = glm::lookAtLH(centre - dir * (r * 2), centre, up);
        lightViewProjection = glm::orthoLH_NO(-r, r, -r, r, 0.1f, r * 4) * lightView;
        shadowMap.Ensure(pipeline.shadowMapSize, pipeline.shadowMapSize, true);
        shadowMap.Bind();
        glClear(GL_DEPTH_BUFFER_BIT);
        // Pushes the stored depths slightly away from the light, so that lit surfaces don't shadow
        // themselves; turned off again before the visible pass.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2, 4);
        glUseProgram(depth.Id());
        SetMatrix(depth, "uLightViewProjection", lightViewProjection);
        DrawMeshes(frame, depth, true, nullptr);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Bound only now because the shadow pass drew into its own map. Without a camera the frame
    // ends after this clear.
    target.Bind();
    const Color& sky = frame.clearColor;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!frame.hasCamera) return;
    Mat4 viewProjection = frame.projection * frame.view;

    glUseProgram(lit.Id());
    SetMatrix(lit, "uViewProjection", viewProjection);
    SetMatrix(lit, "uLightViewProjection", lightViewProjection);
    Vec3 lightDirection = frame.hasLight ? glm::normalize(frame.lightDirection) : Vec3(0, -1, 0);
    SetVec3(lit, "uLightDirection", lightDirection);
    SetVec3(lit, "uLightColor",
            frame.hasLight ? Rgb(frame.lightColor, frame.lightIntensity) : Vec3(0));
    SetVec3(lit, "uAmbient", Rgb(frame.settings.ambientColor));
    SetVec3(lit, "uCameraPosition", frame.cameraPosition);
    glUniform1i(lit.Uniform("uShadows"), shadows ? 1 : 0);
    glUniform1f(lit.Uniform("uShadowDistance"), pipeline.shadowDistance);
    bool fog = frame.settings.fog && pipeline.fog;
    glUniform1i(lit.Uniform("uFog"), fog ? 1 : 0);
    SetVec3(lit, "uFogColor", Rgb(frame.settings.fogColor));
    glUniform1f(lit.Uniform("uFogStart"), frame.settings.fogStart);
    // Keeps the fog range at least 1 long: start 50 and end 50 become 50 and 51.
    glUniform1f(lit.Uniform("uFogEnd"),
                std::max(frame.settings.fogEnd, frame.settings.fogStart + 1));
    glUniform1i(lit.Uniform("uTexture"), 0);
    glUniform1i(lit.Uniform("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap.Depth() : 0);
    DrawMeshes(frame, lit, false, &textures);
    // Releases the shadow map from its sampling unit, so it isn't still bound there when a later
    // frame draws into it, and leaves unit 0 active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);

    // Transparent quads come after the solid meshes. They are still depth-tested, but don't write
    // depth, so they can't hide one another. Culling is off because a quad's winding depends on
    // the viewpoint.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    DrawFlat(frame, viewProjection);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
