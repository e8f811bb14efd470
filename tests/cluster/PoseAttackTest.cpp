/*
 * Sends forged poses for a character its client really owns and measures how far the body gets.
 * Each table row runs in a new cluster: spawn two characters, send the row's poses frame by frame,
 * let things settle, then make an honest move. The distance is taken on the server's body and on
 * the copy seen by client 1. The honest move at the end shows that the limits do not lock the
 * owner out afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/net/MyTransformSync.hpp"
#include "engine/net/RemoteCall.hpp"
#include "engine/net/TypeName.hpp"
#include "tests/cluster/RawPeer.hpp"
#include "tests/cluster/TestCluster.hpp"

namespace engine::test {
namespace {

// The rotation defaults to identity, so most rows give a position only.
struct Pose {
    Vec3 position;
    Quat rotation = Identity();
};

// Poses a modified client sends for its own character, frame by frame: frame -> poses.
using Attack = std::function<std::vector<Pose>(int frame)>;

// attack is called once for each of the frames, and all the poses it returns are sent before the
// next step. A startHeight of -60 puts the body below the ground, which is at 0.
struct Row {
    const char* name;
    float startHeight;
    int frames;
    Attack attack;
    float farthest;  // how far from its start an honest observer may see the body
};

// make receives 0 to count - 1, so a row that wants its first pose away from the start uses i + 1.
std::vector<Pose> Poses(int count, const std::function<Pose(int)>& make) {
    std::vector<Pose> poses;
    for (int i = 0; i < count; ++i) poses.push_back(make(i));
    return poses;
}

// Client 0 attacks with its own character; client 1, beside it, watches. Each row: the body
// moves no farther than the move budget allows, and an honest step afterwards still counts.
TEST(PoseAttacks, TheServerBoundsWhatAModifiedClientsPosesCanDo) {
    // In the first row each pose is only 1.5 units past the last, yet the 300th asks for x = 450;
    // the limit of 3.7 shows that small steps must not add up within one send. In the second,
    // frame 0 asks for about 1.83 and frame 59 for 110, against a limit of 10.
    const Row rows[] = {
        {"300 poses of 1.5 units in one send", 0, 1,
         [](int) { return Poses(300, [](int i) { return Pose{Vec3(1.5f * (i + 1), 0, 0)}; }); },
         3.7f},
        {"a pose every frame at 110 units a second", 0, 60,
         [](int frame) { return std::vector<Pose>{{Vec3(110.0f * (frame + 1) / 60, 0, 0)}}; }, 10},
        {"a teleport", 0, 1, [](int) { return std::vector<Pose>{{Vec3(500, 0, 0)}}; }, 3.7f},
        {"a jump to the top of the map", 0, 1,
         [](int) { return std::vector<Pose>{{Vec3(0, 275, 0)}}; }, 3.7f},
        {"a drop through the ground", 0, 1,
         [](int) { return std::vector<Pose>{{Vec3(0, -100, 0)}}; }, 5.5f},
        {"a rescue far above the ground", -60, 1,
         [](int) { return std::vector<Pose>{{Vec3(0, 40, 0)}}; }, 3.7f},
        {"a rescue to somewhere else", -60, 1,
         [](int) { return std::vector<Pose>{{Vec3(300, 10, 0)}}; }, 3.7f},
        {"poses that are not numbers", 0, 1,
         [](int) {
             // The last three poses have a valid position one unit away and a bad rotation. With a
             // limit of 0.01 they pass only if the whole pose is dropped, not just its rotation.
             return std::vector<Pose>{{Vec3(NAN, 0, 0)},
                                      {Vec3(INFINITY, 0, 0)},
                                      {Vec3(1, 0, 0), Quat(NAN, 0, 0, 0)},
                                      {Vec3(1, 0, 0), Quat(0, 0, 0, 0)},
                                      {Vec3(1, 0, 0), Quat(9, 0, 0, 0)}};
         },
         0.01f},
    };
    const std::uint32_t update =
        RemoteCallId(TypeName<MyTransformSync>(), "CmdUpdatePositionRotation");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestCluster cluster;
        MyTransformSync::SetGroundHeight(cluster.Server(), [](float, float) { return 0.0f; });
        const Vec3 start(0, row.startHeight, 0);
        GameObject* body = cluster.ServerNet().Spawn("TestCharacter", start, Identity(),
                                                     {.owner = cluster.ConnectionOf(0)});
        cluster.ServerNet().Spawn("TestCharacter", start + Vec3(3, 0, 0), Identity(),
                                  {.owner = cluster.ConnectionOf(1)});
        // Lets the spawns reach client 1 first, since its copy is looked up and dereferenced
        // below.
        cluster.Advance(0.5);
        const std::uint32_t id = NetIdOf(body);
        Transform& seen = cluster.ClientNet(1).Find(id)->GetTransform();
        float farthest = 0;
        for (int frame = 0; frame < row.frames; ++frame) {
            for (const Pose& pose : row.attack(frame)) {
                NetWriter arguments;
                arguments.WriteVector(pose.position);
                arguments.WriteRotation(pose.rotation);
                // Goes straight to the transport, so nothing the client's own component does
                // before sending applies.
                cluster.ClientNet(0).Transport()->Send(
                    Channel::Unreliable, raw::Call(MessageType::Command, id, update, arguments));
            }
            cluster.Step();
            // Measured after each frame and not just at the end, so a body that strays and is
            // pulled back still counts.
            farthest = std::max(farthest, glm::length(body->GetTransform().Position() - start));
        }
        cluster.Advance(5);
        farthest = std::max(farthest, glm::length(body->GetTransform().Position() - start));
        EXPECT_LE(farthest, row.farthest);
        EXPECT_LE(glm::length(seen.Position() - start), row.farthest + 0.01f);
        // The distances say nothing about rotation, and std::max(farthest, NaN) keeps farthest, so
        // finiteness is checked by itself.
        EXPECT_TRUE(IsFinite(seen.Position()) && IsFinite(seen.Rotation()));

        // The owner's honest step, a second later, reaches the server and the observer.
        cluster.ClientNet(0).Find(id)->GetTransform().SetPosition(start + Vec3(0, 0, 1));
        cluster.Advance(3);
        EXPECT_LT(glm::length(body->GetTransform().Position() - (start + Vec3(0, 0, 1))), 0.01f);
        // The observer's copy gets a wider tolerance than the server's body, 0.05 against 0.01.
        EXPECT_LT(glm::length(seen.Position() - (start + Vec3(0, 0, 1))), 0.05f);
    }
}

}  // namespace
}  // namespace engine::test
