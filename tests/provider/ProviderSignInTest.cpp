#include <gtest/gtest.h>
#include <httplib.h>
#include <stb_image_write.h>

#include <atomic>
#include <optional>
#include <thread>

#include "apps/standin/ProviderStandin.hpp"
#include "engine/core/ReadFileText.hpp"
#include "engine/platform/ProtectedStorage.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/InputField.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/accounts/SignedInUser.hpp"
#include "game/accounts/signin/ProfilePicture.hpp"
#include "game/accounts/signin/ProviderLogin.hpp"
#include "game/accounts/signin/ProviderSignIn.hpp"
#include "game/accounts/signin/UserProfileManager.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/GameBackend.hpp"
#include "tests/backend/StandinProcess.hpp"
#include "tests/backend/TestHttp.hpp"
#include "tests/provider/ProviderPhone.hpp"

namespace {

using provider_test::ProviderPhone;
// The identity a phone gets with the chooser's choice 0, which is Phone's default; choice 1 gives
// Sasha.
constexpr const char* kFirstIdentity = "rowan@standin.test";

// The stand-in provider and a backend that trusts its keys, with the shipped rules, as ./run
// starts them; an administrator may write device bans.
class ProviderSignInTest : public ::testing::Test {
protected:
    // The steps depend on each other: the administrator is written into the data folder before the
    // backend opens it, and the HTTP client needs the port of the started process.
    void SetUp() override {
        // The command leaves the new account's credentials in the protected storage under "ops",
        // where AdminSession picks them up.
        ASSERT_EQ(Admin(data, "dev-account ops --role Admin --protected " +
                                  (folder.Path() / "ops").string()),
                  0);
        auto options = BackendProcess::TestOptions();
        options.insert(
            options.end(),
            {"--display-name-path", "users/{uid}/nickname", "--provider-keys",
             (folder.Path() / "standin" / ProviderStandin::kKeySetFile).string(),
             "--provider-issuer", standin.Address(), "--provider-audience", "farhollow-phone"});
        process = std::make_unique<BackendProcess>(data, GameRules(), options);
        http = std::make_unique<TestHttp>(process->Port());
    }
    // Each call is a fresh start of the client. Two calls with one device id share storage, so the
    // first phone should be gone before the second is made.
    std::unique_ptr<ProviderPhone> Phone(const std::string& deviceId, int choice = 0) {
        return std::make_unique<ProviderPhone>(folder.Path() / deviceId, deviceId, process->Port(),
                                               standin.Address(), choice);
    }
    // Signs in as the administrator made in SetUp and returns the whole answer, from which
    // TestHttp::Bearer takes its authorisation. Missing credentials turn into JSON nulls, so that
    // case surfaces as a failed sign-in.
    nlohmann::json AdminSession() {
        auto credentials = nlohmann::json::parse(
            engine::ProtectedStorage(folder.Path() / "ops").Read("dev-account-ops").value_or("{}"));
        return http
            ->Json("POST", "/v1/auth/signin",
                   {{"email", credentials["email"]}, {"password", credentials["password"]}})
            .body;
    }

    // The order of these members matters: the folder is built first and removed last, after the
    // processes that keep their files in it, and the backend ends before the provider whose keys
    // it uses.
    TempFolder folder;
    std::filesystem::path data = folder.Path() / "data";
    StandinProcess standin{folder.Path() / "standin", folder.Path() / "standin.log"};
    std::unique_ptr<BackendProcess> process;
    std::unique_ptr<TestHttp> http;
};

TEST_F(ProviderSignInTest, ANewIdentityRegistersOnceAndReturnsAsTheSameAccount) {
    std::string uid;
    {
        // The first phone lives only in this block, so its world and storage are closed before the
        // same device starts again below.
        auto phone = Phone("phone-new");
        // A missing login object would be dereferenced on the next line, so the test stops here
        // instead.
        ASSERT_TRUE(phone->login);
        phone->SignIn();
        ASSERT_TRUE(phone->profile->createNicknamePanel->ActiveSelf());
        EXPECT_FALSE(phone->login->authPanel->ActiveSelf());
        // No account: one registration, then the one repeated sign-in that succeeds.
        EXPECT_EQ(phone->LogCount("User registered successfully: " + std::string(kFirstIdentity)),
                  1u);
        EXPECT_EQ(phone->LogCount("User logged in successfully: "), 1u);
        // Neither the ID token nor the code reaches the log ("eyJ" starts every token).
        EXPECT_FALSE(phone->LogHas("eyJ"));
        phone->profile->nicknameInput->SetText("Rowan");
        phone->profile->SaveNicknameAndClosePanel();
        ASSERT_TRUE(phone->Pump([&] { return phone->InLobby(); }));
        uid = phone->backend->CurrentUser()->uid;
    }
    // The second start uses the same device and identity. Reaching the lobby with the same uid,
    // with no registration line and the saved nickname loaded, shows that the account was found
    // and not made anew.
    auto again = Phone("phone-new");
    again->SignIn();
    ASSERT_TRUE(again->Pump([&] { return again->InLobby(); }));
    EXPECT_EQ(again->backend->CurrentUser()->uid, uid);
    EXPECT_FALSE(again->LogHas("User registered successfully: "));
    EXPECT_TRUE(again->LogHas("Nickname loaded: Rowan"));
}

TEST_F(ProviderSignInTest, ACancelOrAProviderFailureBringsTheSignInPanelBack) {
    struct Case {
        const char* line;
        std::string issuer;
        int choice;
    };
    // The first case reaches the provider and cancels at its chooser. The second names a port
    // where no provider is expected to listen, so its choice of 0 is never put to a chooser.
    for (const auto& [line, issuer, choice] :
         {Case{"Login Cancelled", standin.Address(), game::HeadlessProviderBrowser::kCancel},
          Case{"Got Error: NETWORK_ERROR ", "http://127.0.0.1:1", 0}}) {
        SCOPED_TRACE(line);
        ProviderPhone phone(folder.Path() / "phone-stop", "phone-stop", process->Port(), issuer,
                            choice);
        phone.SignIn();
        EXPECT_TRUE(phone.LogHas(line));
        EXPECT_TRUE(phone.login->authPanel->ActiveSelf());
        EXPECT_FALSE(phone.backend->CurrentUser());
        // Only the cancelled case can be tried again, since the other phone still points at the
        // unreachable issuer.
        if (choice != game::HeadlessProviderBrowser::kCancel) continue;
        // The next attempt may choose an identity after all.
        phone.browser->Choose(1);
        // The retry runs on the same phone and the same browser object, so it also shows that a
        // cancel leaves nothing behind that blocks the next tap.
        phone.SignIn();
        EXPECT_TRUE(phone.profile->createNicknamePanel->ActiveSelf());
    }
}

// The address already belongs to an account with a password. The provider sign-in fails, its
// attempt to register is refused too, and the phone ends signed out with the panel back.
TEST_F(ProviderSignInTest, APasswordAccountsAddressIsRefusedAndTheAccountLeftAlone) {
    const auto owner = http->SignUp(kFirstIdentity, "secret-of-the-owner");
    auto phone = Phone("phone-clash");
    phone->SignIn();
    EXPECT_TRUE(phone->LogHas("Registration failed: "));
    EXPECT_TRUE(phone->LogHas("Authentication with the backend failed: "));
    EXPECT_TRUE(phone->login->authPanel->ActiveSelf());
    EXPECT_FALSE(phone->backend->CurrentUser());
    // The owner's password still works and leads to the uid from before, so the refused attempt
    // neither replaced nor took over the account.
    auto signIn = http->Json("POST", "/v1/auth/signin",
                             {{"email", kFirstIdentity}, {"password", "secret-of-the-owner"}});
    ASSERT_EQ(signIn.status, 200);
    EXPECT_EQ(signIn.body["uid"], owner["uid"]);
}

TEST_F(ProviderSignInTest, ABlockedDeviceSeesTheBanScreenAndNoProfileIsRead) {
    // The last part of the path is the device id, the same one that is given to Phone below; the
    // block is written before that phone first signs in.
    ASSERT_EQ(http->Json("PATCH", "/v1/db/blocked_devices/phone-banned",
                         {{"Blocked", true}, {"Reason", "test"}}, TestHttp::Bearer(AdminSession()))
                  .status,
              200);
    {
        // The identity has an account, made from another phone.
        auto other = Phone("phone-other");
        // With the account in place, the refusal further down can only come from the device and
        // not from an unknown identity.
        other->SignIn();
        ASSERT_TRUE(other->profile->createNicknamePanel->ActiveSelf());
    }
    auto phone = Phone("phone-banned");
    phone->SignIn();
    EXPECT_TRUE(phone->login->BANMassageCanvasObject->ActiveSelf());
    EXPECT_TRUE(phone->LogHas("Device is blocked."));
    EXPECT_FALSE(phone->login->authPanel->ActiveSelf());
    // Both the empty user id and the closed nickname panel show that the flow stopped at the ban
    // and never reached the profile step.
    EXPECT_TRUE(game::SignedInUser::Of(phone->world).userId.empty());
    EXPECT_FALSE(phone->profile->createNicknamePanel->ActiveSelf());
}

// Fills the profile card for `user` and waits until its picture has been shown or refused.
void ShowCard(ProviderPhone& phone, const game::ProviderUser& user) {
    // Refusals are counted from before the call, so a line logged for an earlier picture does not
    // end this wait. The card must not already show a downloaded picture, or the wait would end at
    // once.
    const auto refusals = phone.LogCount("Profile picture not downloaded");
    phone.login->StartRoutine(phone.login->UpdateUI(user));
    ASSERT_TRUE(phone.Pump([&] {
        return phone.login->UserProfilePic->sprite == game::ProfilePicture::kTextureKey ||
               phone.LogCount("Profile picture not downloaded") > refusals;
    }));
}

TEST_F(ProviderSignInTest, TheProfileCardShowsThePictureOfTheTokensIdentity) {
    auto phone = Phone("phone-card", 1);
    // Goes to the provider directly and not through the button, so the test gets the user from the
    // token itself; the configuration is therefore handed over here.
    game::ProviderSignIn* provider = game::ProviderSignIn::Of(phone->world);
    provider->SetConfiguration(phone->login->configuration);
    // Stays empty until the callback has run, which lets the wait tell "no answer yet" from a
    // failed answer.
    std::optional<game::ProviderSignInResult> signedIn;
    provider->SignIn([&](const game::ProviderSignInResult& result) { signedIn = result; });
    ASSERT_TRUE(phone->Pump([&] { return signedIn.has_value(); }));
    ASSERT_EQ(signedIn->status, game::ProviderSignInResult::Status::Succeeded);
    const game::ProviderUser& user = signedIn->user;
    EXPECT_EQ(user.imageUrl, standin.Address() + "/provider/picture/standin-sasha");

    ShowCard(*phone, user);
    EXPECT_EQ(phone->login->UserProfilePic->sprite, game::ProfilePicture::kTextureKey);
    EXPECT_TRUE(phone->login->ProfileScreen->ActiveSelf());
    EXPECT_FALSE(phone->login->LoginScreen->ActiveSelf());
    EXPECT_EQ(phone->login->UsernameTxt->text, "Sasha Tester");
    // The texture is the stand-in's committed picture of that identity, pixel for pixel.
    const auto committed = engine::TexturePicture::Decode(
        engine::ReadFileText(std::filesystem::path(FH_SOURCE_DIR) / "data" / "standin" /
                             "pictures" / "standin-sasha.png")
            .value_or(""),
        game::ProfilePicture::kMaxSide);
    // Decoded with the same limit on the sides that the card uses, and checked before both
    // pictures are compared.
    ASSERT_TRUE(committed);
    const engine::TexturePicture* shown = engine::Presentation::Of(phone->world)
                                              .Textures()
                                              .Picture(game::ProfilePicture::kTextureKey);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, committed->width);
    // The comparison sits inside EXPECT_TRUE, so a difference is reported as false without
    // printing both pixel buffers.
    EXPECT_TRUE(shown->rgba == committed->rgba);

    // Signing out must take the picture and the name off the card again, so the next user does not
    // see them.
    phone->login->OnSignOut();
    EXPECT_NE(phone->login->UserProfilePic->sprite, game::ProfilePicture::kTextureKey);
    EXPECT_TRUE(phone->login->UsernameTxt->text.empty());
}

// Answers that a picture download must refuse, on loopback; `streamed` counts the bytes the
// endless answer got out before the phone hung up.
struct PictureServer {
    PictureServer() {
        const std::string picture =
            engine::ReadFileText(std::filesystem::path(FH_SOURCE_DIR) / "data" / "standin" /
                                 "pictures" / "standin-rowan.png")
                .value_or("");
        // One byte over the limit, the smallest body that must be refused for its size.
        server.Get("/large", [](const httplib::Request&, httplib::Response& out) {
            out.set_content(std::string(game::ProfilePicture::kMaxBytes + 1, 'x'), "image/png");
        });
        server.Get("/endless", [this](const httplib::Request&, httplib::Response& out) {
            // A chunked answer announces no length, so the phone cannot refuse it from a header
            // and has to count the bytes as they arrive.
            out.set_chunked_content_provider("image/png",
                                             [this](std::size_t, httplib::DataSink& sink) {
                                                 const std::string chunk(64 * 1024, 'x');
                                                 // Ends the answer once more than 256 MiB have been
                                                 // counted, so a client that never hangs up still
                                                 // lets the test finish. The count is not reset
                                                 // between requests.
                                                 if (streamed > kEndless) return false;
                                                 streamed += chunk.size();
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        // A real picture of more pixels a side than a card takes: small as a file, large once
        // decoded.
        server.Get("/too-many-pixels", [](const httplib::Request&, httplib::Response& out) {
            // One pixel over the limit on each side, with four bytes per pixel. The cast comes
            // first so the product is worked out in std::size_t.
            const int side = game::ProfilePicture::kMaxSide + 1;
            std::vector<unsigned char> rgba(std::size_t(side) * side * 4, 200);
            std::string png;
            // The encoder hands over the file in pieces through this callback, which appends each
            // one to the string behind `to`.
            stbi_write_png_to_func(
                [](void* to, void* data, int size) {
                    static_cast<std::string*>(to)->append(static_cast<char*>(data), size);
                },
                &png, side, side, 4, rgba.data(), side * 4);
            out.set_content(png, "image/png");
        });
        server.Get("/text", [](const httplib::Request&, httplib::Response& out) {
            out.set_content("<html>not a picture</html>", "text/html");
        });
        // The redirect leads to the good picture on this same server, so a refusal can only be due
        // to the redirect itself. Address() is read when the request comes in, after the port has
        // been set.
        server.Get("/moved", [this](const httplib::Request&, httplib::Response& out) {
            out.set_redirect(Address() + "/picture");
        });
        // The picture is captured by copy because the handler outlives the constructor's local
        // string.
        server.Get("/picture", [picture](const httplib::Request&, httplib::Response& out) {
            out.set_content(picture, "image/png");
        });
        port = server.bind_to_any_port("127.0.0.1");
        serving = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PictureServer() {
        // Stop comes before join, since the thread ends only when listening does.
        server.stop();
        serving.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

    // 256 MiB, that is 268435456 bytes. The test allows a quarter of it, 64 MiB, to have been sent
    // before the phone hangs up, which leaves room for data buffered on the way.
    static constexpr std::size_t kEndless = 256u << 20;
    httplib::Server server;
    std::thread serving;
    int port = 0;
    // Written while the server answers and read by the test's thread, hence atomic.
    std::atomic<std::size_t> streamed{0};
};

TEST_F(ProviderSignInTest, APictureFromAnUnsafeAddressOrOfABadAnswerLeavesTheCardsOwn) {
    // Declared before the phone, so the server is still there until the phone has been destroyed.
    PictureServer pictures;
    auto phone = Phone("phone-refused");
    // The sprite the card starts with; each refusal must leave exactly this one in place.
    const std::string own = phone->login->UserProfilePic->sprite;
    const std::string port = std::to_string(pictures.port);
    for (const std::string& url : std::vector<std::string>{
             "ftp://127.0.0.1:" + port + "/picture",
             "file:///etc/passwd",
             "http://example.com/picture.png",
             "http://10.0.0.1:" + port + "/picture",
             "http://localhost:" + port + "/picture",
             "http://127.0.0.1@example.com/picture",
             "not an address",
             "",
             pictures.Address() + "/large",
             pictures.Address() + "/endless",
             pictures.Address() + "/too-many-pixels",
             pictures.Address() + "/text",
             pictures.Address() + "/moved",
         }) {
        SCOPED_TRACE(url);
        const auto before = phone->LogCount("Profile picture not downloaded");
        ShowCard(*phone, {.displayName = "Rowan", .imageUrl = url});
        // Gives a late sprite change or a second log line time to appear, so that the exact count
        // of one more refusal means something.
        phone->world.Run(0.1);
        EXPECT_EQ(phone->login->UserProfilePic->sprite, own);
        EXPECT_EQ(phone->LogCount("Profile picture not downloaded"), before + 1);
    }
    // The endless answer was cut off as it arrived, not read to its end.
    EXPECT_LT(pictures.streamed.load(), PictureServer::kEndless / 4);
    // The same server's picture itself is shown, so the refusals above were the answers'.
    ShowCard(*phone, {.displayName = "Rowan", .imageUrl = pictures.Address() + "/picture"});
    // This address differs from the refused ones on the same server only in its path and answer.
    EXPECT_EQ(phone->login->UserProfilePic->sprite, game::ProfilePicture::kTextureKey);
}

}  // namespace
