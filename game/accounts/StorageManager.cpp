/*
 * Shows a card for each skin the signed-in user owns and follows changes in the backend. Start
 * loads the skins and then registers a child listener, whose added and removed events start
 * another load. The records CreateCard accepts are also handed to SkinListManager, so other code
 * sees the same skins as the cards. Awake has to find cardParent first, as new cards are placed
 * under it.
 */
#include "game/accounts/StorageManager.hpp"

#include "backend/client/BackendClient.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/RecordNumber.hpp"
#include "game/accounts/SignedInUser.hpp"
#include "game/accounts/SkinIcon.hpp"
#include "game/accounts/SkinListManager.hpp"

namespace game {

void StorageManager::Configure(const engine::FieldReader& fields) {
    fields.Read("cardTemplate", cardTemplate);
    fields.Read("cardParent", cardParentPath);
}

void StorageManager::Awake() {
    cardParent = GetGameObject().FindChild(cardParentPath);
}

void StorageManager::Start() {
    LoadUserSkins();
    AddSkinsListener();
}

void StorageManager::LoadUserSkins() {
    const std::string& uid = SignedInUser::Of(GetWorld()).userId;
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (uid.empty() || !client)
        return GetWorld().GetLog().Warning("No user is currently signed in.");
    client->Get(
        "users/" + uid + "/skins", engine::Ref<StorageManager>(this),
        [this](const backend::BackendResult<backend::DataSnapshot>& skins) {
            engine::World& world = GetWorld();
            if (!skins.Ok())
                return world.GetLog().Error("Error getting user skins: " + skins.error->message);
            if (!skins.value.exists || !skins.value.value.is_object() || skins.value.value.empty())
                return world.GetLog().Info("No user skins found.");
            // Old cards are destroyed only after the answer has passed the checks above, so a
            // failed request leaves the current ones in place.
            if (engine::GameObject* parent = cardParent.Get())
                for (std::size_t i = 0; i < parent->ChildCount(); ++i)
                    world.Destroy(parent->Child(i));
            std::vector<nlohmann::json> list;
            for (const auto& [key, record] : skins.value.value.items())
                if (CreateCard(record)) list.push_back(record);
            if (SkinListManager* skinList = SkinListManager::Instance(world))
                skinList->UpdateSkinList(std::move(list));
        });
}

// The result tells whether the record is a usable skin, not whether a card appeared. A record that
// is not an object or has no readable modelId gives false.
bool StorageManager::CreateCard(const nlohmann::json& skinData) {
    if (!skinData.is_object() || !RecordNumber(skinData.value("modelId", nlohmann::json())))
        return false;
    const nlohmann::json name = skinData.value("skinName", nlohmann::json());
    // A name that is missing or not a string becomes empty text, and the record still counts as a
    // skin.
    const std::string skinName = name.is_string() ? name.get<std::string>() : std::string();
    engine::GameObject* card =
        engine::Assets::Of(GetWorld()).Instantiate(cardTemplate, cardParent.Get());
    // When the template cannot be instantiated the record is still valid, so true keeps it in the
    // list given to SkinListManager.
    if (!card) return true;
    if (auto* text =
            card->ChildCount() > 0 ? card->Child(0)->GetComponent<engine::Text>() : nullptr)
        text->text = skinName;
    LoadSkinImage(skinName + "Icon", card->GetComponent<engine::Image>());
    return true;
}

void StorageManager::AddSkinsListener() {
    const std::string& uid = SignedInUser::Of(GetWorld()).userId;
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    // The same check as in LoadUserSkins is needed here, because Start calls both methods whatever
    // the first one found.
    if (uid.empty() || !client)
        return GetWorld().GetLog().Warning("No user is currently signed in.");
    client->ListenChildren(
        "users/" + uid + "/skins", engine::Ref<StorageManager>(this),
        [this](const backend::ListenerEvent& event) {
            switch (event.type) {
                case backend::ListenerEvent::Type::ChildAdded:
                    return HandleChildAdded(event);
                case backend::ListenerEvent::Type::ChildRemoved:
                    return HandleChildRemoved(event);
                case backend::ListenerEvent::Type::Error:
                    return GetWorld().GetLog().Error("Database error: " + event.error.message);
                // Value events need no action, since the child events above already start the
                // reload.
                case backend::ListenerEvent::Type::Value:
                    return;
            }
        });
}

void StorageManager::HandleChildAdded(const backend::ListenerEvent& e) {
    // The new card appears without waiting for a request; the reload that follows rebuilds the
    // cards and updates SkinListManager, which CreateCard does not touch.
    CreateCard(e.snapshot.value);
    LoadUserSkins();
}

void StorageManager::HandleChildRemoved(const backend::ListenerEvent&) {
    LoadUserSkins();
}

void StorageManager::LoadSkinImage(const std::string& address, engine::Ref<engine::Image> image) {
    // The load's status name is appended to this prefix, so a failure for the skin "Red" logs
    // "Failed to load texture RedIcon: " and then the status.
    game::LoadSkinImage(address, image, "Failed to load texture " + address + ": ");
}

}  // namespace game
