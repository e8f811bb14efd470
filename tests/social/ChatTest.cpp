// The global chat: the server's checks and cleaning, the relay and each phone's lines.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "engine/core/GameObject.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/anim/Animator.hpp"
#include "engine/present/anim/AnimatorLibrary.hpp"
#include "engine/present/ui/InputField.hpp"
#include "engine/present/ui/RichText.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/player/ChatText.hpp"
#include "tests/social/SocialCluster.hpp"

namespace game::test {
namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(ChatText, TheServerCleansWhatPlayersWrite) {
    const std::string smile = "\xF0\x9F\x98\x80";  // outside the basic plane: two units
    // An empty `relayed` means that the line is refused outright, which is not the same as
    // relaying an empty text.
    struct Case {
        std::string sent;
        std::optional<std::string> relayed;
    };
    // Control characters vanish without leaving a space, and a colour tag survives only with a
    // known colour and its closing tag. A line with nothing left is refused, and so is one with
    // broken UTF-8. The limit counts UTF-16 units, not bytes: 40 smiles are 160 bytes but 80 units
    // and pass, while one more "a" makes 81. The "\x1b" literal stands apart from "escape" because
    // a hex escape would swallow the "e" as a further digit.
    const Case cases[] = {
        {"hello", "hello"},
        {"two\nlines\r\tand \x1b"
         "escape",
         "twolinesand escape"},
        {"<size=40>big</size> <b>bold</b> <i>x</i>", "big bold x"},
        {"<color=red>red</color> <color=#00FF00>green</color>",
         "<color=red>red</color> <color=#00FF00>green</color>"},
        {"<color=red>never closed", "never closed"},
        {"</color>stray <color=nope>x</color>", "stray x"},
        {"a < b and c > d", "a < b and c > d"},
        {"\n\n", std::nullopt},
        {"<size=3></size>", std::nullopt},
        {"", std::nullopt},
        {Repeat("a", 80), Repeat("a", 80)},
        {Repeat("a", 81), std::nullopt},
        {Repeat(smile, 40), Repeat(smile, 40)},
        {Repeat(smile, 40) + "a", std::nullopt},
        {"bad \xff byte", std::nullopt},
        {"half \xF0\x9F", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChatText::Clean(c.sent, ChatManager::MaxMessageUnits), c.relayed) << c.sent;
}

TEST(ChatText, TheInputKeepsEightyUnitsWithoutSplittingACharacter) {
    const std::string smile = "\xF0\x9F\x98\x80";
    EXPECT_EQ(ChatText::CutToUtf16Units(Repeat("a", 81), 80), Repeat("a", 80));
    // 79 + 2 is 81 units, so the smile is dropped whole and 79 remain; cutting at 80 would leave
    // half a surrogate pair.
    EXPECT_EQ(ChatText::CutToUtf16Units(Repeat("a", 79) + smile, 80), Repeat("a", 79));
    // 78 + 2 fills the 80 exactly, so the smile stays and the "b" goes.
    EXPECT_EQ(ChatText::CutToUtf16Units(Repeat("a", 78) + smile + "b", 80),
              Repeat("a", 78) + smile);
    EXPECT_EQ(ChatText::CutToUtf16Units("\xd0\xaf", 80), "\xd0\xaf");  // two bytes, one unit
}

class Chat : public ::testing::Test {
protected:
    // Both phones get a local player, since the tests type on one and read the lines of the other.
    Chat() : w(2) {
        for (std::size_t i = 0; i < 2; ++i) w.MakeLocal(i);
    }
    // The last line each phone shows, "" without one.
    std::string LastLine(std::size_t client) {
        const auto& lines = w.Phone<ChatManager>(client).lines;
        // Calling back() on an empty list is undefined, hence the check.
        return lines.empty() ? "" : lines.back();
    }
    void Type(std::size_t client, const std::string& text) {
        // Goes through the input field, so the field's own limit applies as it does to typing.
        // Nothing is sent until SendMessageToServer.
        w.Phone<ChatManager>(client).inputField->SetText(text);
    }

    SocialCluster w;
};

TEST_F(Chat, ALineReachesEveryoneInTheirOwnTimeCleaned) {
    using namespace std::chrono;
    // 23:59:58 on the sender's phone; the receiver's clock is a minute ahead, past midnight.
    const sys_days day = year{2026} / December / 27;
    // Both phones share this instant and differ in the offset alone, so the two expected stamps
    // show that each phone writes its own time: 23:59:58 plus one minute is 00:00:58.
    const system_clock::time_point utc = day + hours(23) + minutes(59) + seconds(58);
    w.Client(0).GetClock().UseSimulatedWallClock(utc, minutes(0));
    w.Client(1).GetClock().UseSimulatedWallClock(utc, minutes(1));
    Type(0, "hi <color=red>there</color>\n<size=50>big</size>");
    w.Phone<ChatManager>(0).SendMessageToServer();
    w.Cluster().Advance(0.2);
    // The line break and the size tags are removed without a space in their place, so "big"
    // follows the closing colour tag directly.
    EXPECT_EQ(LastLine(0),
              "[23:59:58] <color=yellow>Player0</color>: hi <color=red>there</color>big");
    EXPECT_EQ(LastLine(1),
              "[00:00:58] <color=yellow>Player0</color>: hi <color=red>there</color>big");
    // The line's text component shows it.
    engine::GameObject* shown =
        w.Phone<ChatManager>(1).chatParent->GetTransform().Children().back();
    EXPECT_EQ(shown->GetComponent<engine::Text>()->text, LastLine(1));
}

TEST_F(Chat, TheServerRefusesForgedLongAndEarlyLinesAlsoAfterARespawn) {
    // Lines are counted from here on, so whatever the phone already shows does not matter.
    const std::size_t shown = w.Phone<ChatManager>(1).lines.size();
    auto lines = [&] { return w.Phone<ChatManager>(1).lines.size() - shown; };
    // SendRaw issues the command directly, past the phone's own cut and cool-down, so what stops
    // these lines is the server. The three fail for different reasons: another player's name, 81
    // units, and a text that is empty once cleaned.
    w.SendRaw<ChatManager>(0, "CmdNewMessage", Args(std::string("Player1"), std::string("forged")));
    w.SendRaw<ChatManager>(0, "CmdNewMessage", Args(std::string("Player0"), Repeat("a", 81)));
    w.SendRaw<ChatManager>(0, "CmdNewMessage", Args(std::string("Player0"), std::string("\n")));
    w.Cluster().Advance(3);  // past the command's budget
    EXPECT_EQ(lines(), 0u);

    // Being accepted now also shows that the refused lines above did not start the cool-down.
    w.SendRaw<ChatManager>(0, "CmdNewMessage", Args(std::string("Player0"), std::string("first")));
    w.Cluster().Advance(1);
    ASSERT_EQ(lines(), 1u);
    w.SendRaw<ChatManager>(0, "CmdNewMessage", Args(std::string("Player0"), std::string("early")));
    w.Cluster().Advance(1);
    EXPECT_EQ(lines(), 1u);

    // A new character does not start a new cool-down.
    w.Join().Kill(0, "Fall");
    PlayerManager* own = w.Join().ClientManager(0);
    own->SendSpawnCharacterOnTargetPosition("Player0",
                                            w.Join().ServerManager(0)->playersSpawnPoints.front());
    ASSERT_TRUE(w.Join().WaitForCharacter(0));
    // The respawned character is a new one, so it has to be made the local player again.
    w.MakeLocal(0);
    // If the respawn took too long, "again" would rightly be accepted and look like a failure of
    // the cool-down; this check tells the two apart.
    ASSERT_LT(w.Server().GetClock().Time(), 20);  // still within the cool-down of "first"
    w.SendRaw<ChatManager>(0, "CmdNewMessage", Args(std::string("Player0"), std::string("again")));
    w.Cluster().Advance(0.5);
    EXPECT_EQ(lines(), 1u);

    // A full cool-down counted from here is over whichever of the earlier lines it ran from.
    w.Cluster().Advance(ChatManager::CooldownSeconds);
    w.SendRaw<ChatManager>(0, "CmdNewMessage", Args(std::string("Player0"), std::string("later")));
    w.Cluster().Advance(0.5);
    EXPECT_EQ(lines(), 2u);
    EXPECT_NE(LastLine(1).find(": later"), std::string::npos);
}

TEST_F(Chat, ThePhoneCutsTheInputCoolsDownAndKeepsFortyFourLines) {
    ChatManager& chat = w.Phone<ChatManager>(0);
    Type(0, Repeat("a", 81));
    // SetText itself has already cut the text; no message was sent for this.
    EXPECT_EQ(chat.inputField->GetText(), Repeat("a", 80));

    Type(0, "");
    chat.SendMessageToServer();  // empty: nothing, no cool-down
    EXPECT_FALSE(chat.cooldownActive);
    Type(0, "one");
    chat.SendMessageToServer();
    EXPECT_TRUE(chat.cooldownActive);
    EXPECT_EQ(chat.inputField->GetText(), "");
    Type(0, "two");
    chat.SendMessageToServer();
    EXPECT_EQ(chat.inputField->GetText(), "two");  // ignored during the cool-down
    w.Cluster().Advance(ChatManager::CooldownSeconds + 0.1);
    EXPECT_FALSE(chat.cooldownActive);
    // Just "one" reached the other phone: the empty line and the one typed during the cool-down
    // were never sent.
    EXPECT_EQ(w.Phone<ChatManager>(1).lines.size(), 1u);

    for (int i = 0; i < 45; ++i) chat.NewMessage("Player1", "line " + std::to_string(i));
    w.Cluster().Step();
    EXPECT_EQ(chat.chatParent->ChildCount(), ChatManager::MaxLines);
    EXPECT_EQ(chat.lines.size(), ChatManager::MaxLines);
    EXPECT_NE(chat.lines.front().find(": line 1"), std::string::npos);
    // A nickname shows as typed, never as markup.
    chat.NewMessage("<color=red>Eve", "hi");
    // Stripping removes real tags. The nickname's text must survive it, but without the intact
    // opening tag, which shows that it was made harmless before the line was built.
    EXPECT_EQ(engine::StripRichText(chat.lines.back()).find("<color=red>"), std::string::npos);
    EXPECT_NE(engine::StripRichText(chat.lines.back()).find("color=red>Eve"), std::string::npos);

    // The shipped controller of the chat panel.
    engine::AnimatorLibrary& animators = engine::Presentation::Of(w.Client(0)).Animators();
    animators.LoadFolder(std::filesystem::path(FH_SOURCE_DIR) / "data" / "present" / "animators");
    chat.animator->SetController(animators.Find("ChatPanel"));
    // Read before the toggle, so the test does not depend on the controller's starting state.
    const bool shown = chat.animator->GetBool("Shown");
    chat.ShowHideChat();
    EXPECT_NE(chat.animator->GetBool("Shown"), shown);
}

}  // namespace
}  // namespace game::test
