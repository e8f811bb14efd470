/*
 * Works out a camera pose behind a target and registers the view while it is enabled, so that
 * ApplyFollowViews can choose among the views.
 */
#include "engine/present/render/FollowView.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/Presentation.hpp"

namespace engine {

void FollowView::Configure(const FieldReader& fields) {
    fields.Read("distance", distance);
    fields.Read("offset", offset);
    fields.Read("priority", priority);
}

bool FollowView::Pose(Vec3& position, Quat& rotation) const {
    GameObject* target = followTarget.Get();
    if (!target) return false;
    const Transform& t = target->GetTransform();
    rotation = t.Rotation();
    // The offset turns with the target: unrotated at the origin, offset (0, 1, 0) and distance 5
    // give (0, 1, -5).
    position = t.Position() + rotation * (offset + Vec3(0, 0, -distance));
    return true;
}

void FollowView::OnEnable() {
    Presentation& presentation = Presentation::Of(GetWorld());
    // Taken afresh on each enable; the larger number wins between equal priorities.
    enabledOrder = presentation.NextEnableOrder();
    presentation.Renderers().views.Add(*this);
}

void FollowView::OnDisable() {
    Presentation::Of(GetWorld()).Renderers().views.Remove(*this);
}

}  // namespace engine
