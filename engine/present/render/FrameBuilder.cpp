/*
 * Gathers the state of the registered render components into one RenderFrame. ApplyFollowViews
 * moves the main camera and BuildRenderFrame reads that camera's transform, so the first must run
 * before the second for a view change to show in the same frame. Both only read the registry,
 * walking its lists in their stored order.
 */
#include "engine/present/render/FrameBuilder.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/DirectionalLight.hpp"
#include "engine/present/render/FollowView.hpp"
#include "engine/present/render/InstancedRenderer.hpp"
#include "engine/present/render/LineRenderer.hpp"
#include "engine/present/render/MeshRenderer.hpp"
#include "engine/present/render/ParticleSystem.hpp"

namespace engine {

void ApplyFollowViews(Presentation& presentation) {
    Camera* camera = Camera::Main(presentation.GetWorld());
    if (!camera) return;
    const FollowView* best = nullptr;
    for (const FollowView* view : presentation.Renderers().views.Items()) {
        // A view without a target is passed over here, so it cannot block one of lower priority
        // that has a target.
        if (!view->followTarget) continue;
        // With priorities 10, 20 and 10 the second view wins; between the two tens alone, the one
        // enabled later does.
        if (!best || view->priority > best->priority ||
            (view->priority == best->priority && view->EnabledOrder() > best->EnabledOrder()))
            best = view;
    }
    Vec3 position;
    Quat rotation;
    // When no view qualifies, the camera keeps the transform it already has.
    if (best && best->Pose(position, rotation))
        camera->GetTransform().SetPositionAndRotation(position, rotation);
}

RenderFrame BuildRenderFrame(Presentation& presentation) {
    RenderFrame frame;
    const RenderRegistry& registry = presentation.Renderers();
    frame.settings = presentation.GetRenderSettings();
    frame.pipeline = presentation.GetQuality().Pipeline();
    frame.clearColor = frame.settings.skyColor;

    if (Camera* camera = Camera::Main(presentation.GetWorld())) {
        const Screen& screen = presentation.GetScreen();
        frame.hasCamera = true;
        frame.view = camera->ViewMatrix();
        frame.projection = camera->ProjectionMatrix(float(screen.Width()) / float(screen.Height()));
        frame.cameraPosition = camera->GetTransform().Position();
        frame.cameraForward = camera->GetTransform().Forward();
        // A clear colour with zero alpha means unset, which leaves the sky colour chosen above.
        if (camera->clearColor.a > 0) frame.clearColor = camera->clearColor;
    }
    if (!registry.lights.Items().empty()) {
        // Only the first registered light counts; further ones have no effect on the frame.
        const DirectionalLight* light = registry.lights.Items().front();
        frame.hasLight = true;
        frame.lightDirection = light->GetTransform().Forward();
        frame.lightColor = light->color;
        frame.lightIntensity = light->intensity;
        frame.lightShadows = light->shadows;
    }
    for (const MeshRenderer* renderer : registry.meshes.Items())
        if (auto mesh = renderer->GetMesh())
            frame.items.push_back({mesh, renderer->material,
                                   renderer->GetTransform().LocalToWorld(), renderer->castShadows});
    float density = frame.pipeline.grassDensity;
    for (const InstancedRenderer* renderer : registry.instanced.Items()) {
        auto mesh = renderer->GetMesh();
        if (!mesh) continue;
        // The quality level's grass density decides how many instances remain, which can be none,
        // and then the renderer adds nothing to the frame.
        auto instances = renderer->Thinned(density);
        if (instances->empty()) continue;
        // The instances are moved from here, so the test for emptiness has to come first.
        frame.instanced.push_back({mesh, renderer->material,
                                   renderer->GetTransform().LocalToWorld(), std::move(instances),
                                   renderer->Version(), renderer->castShadows});
    }
    // Size and base colour are shared by the whole system; position and alpha are worked out for
    // each particle.
    for (const ParticleSystem* system : registry.particles.Items())
        for (const auto& p : system->Particles())
            frame.billboards.push_back(
                {p.position, system->size, system->color.WithAlpha(system->AlphaOf(p))});
    // A line needs two points to have a segment, so shorter ones are left out.
    for (const LineRenderer* line : registry.lines.Items())
        if (line->Positions().size() >= 2)
            frame.lines.push_back({line->Positions(), line->width, line->color});
    return frame;
}

}  // namespace engine
