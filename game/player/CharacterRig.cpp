/*
 * Builds a character in code, in two stages. AddBody adds the parts that are missing: the capsule,
 * anchor points, two disabled controllers and, on clients, a model with hit boxes and an animator.
 * AddOwnerControls then makes the camera views and touch interface, wires them into the
 * character's components and enables its MobileCharacterController last. The second stage relies
 * on the first for the camera root and the components it looks up. Child reuses an object of the
 * same name, whereas Element makes a new one on each call.
 */
#include "game/player/CharacterRig.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/anim/Animator.hpp"
#include "engine/present/input/Joystick.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/FollowView.hpp"
#include "engine/present/render/MeshRenderer.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/CustomizableUI.hpp"
#include "game/player/HitBox.hpp"
#include "game/player/HitMaker.hpp"
#include "game/player/HotBarButton.hpp"
#include "game/player/IndicatorBar.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/JumpMaker.hpp"
#include "game/player/MCAdditionController.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/player/RemoteCharacterAnimation.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kCapsuleRadius = 0.3f;
constexpr float kCameraRootHeight = 1.55f;
// The capsule rests a contact gap above the ground with its bottom 0.02 above the object's
// origin, which leaves the origin just below the surface; the ground test starts a little higher
// so that its downward ray starts outside the ground.
constexpr float kGroundTargetHeight = 0.1f;

// Returns the child of that name, or makes it. The position applies only to a new child, so one
// that the template already carries keeps its own place.
GameObject& Child(GameObject& parent, const std::string& name, const Vec3& position) {
    if (GameObject* found = parent.FindChild(name)) return *found;
    GameObject& child = parent.GetWorld().CreateObject(name, &parent);
    child.GetTransform().SetLocalPosition(position);
    // The character's camera and interface stay its last two children: the loading sequence
    // switches them on by position.
    const std::size_t count = parent.ChildCount();
    // The new child is last at this point. With five children, the camera is at index 2, the
    // canvas at 3 and the new one at 4; moving it to 2 pushes the other two back to the end. Under
    // parents without this pair nothing moves.
    if (count >= 3 && parent.Child(count - 3)->Name() == CharacterRig::CameraChild &&
        parent.Child(count - 2)->Name() == CharacterRig::CanvasChild)
        child.GetTransform().SetSiblingIndex(count - 3);
    return child;
}

// A mesh part; `pivot` is where the part turns (hip, shoulder), the mesh hangs below it.
GameObject& Part(GameObject& model, const std::string& name, const Vec3& pivot,
                 const std::string& mesh, const Vec3& meshOffset, const Vec3& scale,
                 const Color& color) {
    GameObject& joint = Child(model, name, pivot);
    GameObject& shape = Child(joint, name + "Mesh", meshOffset);
    // The scale goes on the mesh object, not on the joint, because the joint also carries other
    // children, such as the head and the hit boxes, which would be stretched with it.
    shape.GetTransform().SetLocalScale(scale);
    auto& renderer = shape.AddComponent<engine::MeshRenderer>();
    renderer.meshName = mesh;
    renderer.material.color = color;
    return joint;
}

// A UI element anchored at `anchor` (0..1 of the canvas) whose pivot sits at `anchor` too.
GameObject& Element(GameObject& canvas, const std::string& name, Vec2 anchor, Vec2 position,
                    Vec2 size, Color color, const std::string& sprite = {}) {
    GameObject& object = canvas.GetWorld().CreateObject(name, &canvas);
    auto& rect = object.AddComponent<engine::RectTransform>();
    // With anchor and pivot equal, the position is an offset from that same corner or edge. Anchor
    // {1, 0} with position {-40, 200} puts the element's lower right corner 40 left of the
    // canvas's right edge and 200 above its bottom.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    auto& image = object.AddComponent<engine::Image>();
    image.color = color;
    image.sprite = sprite;
    return object;
}

// A body-part hit box under `part`, sized like the part's mesh.
void AddHitBox(GameObject& part, const std::string& name, BodyType bodyType, const Vec3& center,
               const Vec3& size) {
    // The box hangs on the unscaled joint, so its centre and size are in the same units as the
    // part's pivot and mesh offset.
    GameObject& object = Child(part, name + "HitBox", center);
    object.SetLayer(engine::Layers::Player);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    auto& hitBox = object.AddComponent<HitBox>();
    hitBox.bodyType = bodyType;
    hitBox.coefficient = HitBox::CoefficientOf(bodyType);
}

// The six hot-bar buttons along the bottom edge, each drawing its slot, in one panel over the
// whole canvas that the inventory screen and the craft menu hide.
GameObject& AddHotBar(GameObject& canvas, QuickslotInventory& hotBar) {
    constexpr int kSlots = 6;
    constexpr float kSize = 90, kGap = 8;
    GameObject& panel = canvas.GetWorld().CreateObject("QuickSlotPanel", &canvas);
    auto& area = panel.AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the panel over the whole canvas, so
    // the slots inside can be anchored as if they were placed on the canvas itself.
    area.anchorMin = {0, 0};
    area.anchorMax = {1, 1};
    area.sizeDelta = {0, 0};
    for (int i = 0; i < kSlots; ++i) {
        // Centres the row on the canvas: slots 90 wide with a gap of 8 lie 98 apart, at -245,
        // -147, -49, 49, 147 and 245.
        const float x = (float(i) - (kSlots - 1) / 2.0f) * (kSize + kGap);
        GameObject& slot = Element(panel, "QuickSlot" + std::to_string(i), {0.5f, 0}, {x, 20},
                                   {kSize, kSize}, QuickslotInventory::UnselectedColor);
        auto& button = slot.AddComponent<HotBarButton>();
        button.slotIndex = i;
        button.quickslotInventory = &hotBar;
        button.background = slot.GetComponent<engine::Image>();
        // The icon starts with zero alpha, so an empty slot shows no white square.
        GameObject& icon = Element(slot, "Icon", {0.5f, 0.5f}, {0, 4}, {64, 64}, Color{1, 1, 1, 0});
        // The icon lies over the slot and must let presses through to the slot's button.
        icon.GetComponent<engine::Image>()->raycastTarget = false;
        button.icon = icon.GetComponent<engine::Image>();
        GameObject& bar = Element(slot, "Durability", {0, 0}, {6, 4}, {kSize - 12, 6},
                                  Color{0.4f, 0.85f, 0.4f, 1});
        auto* fill = bar.GetComponent<engine::Image>();
        fill->raycastTarget = false;
        fill->fillMethod = engine::Image::FillMethod::Horizontal;
        // The durability bar starts empty.
        fill->fillAmount = 0;
        button.durability = fill;
        GameObject& amount = canvas.GetWorld().CreateObject("Amount", &slot);
        auto& rect = amount.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {1, 1};
        rect.anchoredPosition = {-6, -4};
        rect.sizeDelta = {kSize - 12, 24};
        auto& text = amount.AddComponent<engine::Text>();
        text.fontSize = 16;
        text.alignment = engine::TextAnchor::UpperRight;
        button.amount = &text;
        // The listener holds a Ref and resolves it on each click, so a click after the button is
        // gone does nothing.
        slot.AddComponent<engine::Button>().onClick.AddListener([ref = engine::Ref(&button)] {
            if (HotBarButton* b = ref.Get()) b->Click();
        });
    }
    return panel;
}

// Health, food and water bars above the hot bar's left end, in one group that the inventory
// screen hides.
GameObject& AddIndicatorBars(GameObject& canvas, Indicators& vitals) {
    // Like the hot bar's panel, the group covers the canvas, so hiding this one object hides the
    // three bars while their anchors still refer to the canvas.
    GameObject& group = canvas.GetWorld().CreateObject("Indicators", &canvas);
    auto& area = group.AddComponent<engine::RectTransform>();
    area.anchorMin = {0, 0};
    area.anchorMax = {1, 1};
    area.sizeDelta = {0, 0};
    const struct {
        const char* name;
        IndicatorBar::Vital vital;
        Color colour;
    } bars[] = {{"HealthBar", IndicatorBar::Vital::Health, {0.8f, 0.25f, 0.22f, 1}},
                {"FoodBar", IndicatorBar::Vital::Food, {0.85f, 0.6f, 0.2f, 1}},
                {"WaterBar", IndicatorBar::Vital::Water, {0.25f, 0.55f, 0.9f, 1}}};
    // The bars sit at heights 190, 162 and 134. Each is 22 high and the step is 28, which leaves 6
    // between them.
    float y = 190;
    for (const auto& entry : bars) {
        GameObject& back = Element(group, entry.name, {1, 0}, {-330, y}, {220, 22},
                                   Color{0.07f, 0.08f, 0.1f, 0.55f});
        back.GetComponent<engine::Image>()->raycastTarget = false;
        // The fill is 4 smaller than its background in both directions and starts 2 in from the
        // left, which leaves a border of 2 all round.
        GameObject& fillObject = Element(back, "Fill", {0, 0.5f}, {2, 0}, {216, 18}, entry.colour);
        auto* fill = fillObject.GetComponent<engine::Image>();
        fill->raycastTarget = false;
        fill->fillMethod = engine::Image::FillMethod::Horizontal;
        auto& bar = back.AddComponent<IndicatorBar>();
        bar.vital = entry.vital;
        bar.indicators = &vitals;
        bar.fill = fill;
        y -= 28;
    }
    return group;
}

}  // namespace

// Each part is tested for before it is added, so parts carried by the template are kept and a
// repeated call adds no duplicates.
void CharacterRig::AddBody(GameObject& character) {
    auto* controller = character.GetComponent<engine::CharacterController>();
    // A controller that is already there keeps its own radius, height and centre.
    if (!controller) {
        controller = &character.AddComponent<engine::CharacterController>();
        controller->SetRadius(kCapsuleRadius);
        controller->SetHeight(MobileCharacterController::kStandingHeight);
        controller->SetCenter(MobileCharacterController::StandingCenter());
    }
    Child(character, "GroundTarget", Vec3(0, kGroundTargetHeight, 0));
    Child(character, "CameraRoot", Vec3(0, kCameraRootHeight, 0));
    if (character.GetWorld().GetRole() == engine::World::Role::Client) {
        AddModel(character);
        if (!character.GetComponent<RemoteCharacterAnimation>())
            character.AddComponent<RemoteCharacterAnimation>();
    }
    // Both controllers start disabled, as their camera and interface references are not set yet.
    // AddOwnerControls fills those in and then enables the MobileCharacterController; for a
    // character that never gets there, both stay as they are here.
    if (!character.GetComponent<MCAdditionController>())
        character.AddComponent<MCAdditionController>().SetEnabled(false);
    if (!character.GetComponent<MobileCharacterController>())
        character.AddComponent<MobileCharacterController>().SetEnabled(false);
}

void CharacterRig::AddModel(GameObject& character) {
    // The model and its hit boxes are built together, so an existing "Model" child skips both. The
    // animator has its own test below.
    if (!character.FindChild("Model")) {
        GameObject& model = Child(character, "Model", Vec3(0));
        const Color skin{0.93f, 0.76f, 0.62f, 1}, shirt{0.25f, 0.45f, 0.7f, 1},
            trousers{0.3f, 0.27f, 0.22f, 1};
        // The authored low-poly parts (farhollow-meshgen), each filling the unit box or
        // sphere that the part's scale shapes.
        GameObject& body = Part(model, "Body", Vec3(0, 0.9f, 0), "torso", Vec3(0, 0.28f, 0),
                                Vec3(0.46f, 0.6f, 0.26f), shirt);
        // The head hangs on the body's joint and turns with it. Its pivot is relative to that
        // joint: 0.9 + 0.6 = 1.5 above the origin, with the mesh centred at 1.64.
        Part(body, "Head", Vec3(0, 0.6f, 0), "head", Vec3(0, 0.14f, 0), Vec3(0.3f), skin);
        // The leg turns at the hip, 0.9 up. Its mesh is centred 0.45 below and is 0.88 long, so it
        // spans heights 0.01 to 0.89.
        Part(model, "LegL", Vec3(-0.12f, 0.9f, 0), "limb", Vec3(0, -0.45f, 0),
             Vec3(0.18f, 0.88f, 0.2f), trousers);
        Part(model, "LegR", Vec3(0.12f, 0.9f, 0), "limb", Vec3(0, -0.45f, 0),
             Vec3(0.18f, 0.88f, 0.2f), trousers);
        // The arm turns at the shoulder, 1.45 up, and its mesh spans heights 0.84 to 1.46.
        Part(model, "ArmL", Vec3(-0.31f, 1.45f, 0), "limb", Vec3(0, -0.3f, 0),
             Vec3(0.13f, 0.62f, 0.14f), shirt);
        Part(model, "ArmR", Vec3(0.31f, 1.45f, 0), "limb", Vec3(0, -0.3f, 0),
             Vec3(0.13f, 0.62f, 0.14f), shirt);
        // Hit boxes, only on clients: the server has none.
        AddHitBox(*body.FindChild("Head"), "Head", BodyType::Head, Vec3(0, 0.14f, 0), Vec3(0.3f));
        // This box spans heights 0.87 to 1.49, where the head's box begins, so there is no gap at
        // the neck.
        AddHitBox(body, "Body", BodyType::Body, Vec3(0, 0.28f, 0), Vec3(0.5f, 0.62f, 0.3f));
        for (const char* leg : {"LegL", "LegR"}) {
            GameObject& part = *model.FindChild(leg);
            // The leg's box spans heights 0.14 to 0.9 and the foot's 0 to 0.14: they meet without
            // overlapping in height. Changing one means adjusting the other.
            AddHitBox(part, "Leg", BodyType::Leg, Vec3(0, -0.38f, 0), Vec3(0.2f, 0.76f, 0.22f));
            AddHitBox(part, "Feet", BodyType::Feet, Vec3(0, -0.83f, 0.03f),
                      Vec3(0.2f, 0.14f, 0.28f));
        }
    }
    if (!character.GetComponent<engine::Animator>()) {
        auto& animator = character.AddComponent<engine::Animator>();
        animator.controllerName = "Character";
    }
}

// Call it once per character, after AddBody. The views and most interface elements are created
// without looking for existing ones, so a second call would make a second set. The result points
// to the objects made or found here.
OwnerControls CharacterRig::AddOwnerControls(GameObject& character) {
    engine::World& world = character.GetWorld();
    engine::Presentation& presentation = engine::Presentation::Of(world);
    OwnerControls controls;

    // The template's own camera and interface, which the loading sequence has switched on.
    GameObject* cameraChild = character.FindChild(CameraChild);
    GameObject* canvasChild = character.FindChild(CanvasChild);
    if (cameraChild) cameraChild->SetActive(true);
    if (canvasChild) canvasChild->SetActive(true);
    engine::Camera* camera = cameraChild ? cameraChild->GetComponent<engine::Camera>() : nullptr;
    // The template's camera comes first, then the world's main camera; a new one is made only when
    // neither exists. From here on the camera is not null.
    if (!camera) camera = engine::Camera::Main(world);
    if (!camera) {
        GameObject& object = world.CreateObject("Main Camera");
        object.SetTag("MainCamera");
        camera = &object.AddComponent<engine::Camera>();
    }
    controls.camera = camera;
    GameObject* cameraRoot = character.FindChild("CameraRoot");
    // The views get an object of their own outside the character, so they do not inherit its
    // movement or rotation as children would.
    GameObject& views = world.CreateObject("CharacterViews");
    auto& follow = views.AddComponent<engine::FollowView>();
    follow.followTarget = cameraRoot;
    follow.distance = 3.5f;
    follow.offset = Vec3(0.5f, 0.25f, 0);
    follow.priority = 10;
    auto& aimView = views.AddComponent<engine::FollowView>();
    aimView.distance = 1.2f;
    aimView.offset = Vec3(0.45f, 0.1f, 0);
    aimView.priority = 20;
    // The aim view starts disabled and, unlike the follow view, gets no target here. Both are
    // handed to the MCAdditionController below.
    aimView.SetEnabled(false);
    controls.followView = &follow;
    controls.aimView = &aimView;

    // The controls show their authored pictures (see farhollow-icongen), slightly see-through.
    const Color kControl{1, 1, 1, 0.85f};
    engine::Canvas* canvas = canvasChild ? canvasChild->GetComponent<engine::Canvas>() : nullptr;
    // Without a canvas from the template a separate one is made, so the elements below have a
    // parent in either case.
    if (!canvas) canvas = &world.CreateObject("CharacterCanvas").AddComponent<engine::Canvas>();
    GameObject& canvasObject = canvas->GetGameObject();
    controls.canvas = canvas;
    GameObject& stick =
        Element(canvasObject, "Joystick", {0, 0}, {40, 40}, {240, 240}, kControl, "icon_joystick");
    controls.joystick = &stick.AddComponent<engine::Joystick>();
    GameObject& jump =
        Element(canvasObject, "JumpButton", {1, 0}, {-40, 200}, {120, 120}, kControl, "icon_jump");
    controls.jumpButton = &jump.AddComponent<JumpMaker>();
    // The right-hand buttons are spaced by hand: crouch covers heights 40 to 160 and the hit
    // button 190 to 330, while jump covers 200 to 320 and aim 360 to 480 nearer the edge. A change
    // of size or position has to respect its neighbours.
    GameObject& crouch = Element(canvasObject, "CrouchButton", {1, 0}, {-180, 40}, {120, 120},
                                 kControl, "icon_crouch");
    controls.crouchButton = &crouch.AddComponent<engine::Button>();
    GameObject& aim =
        Element(canvasObject, "AimButton", {1, 0}, {-40, 360}, {120, 120}, kControl, "icon_aim");
    controls.aimButton = &aim.AddComponent<engine::Button>();
    // The hit button: a drag that starts on it still turns the camera (see the look), and the
    // desktop's mouse button presses it while looking.
    GameObject& hit =
        Element(canvasObject, "Hit", {1, 0}, {-180, 190}, {140, 140}, kControl, "icon_hit");
    controls.hitButton = &hit.AddComponent<HitMaker>();
    // The player may move these on the layout screen.
    for (GameObject* movable : {&stick, &jump, &crouch, &aim, &hit})
        movable->AddComponent<CustomizableUI>();
    // The inventory screen's button, under the team and craft buttons; the screen hides it.
    GameObject& bag = Element(canvasObject, "InvButton", {0, 1}, {12, -300}, {96, 96}, kControl,
                              "icon_inventory");
    // Without an InventoryManager the picture is still made, but it gets no button.
    if (auto* inventory = character.GetComponent<InventoryManager>())
        bag.AddComponent<engine::Button>().onClick.AddListener([ref = engine::Ref(inventory)] {
            if (InventoryManager* shown = ref.Get()) shown->OpenInventory();
        });
    GameObject& crosshair =
        Element(canvasObject, "Crosshair", {0.5f, 0.5f}, {0, 0}, {8, 8}, Color{1, 1, 1, 0.9f});
    // The crosshair is only a picture; as a raycast target it would catch presses in the middle of
    // the screen.
    crosshair.GetComponent<engine::Image>()->raycastTarget = false;
    controls.crosshair = crosshair.GetComponent<engine::Image>();
    // The inventory screen and the craft menu hide and show these: they exist from now on.
    if (auto* crafts = character.GetComponent<CraftManager>()) {
        // These objects are created in this method, so the references cannot be set before it
        // runs.
        crafts->InvButton = &bag;
        crafts->crosshair = &crosshair;
        crafts->JumpButton = &jump;
        crafts->HitButton = &hit;
    }
    GameObject& compass =
        Element(canvasObject, "Compass", {0.5f, 1}, {0, -20}, {480, 30}, kControl, "compass_strip");
    auto* strip = compass.GetComponent<engine::Image>();
    strip->raycastTarget = false;
    // Half of the strip's width is shown at a time.
    strip->uvRect = {0, 0, 0.5f, 1};
    controls.compass = strip;
    if (auto* hotBar = character.GetComponent<QuickslotInventory>()) {
        GameObject& row = AddHotBar(canvasObject, *hotBar);
        if (auto* crafts = character.GetComponent<CraftManager>()) crafts->quickSlotPanel = &row;
    }
    if (auto* vitals = character.GetComponent<Indicators>()) {
        GameObject& bars = AddIndicatorBars(canvasObject, *vitals);
        if (auto* crafts = character.GetComponent<CraftManager>()) crafts->Indicators = &bars;
    }
    // The hit marker and the floating damage numbers of a hit on a player.
    GameObject& marker =
        Element(canvasObject, "HitMarker", {0.5f, 0.5f}, {0, 0}, {28, 28}, Color{1, 1, 1, 0.9f});
    marker.GetComponent<engine::Image>()->raycastTarget = false;
    // Hidden from the start; the reference passed to the MobileCharacterController below lets it
    // be shown.
    marker.SetActive(false);
    GameObject& damageTexts = canvas->GetWorld().CreateObject("DamageTexts", &canvasObject);
    auto& damageRect = damageTexts.AddComponent<engine::RectTransform>();
    // The numbers' parent is anchored at 0.6 of the height, a little above the crosshair: on a
    // canvas 1000 high, 100 above the centre.
    damageRect.anchorMin = damageRect.anchorMax = damageRect.pivot = {0.5f, 0.6f};
    // These strings repeat the object names given to the two buttons above and must be changed
    // together with them.
    presentation.Desktop().BindKey(engine::Key::Space, "JumpButton");
    presentation.Desktop().BindKey(engine::Key::C, "CrouchButton");

    // Any of these may be null; the two controllers are tested before they are used.
    auto* mobile = character.GetComponent<MobileCharacterController>();
    auto* addition = character.GetComponent<MCAdditionController>();
    auto* animator = character.GetComponent<engine::Animator>();
    // Made through Child, so it is placed before the camera and canvas and leaves them as the last
    // two children.
    GameObject& checker = Child(character, "ObstacleChecker", Vec3(0.3f, 1.4f, 0.3f));
    if (addition) {
        addition->mainCam = camera;
        addition->mainVirtualCamera = &follow;
        addition->aimVirtualCamera = &aimView;
        addition->crosshairImage = controls.crosshair;
        addition->ObstacleCheckerTransform = &checker;
        addition->dfCamRoot = cameraRoot;
        controls.aimButton->onClick.AddListener([ref = engine::Ref(addition)] {
            if (MCAdditionController* a = ref.Get()) a->ChangeAimState();
        });
    }
    // Set outside the test below, so the buttons get the animator even without a
    // MobileCharacterController.
    controls.jumpButton->anim = animator;
    controls.hitButton->anim = animator;
    if (mobile) {
        controls.jumpButton->mobileCharacterController = mobile;
        mobile->joystick = controls.joystick;
        mobile->mainCamera = &camera->GetGameObject();
        mobile->compassImage = controls.compass;
        mobile->mCAdditionController = addition;
        controls.crouchButton->onClick.AddListener([ref = engine::Ref(mobile)] {
            if (MobileCharacterController* m = ref.Get()) m->OnCrouchingButtonClick();
        });
        // Has to run before the lines below, which copy the controller's inventoryManager and
        // quickslotInventory into the buttons. It comes after the joystick, camera and other
        // references have been assigned.
        mobile->ResolveReferences();
        controls.jumpButton->inventoryManager = mobile->inventoryManager;
        controls.hitButton->mobileCharacterController = mobile;
        controls.hitButton->inventoryManager = mobile->inventoryManager;
        controls.hitButton->quickslotInventory = mobile->quickslotInventory;
        // Follows the assignments above, so the hit button already has its controller and
        // inventories when it attaches its parts.
        controls.hitButton->AttachRangedParts(character, camera->GetGameObject(), canvasObject);
        mobile->hitMaker = controls.hitButton;
        mobile->hitMarkerPanel = &marker;
        mobile->damageTextParent = &damageTexts;
        // Enabled last, once its references are in place, so that it does not start working with
        // half of them unset.
        mobile->SetEnabled(true);
    }
    return controls;
}

}  // namespace game
