/*
 * Turns the code of a failed sign-in into a sentence and shows it in a child's text. Configure
 * stores the child's path, Awake finds the child by it, and WhatErrorOut passes the message for a
 * code on to UpdateTextError. The messages sit in one shared table, where a code's index is the
 * code plus one.
 */
#include "game/accounts/signin/ErrorManager.hpp"

#include <array>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Text.hpp"

namespace game {

namespace {

// The codes -1 to 20 that the authentication service and its client use; the rest of the
// table words the code itself.
constexpr const char* kNamed[] = {
    "An unknown error occurred.",                              // -1
    "Sign-in failed.",                                         // 0
    "The request was not understood.",                         // 1
    "That name cannot be used.",                               // 2
    "Access denied.",                                          // 3
    "Please sign in again.",                                   // 4
    "Your session has expired. Please sign in again.",         // 5
    "The request is too large.",                               // 6
    "The service does not know this request.",                 // 7
    "The service failed. Please try again later.",             // 8
    "Sign-in failed (error 9).",                               // 9
    "The e-mail address is not valid.",                        // 10
    "The password is too weak.",                               // 11
    "This e-mail address is already in use.",                  // 12
    "Wrong e-mail address or password.",                       // 13
    "Too many attempts. Please try again later.",              // 14
    "The sign-in with the provider failed.",                   // 15
    "Your session is no longer valid. Please sign in again.",  // 16
    "The operation failed.",                                   // 17
    "Too many open connections.",                              // 18
    "This account is banned.",                                 // 19
    "Device is blocked.",                                      // 20
};
// Comes to 22. The order of the sentences is the mapping, so one inserted in the middle would
// shift the message of each code after it.
constexpr std::size_t kNamedCount = sizeof kNamed / sizeof kNamed[0];

// The static table is filled on the first call and then kept, so MessageFor can return references
// into it.
const std::array<std::string, ErrorManager::kMessageCount>& Messages() {
    static const auto table = [] {
        std::array<std::string, ErrorManager::kMessageCount> messages;
        // Index 5 is code 4 and takes its named sentence; index 22 is code 21, past the named
        // ones, and becomes "Sign-in failed (error 21)."
        for (std::size_t index = 0; index < messages.size(); ++index)
            messages[index] = index < kNamedCount ? kNamed[index]
                                                  : "Sign-in failed (error " +
                                                        std::to_string(int(index) - 1) + ").";
        return messages;
    }();
    return table;
}

// A lasting object, because MessageFor returns a reference to it.
const std::string kDefaultMessage = "Something went wrong. Please try again.";

}  // namespace

const std::string& ErrorManager::MessageFor(int code) {
    // Widened before the addition, so the largest int cannot overflow. Code -2 gives index -1 and
    // code 79 gives index 80; both lie outside the table and get the default message.
    const long long index = static_cast<long long>(code) + 1;
    return index >= 0 && index < kMessageCount ? Messages()[static_cast<std::size_t>(index)]
                                               : kDefaultMessage;
}

void ErrorManager::Configure(const engine::FieldReader& fields) {
    fields.Read("error", errorPath);
}

// Needs the path that Configure stored, and replaces an `error` set earlier.
void ErrorManager::Awake() {
    error = GetGameObject().FindChildComponent<engine::Text>(errorPath);
}

// Uses the code alone; other details of the failure are not shown.
void ErrorManager::WhatErrorOut(const backend::BackendError& exception) {
    UpdateTextError(MessageFor(exception.code));
}

void ErrorManager::UpdateTextError(const std::string& text) {
    if (error) error->text = text;
}

}  // namespace game
