#pragma once

namespace backend {

// Integer codes carried by every error answer ({"error":{"code":N,"message":"..."}}).
enum class ErrorCode : int {
    InvalidRequest = 1,    // malformed JSON, missing field, bad query
    InvalidPath = 2,       // a path or key that the tree does not allow
    PermissionDenied = 3,  // the access rules refuse
    Unauthenticated = 4,   // no or an unusable credential
    TokenExpired = 5,
    PayloadTooLarge = 6,
    NotFound = 7,  // unknown route or operation
    Internal = 8,
    InvalidEmail = 10,
    WeakPassword = 11,
    EmailAlreadyInUse = 12,
    WrongCredentials = 13,
    TooManyAttempts = 14,
    InvalidProviderToken = 15,
    InvalidRefreshToken = 16,
    OperationFailed = 17,
    TooManyListeners = 18,
    AccountBanned = 19,  // sign-ins and refreshes of an account whose "Banned" is true
    DeviceBlocked = 20,  // sign-ins and refreshes from a device with a blocking record
    NoSuchUser = 21,     // a provider sign-in whose identity has no account yet
};

}  // namespace backend
