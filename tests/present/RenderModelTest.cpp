/*
 * Builds small client worlds and checks what the presentation layer derives from them. The
 * renderer tests set up components, call BuildRenderFrame and inspect the returned lists, then
 * change a component and build again to see what the next frame picks up. The camera and particle
 * tests advance the world between checks, because views and particles change with simulated time.
 * Every test makes its own fixture, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/AssetCatalogue.hpp"
#include "engine/assets/AssetError.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/PresentComponents.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/FollowView.hpp"
#include "engine/present/render/FrameBuilder.hpp"
#include "engine/present/render/InstancedRenderer.hpp"
#include "engine/present/render/MeshRenderer.hpp"
#include "engine/present/render/ParticleSystem.hpp"
#include "engine/present/render/TerrainTile.hpp"

namespace engine::test {
namespace {

// The world must be declared before the reference, since members initialise in declaration order
// and Presentation::Of needs a constructed world.
struct RenderFixture {
    World world{World::Role::Client, {.name = "client", .logEcho = false, .logCapture = true}};
    Presentation& presentation = Presentation::Of(world);
};

// Component types are registered before the templates are added, because a template refers to its
// components by type name. The type table is moved into the catalogue, so the local one is spent
// afterwards. Errors are not caught here, which lets a test expect AssetError from a bad template.
std::shared_ptr<const AssetCatalogue> Catalogue(const char* json) {
    ComponentTypes types;
    RegisterPresentComponents(types);
    auto catalogue = std::make_shared<AssetCatalogue>(std::move(types));
    catalogue->AddTemplates(nlohmann::json::parse(json), "test.json");
    return catalogue;
}

TEST(Renderers, TemplatesNameMeshesAndMaterialsAndCanBeSwitchedOff) {
    RenderFixture f;
    // The catalogue has to be in place before Instantiate, which looks templates up by key.
    Assets::Of(f.world).SetCatalogue(Catalogue(R"({"templates": [
        {"key": "Crate", "name": "Crate", "components": [
            {"type": "MeshRenderer", "mesh": "box", "color": [0.6, 0.4, 0.2]}],
         "children": [{"name": "Lid", "position": [0, 0.6, 0], "components": [
            {"type": "MeshRenderer", "mesh": "wedge", "color": "#808080", "enabled": false}]}]},
        {"key": "Hill", "components": [
            {"type": "TerrainTile", "resolution": 3, "size": 20,
             "heights": [0, 0, 0, 0, 5, 0, 0, 0, 0]}]}]})"));
    GameObject* crate = Assets::Of(f.world).Instantiate("Crate", {1, 0, 2}, Identity());
    GameObject* hill = Assets::Of(f.world).Instantiate("Hill");
    ASSERT_TRUE(crate && hill);

    RenderFrame frame = BuildRenderFrame(f.presentation);
    ASSERT_EQ(frame.items.size(), 2u);  // the crate and the terrain; the lid is switched off
    EXPECT_EQ(frame.items[0].material.color, (Color{0.6f, 0.4f, 0.2f, 1}));
    // Column 3 of a glm matrix holds the translation, so this compares the crate's world position.
    EXPECT_EQ(Vec3(frame.items[0].model[3]), Vec3(1, 0, 2));
    // Three samples per side over a size of 20 lie 10 apart, so the fifth height, the middle one,
    // sits at (10, 10). The same 3 x 3 grid gives the nine vertices checked next.
    EXPECT_EQ(hill->GetComponent<TerrainTile>()->HeightAt(10, 10), 5);
    EXPECT_EQ(frame.items[1].mesh->VertexCount(), 9u);

    // The crate's renderer goes off but its object stays active, so the child lid can still be
    // drawn. The count stays at two: terrain first, then the lid.
    crate->FindChild("Lid")->GetComponent<MeshRenderer>()->SetEnabled(true);
    crate->GetComponent<MeshRenderer>()->SetEnabled(false);
    frame = BuildRenderFrame(f.presentation);
    ASSERT_EQ(frame.items.size(), 2u);
    EXPECT_EQ(frame.items[1].mesh, f.presentation.Meshes().Find("wedge"));  // re-added last
    // Deactivating the object removes its terrain from the frame too, leaving the lid alone.
    hill->SetActive(false);
    EXPECT_EQ(BuildRenderFrame(f.presentation).items.size(), 1u);

    // The property is spelled "color", so "colour" is unknown. Loading must fail rather than
    // ignore it, or a typing slip in a template would go unnoticed.
    EXPECT_THROW(Catalogue(R"({"templates": [{"key": "Bad", "components": [
                     {"type": "MeshRenderer", "mesh": "box", "colour": [1, 1, 1]}]}]})"),
                 AssetError);
}

TEST(Renderers, PrimitivesAreClosedWellFormedMeshes) {
    RenderFixture f;
    for (const char* name : {"box", "plane", "quad", "cylinder", "sphere", "capsule", "wedge"}) {
        auto mesh = f.presentation.Meshes().Find(name);
        ASSERT_NE(mesh, nullptr) << name;
        // The indices form a triangle list, so their number divides by three and each must point
        // at an existing vertex. Normals must have unit length and heights stay within -1 to 1,
        // with a little room for rounding.
        EXPECT_EQ(mesh->indices.size() % 3, 0u) << name;
        for (auto i : mesh->indices) ASSERT_LT(i, mesh->VertexCount()) << name;
        for (const Vec3& n : mesh->normals) ASSERT_NEAR(glm::length(n), 1, 1e-4) << name;
        for (const Vec3& p : mesh->positions) ASSERT_LE(std::abs(p.y), 1.0001f) << name;
    }
}

TEST(Renderers, GrassDensityFollowsTheQualityLevel) {
    RenderFixture f;
    auto& grass = f.world.CreateObject("Grass").AddComponent<InstancedRenderer>();
    grass.GetTransform().SetPosition({3, 0, -2});
    grass.SetInstances(std::vector<Mat4>(100, Mat4(1)));
    // Level 0 keeps a quarter of the instances: 100 become 25 here, and 8 become 2 further down.
    // Level 1 keeps half, 8 to 4, and level 3 keeps all 8.
    f.presentation.GetQuality().SetLevel(0);
    const RenderFrame first = BuildRenderFrame(f.presentation);
    EXPECT_EQ(first.instanced.at(0).instances->size(), 25u);
    // The object's matrix goes with the batch, the instances stay relative to it, and frames
    // share one thinned list, in one state, until the instances or the density change.
    EXPECT_EQ(first.instanced.at(0).model, grass.GetTransform().LocalToWorld());
    EXPECT_EQ(first.instanced.at(0).instances->front(), Mat4(1));
    const RenderFrame::Instanced again = BuildRenderFrame(f.presentation).instanced.at(0);
    // This compares the list handles, not their contents, so it shows that an unchanged batch is
    // not thinned anew for each frame.
    EXPECT_EQ(again.instances, first.instanced.at(0).instances);
    EXPECT_EQ(again.version, first.instanced.at(0).version);
    grass.SetInstances(std::vector<Mat4>(8, Mat4(1)));
    const RenderFrame::Instanced fewer = BuildRenderFrame(f.presentation).instanced.at(0);
    EXPECT_EQ(fewer.instances->size(), 2u);
    // The version is how a reader of the frame can tell that the instances differ from those it
    // saw before. It has to change both for new instances and for a new density.
    EXPECT_NE(fewer.version, again.version);
    f.presentation.GetQuality().SetLevel(1);
    const RenderFrame::Instanced half = BuildRenderFrame(f.presentation).instanced.at(0);
    EXPECT_EQ(half.instances->size(), 4u);
    EXPECT_NE(half.version, fewer.version);
    f.presentation.GetQuality().SetLevel(3);
    EXPECT_EQ(BuildRenderFrame(f.presentation).instanced.at(0).instances->size(), 8u);

    // A list its owner changes in place and hands again: the same list in a new state.
    auto shared = std::make_shared<std::vector<Mat4>>(4, Mat4(1));
    // Quality is still at level 3, so the sizes below are those of the whole list.
    Mat4 moved(1);
    moved[3] = glm::vec4(1, 0, 0, 1);
    grass.ShareInstances(shared);
    const RenderFrame::Instanced before = BuildRenderFrame(f.presentation).instanced.at(0);
    shared->front() = moved;
    shared->push_back(Mat4(1));
    grass.ShareInstances(shared);
    const RenderFrame::Instanced after = BuildRenderFrame(f.presentation).instanced.at(0);
    // Both frames refer to one list, so `before` now sees the moved and added instances as well.
    // Only the version tells the two states apart.
    EXPECT_EQ(after.instances, before.instances);
    EXPECT_NE(after.version, before.version);
    EXPECT_EQ(after.instances->size(), 5u);
    EXPECT_EQ(after.instances->front(), moved);
}

TEST(CameraViews, TheAimViewTakesOverWhileEnabledAndRaysMatchScreenPoints) {
    RenderFixture f;
    GameObject& cameraObject = f.world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<Camera>();
    GameObject& target = f.world.CreateObject("CamRoot");
    target.GetTransform().SetPosition({0, 2, 0});
    auto& follow = f.world.CreateObject("Follow").AddComponent<FollowView>();
    follow.followTarget = &target;
    follow.distance = 5;
    auto& aim = f.world.CreateObject("Aim").AddComponent<FollowView>();
    aim.followTarget = &target;
    aim.distance = 1;
    // The higher priority lets this view win over the follow view while both are enabled. It
    // starts disabled, so the first step uses the follow view.
    aim.priority = 20;
    aim.SetEnabled(false);

    f.world.Step(0.02);
    // The target faces +z, so a distance of 5 puts the camera at z = -5, level with the target.
    // The equality is exact: the view is taken up within one step.
    EXPECT_EQ(cameraObject.GetTransform().Position(), Vec3(0, 2, -5));
    aim.SetEnabled(true);
    f.world.Step(0.02);
    EXPECT_EQ(cameraObject.GetTransform().Position(), Vec3(0, 2, -1));
    aim.SetEnabled(false);
    target.GetTransform().SetRotation(EulerDegrees(0, 90, 0));  // now facing +x
    f.world.Step(0.02);
    EXPECT_NEAR(cameraObject.GetTransform().Position().x, -5, 1e-4);

    // The screen centre looks straight ahead; +x of the view is to the right on screen.
    const Screen& screen = f.presentation.GetScreen();
    Vec2 centre{screen.Width() / 2.0f, screen.Height() / 2.0f};
    Ray ray = camera.ScreenPointToRay(centre);
    EXPECT_NEAR(ray.direction.x, 1, 1e-4);
    // The camera stands at x = -5, so a point at x = 10 is 15 units ahead. WorldToScreenPoint
    // returns that depth in z.
    Vec3 ahead = camera.WorldToScreenPoint({10, 2, 0});
    EXPECT_NEAR(ahead.x, centre.x, 1e-2);
    EXPECT_NEAR(ahead.z, 15, 1e-4);
    Vec3 right = camera.WorldToScreenPoint({10, 2, -3});  // -z is the right of a view along +x
    EXPECT_GT(right.x, centre.x);
    // Going back from the screen point drops the depth, so only the direction can be compared. The
    // cross product of two unit vectors has the sine of their angle as its length, so a value near
    // zero means they are parallel.
    Ray back = camera.ScreenPointToRay(Vec2(right));
    EXPECT_NEAR(
        glm::length(glm::cross(back.direction, glm::normalize(Vec3(10, 2, -3) - back.origin))), 0,
        1e-3);
}

TEST(Particles, LiveForTheirLifetimeAndStopEmittingWhenStopped) {
    RenderFixture f;
    GameObject& smoke = f.world.CreateObject("Smoke");
    auto& particles = smoke.AddComponent<ParticleSystem>();
    particles.rate = 10;
    particles.lifetime = 1;
    particles.burst = 5;
    particles.Play();
    // The burst appears at once in Play, before any world step.
    EXPECT_EQ(particles.Particles().size(), 5u);
    // Half a second at 10 per second adds 5 to the burst of 5, and none has yet reached its
    // lifetime of 1.
    f.world.Run(0.5, 0.05);
    EXPECT_EQ(particles.Particles().size(), 10u);
    particles.Stop();
    // Stop ends emission but leaves living particles to age. After another full second even the
    // youngest has expired, so the system is no longer alive and gives the frame no billboards.
    f.world.Run(1.0, 0.05);
    EXPECT_TRUE(particles.Particles().empty());
    EXPECT_FALSE(particles.IsAlive());
    EXPECT_TRUE(BuildRenderFrame(f.presentation).billboards.empty());
}

}  // namespace
}  // namespace engine::test
