/*
 * Runs a table of tokens through the development verifier and checks which ones yield an account,
 * and with what id and nickname.
 */
#include <gtest/gtest.h>

#include "engine/net/DevSessionVerifier.hpp"

namespace engine {
namespace {

TEST(DevSessionVerifier, AcceptsOnlyTheDevelopmentForm) {
    struct Case {
        const char* token;
        bool accepted;
        const char* account;
        const char* nickname;
    };
    // Only the first two colons separate, so a nickname may contain more of them. An empty id or
    // nickname is refused, and the prefix must be in lower case.
    const Case cases[] = {
        {"dev:abc:Nick", true, "abc", "Nick"},
        {"dev:abc:Nick:With:Colons", true, "abc", "Nick:With:Colons"},
        {"dev::Nick", false, "", ""},
        {"dev:abc:", false, "", ""},
        {"dev:abc", false, "", ""},
        {"DEV:abc:Nick", false, "", ""},
        {"eyJhbGciOi.signed.token", false, "", ""},
        {"", false, "", ""},
    };
    DevSessionVerifier verifier;
    for (const Case& c : cases) {
        auto account = verifier.Verify(c.token);
        ASSERT_EQ(account.has_value(), c.accepted) << c.token;
        if (!account) continue;
        EXPECT_EQ(account->accountId, c.account);
        EXPECT_EQ(account->nickname, c.nickname);
    }
}

}  // namespace
}  // namespace engine
