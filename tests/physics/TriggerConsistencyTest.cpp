/*
 * Checks the trigger contacts told through enter and exit events against a brute-force count over
 * the objects, after random changes to the scene. Spawn gives each object a ContactBook, and the
 * books write into the fixture's one map. In each step Mutate changes the scene six times, a fixed
 * step lets the physics find contacts, and then Told (the view from the events) must equal Recount
 * (the view from the geometry).
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/Random.hpp"
#include "tests/physics/PhysicsFixture.hpp"

namespace engine {
namespace {

using Pair = std::pair<std::uint64_t, std::uint64_t>;  // receiving object id, other object id

// Keeps the contacts its object has been told about; a second enter or an exit without an
// enter is a fault of its own.
class ContactBook : public Component {
public:
    explicit ContactBook(std::map<Pair, int>& contacts) : contacts(contacts) {}
    // A missing entry starts at 0, so the first enter makes it 1 and a repeated one makes it 2,
    // which Told reports.
    void OnTriggerEnter(Collider& other) override { ++contacts[Key(other)]; }
    void OnTriggerExit(Collider& other) override {
        // A matching exit brings 1 down to 0 and erases the entry, so only open contacts stay. An
        // exit without an enter leaves -1 in the map for Told to find.
        if (--contacts[Key(other)] == 0) contacts.erase(Key(other));
    }

private:
    // The receiver comes first, so one contact between two objects makes two entries, one from
    // each side.
    Pair Key(Collider& other) const { return {GetGameObject().Id(), other.GetGameObject().Id()}; }
    std::map<Pair, int>& contacts;
};

// How many objects start and how many steps of changes follow. A large scene has its tree of
// settled colliders built anew once they have come to rest, before the changes.
struct Population {
    int objects;
    int steps;
};

// One collider per object: spheres on "Default" or "PlayerManager" (which ignores itself), and
// moving between them; boxes on "Block" (set to ignore itself, so that every tested pair has a
// closed form).
class TriggerConsistencyTest : public PhysicsFixture,
                               public testing::WithParamInterface<Population> {
protected:
    void SetUp() override { physics.Matrix().SetCollide(Layers::Block, Layers::Block, false); }

    Vec3 AnyPoint() {
        return {random.Range(-20.f, 20.f), random.Range(-5.f, 5.f), random.Range(-20.f, 20.f)};
    }

    void Spawn() {
        const bool trigger = random.Value() < 0.4f;
        GameObject& object =
            random.Value() < 0.6f
                ? MakeSphere("s", AnyPoint(), random.Range(0.5f, 6.f),
                             random.Value() < 0.3f ? Layers::PlayerManager : Layers::Default,
                             trigger)
                : MakeBox("b", AnyPoint(),
                          {random.Range(1.f, 6.f), random.Range(1.f, 6.f), random.Range(1.f, 6.f)},
                          Layers::Block, trigger);
        object.GetTransform().SetRotation(EulerDegrees(0, random.Range(0.f, 360.f), 0));
        object.AddComponent<ContactBook>(contacts);
        live.push_back(&object);
    }

    // The integer range leaves out its upper bound, so the index stays below the size; live must
    // not be empty.
    GameObject& Any() { return *live[random.Range(0, static_cast<int>(live.size()))]; }

    void Mutate() {
        GameObject& object = Any();
        Transform& transform = object.GetTransform();
        Collider& collider = *object.GetComponent<Collider>();
        switch (random.Range(0, 11)) {
            case 0:
            case 1:
            case 2:
                // A nudge of at most 1 along x and z and 0.25 along y, so contacts are often kept
                // or only just made or broken.
                transform.SetPosition(transform.Position() + AnyPoint() * 0.05f);
                break;
            case 3:
                transform.SetPosition(AnyPoint());
                break;
            case 4:
                transform.SetRotation(
                    EulerDegrees(random.Range(0.f, 90.f), random.Range(0.f, 360.f), 0));
                break;
            case 5:
                collider.SetEnabled(!collider.Enabled());
                break;
            case 6:
                object.SetActive(!object.ActiveSelf());
                break;
            case 7:
                collider.SetTrigger(!collider.IsTrigger());
                break;
            case 8: {
                GameObject& parent = Any();
                // An object drawn as its own parent is detached instead, as are about three in ten
                // of the others.
                object.SetParent(random.Value() < 0.3f || &parent == &object ? nullptr : &parent);
                break;
            }
            case 9:
                if (random.Value() < 0.5f) {
                    Spawn();
                } else if (live.size() > 10) {
                    world.Destroy(&object);
                    // Children are destroyed with their parent, so the whole subtree has to leave
                    // live here, or later steps would use dead pointers. The objects can still be
                    // read because destruction waits for the end of the frame.
                    std::erase_if(live, [&](GameObject* o) {
                        return o == &object || o->GetTransform().IsChildOf(object);
                    });
                }
                break;
            case 10:
                // Boxes stay on "Block", so that every tested pair keeps a closed form.
                if (object.GetComponent<SphereCollider>())
                    object.SetLayer(object.Layer() == Layers::PlayerManager
                                        ? Layers::Default
                                        : Layers::PlayerManager);
                break;
        }
    }

    static bool Overlap(const GameObject& a, const GameObject& b) {
        const auto* sphereA = a.GetComponent<SphereCollider>();
        const auto* sphereB = b.GetComponent<SphereCollider>();
        // Swaps the arguments so that a is the sphere. Two boxes would swap without end, so
        // callers must rule that pair out first; Recount does so through the layer matrix.
        if (!sphereA) return Overlap(b, a);
        const Vec3 centre = a.GetTransform().Position();
        if (sphereB) {
            return glm::length(centre - b.GetTransform().Position()) <=
                   sphereA->Radius() + sphereB->Radius();
        }
        // Turns the sphere's centre into the box's own axes, where the box is a plain range from
        // -half to half.
        const Vec3 local =
            glm::inverse(b.GetTransform().Rotation()) * (centre - b.GetTransform().Position());
        const Vec3 half = b.GetComponent<BoxCollider>()->Size() * 0.5f;
        // Clamping gives the point of the box nearest to the centre. With half = (1, 1, 1) and
        // local = (3, 0, 0) that point is (1, 0, 0), so a radius of 2 or more overlaps. A centre
        // inside the box gives distance 0.
        return glm::length(local - glm::clamp(local, -half, half)) <= sphereA->Radius();
    }

    // Visits ordered pairs, so both (a, b) and (b, a) are expected, just as both books are told.
    // The cost is quadratic: 400 objects make 159600 pairs a step.
    std::set<Pair> Recount() const {
        std::set<Pair> expected;
        for (GameObject* a : live)
            for (GameObject* b : live) {
                if (a == b) continue;
                const Collider& ca = *a->GetComponent<Collider>();
                const Collider& cb = *b->GetComponent<Collider>();
                if (!ca.IsActiveAndEnabled() || !cb.IsActiveAndEnabled()) continue;
                if (!ca.IsTrigger() && !cb.IsTrigger()) continue;
                // This must come before Overlap, since it keeps box pairs away from it.
                if (!physics.Matrix().Collide(a->Layer(), b->Layer())) continue;
                if (Overlap(*a, *b)) expected.insert({a->Id(), b->Id()});
            }
        return expected;
    }

    std::set<Pair> Told() const {
        std::set<Pair> told;
        for (const auto& [pair, count] : contacts) {
            // A fatal assertion needs a void function, so a wrong count is only recorded here and
            // the pair still goes into the set.
            EXPECT_EQ(count, 1) << pair.first << " told " << count << " times of " << pair.second;
            told.insert(pair);
        }
        return told;
    }

    Random random{7};
    std::vector<GameObject*> live;
    std::map<Pair, int> contacts;
};

TEST_P(TriggerConsistencyTest, ContactsAfterRandomChangesEqualAFullRecount) {
    for (int i = 0; i < GetParam().objects; ++i) Spawn();
    std::size_t seen = 0;
    for (int step = 0; step < GetParam().steps; ++step) {
        for (int i = 0; i < 6; ++i) Mutate();
        FixedStep();
        const auto expected = Recount();
        // Stops at the first step that differs, because a wrong contact would stay in the map and
        // blur the later ones.
        ASSERT_EQ(Told(), expected) << "after step " << step;
        seen += expected.size();
    }
    EXPECT_GT(seen, 1000u);  // the scene really had contacts to track
}

// The generator names the cases "80Objects" and "400Objects"; the names must differ and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, TriggerConsistencyTest,
                         testing::Values(Population{80, 300}, Population{400, 40}),
                         [](const auto& info) {
                             return std::to_string(info.param.objects) + "Objects";
                         });

}  // namespace
}  // namespace engine
