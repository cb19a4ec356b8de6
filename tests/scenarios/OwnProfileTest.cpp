#include "tests/scenarios/LiveLoop.h"
#include "tests/support/Waiting.h"

using namespace std::chrono_literals;

namespace {

/// A member edits his profile from his own page: the page and the me tab show the change at once, and again when
/// the application opens after a restart while the backend is down.
class OwnProfile : public LiveLoop {};

TEST_F(OwnProfile, AnEditedProfileShowsOnTheOwnPageAndTheMeTabAlsoAfterARestartWithTheBackendDown) {
    AppProcess& app = viewer();
    ASSERT_NO_FATAL_FAILURE(signIn(app, "13800000006", "123456"));
    (void)dismissFriends(app, 5s);
    ASSERT_TRUE(app.clickFor("tab.3", "mineHeader", 10s));
    ASSERT_TRUE(app.clickFor("mineHeader", "editProfile", 10s));
    ASSERT_TRUE(app.clickFor("editProfile", "modifyUserInfoScreen", 10s));

    // A new avatar from the camera, taken from the library; a new nickname; a birthday, whose star sign follows.
    ASSERT_TRUE(app.clickFor("avatarRow", "promptButton0", 10s));
    ASSERT_TRUE(app.clickFor("promptButton0", "shutter", 10s));
    ASSERT_TRUE(app.click("shutter"));
    ASSERT_TRUE(waitUntil([&] { return !app.has("shutter"); }, 10s));
    ASSERT_TRUE(app.clickFor("avatarRow", "promptButton1", 10s));
    ASSERT_TRUE(app.clickFor("promptButton1", "photo.0", 10s));
    ASSERT_TRUE(app.click("photo.0"));
    ASSERT_TRUE(waitUntil([&] { return !app.has("photoLibraryScreen"); }, 10s));
    const QString nickname = "改过的小满";
    ASSERT_TRUE(app.clickFor("nicknameRow", "input.field", 10s));
    // The field holds the old nickname: it is emptied from its end first.
    ASSERT_TRUE(app.click("input.field"));
    ASSERT_TRUE(app.key("End"));
    for (qsizetype left = app.read("input.field", "text").toString().size(); left > 0; --left)
        ASSERT_TRUE(app.key("Backspace"));
    ASSERT_TRUE(app.type("input.field", nickname));
    EXPECT_EQ(app.read("input.field", "text").toString(), nickname);
    ASSERT_TRUE(app.click("inputDone"));
    if (!waitUntil([&] { return !app.has("input.field"); }, 10s)) {
        photograph(app, "profile-nickname-stays");
        FAIL() << "the nickname's screen stays, among " << app.texts("").join(" | ").toStdString();
    }
    ASSERT_TRUE(app.clickFor("birthdayRow", "pickerDone", 10s));
    ASSERT_TRUE(app.click("pickerDone"));
    ASSERT_TRUE(waitUntil([&] { return !app.has("pickerDone"); }, 10s));
    EXPECT_FALSE(app.read("birthdayRow", "value").toString().isEmpty());
    EXPECT_TRUE(app.read("constellationRow", "value").toString().endsWith("座"))
        << app.read("constellationRow", "value").toString().toStdString();
    photograph(app, "profile-edited");
    ASSERT_TRUE(app.click("save"));
    ASSERT_TRUE(waitUntil([&] { return !app.has("modifyUserInfoScreen"); }, 20s));

    ASSERT_TRUE(waitUntil([&] { return app.read("userNickname", "text").toString() == nickname; }, 20s))
        << app.read("userNickname", "text").toString().toStdString();
    photograph(app, "profile-own-page");
    ASSERT_TRUE(app.click("backButton"));
    ASSERT_TRUE(waitUntil([&] { return app.read("mineNickname", "text").toString() == nickname; }, 20s))
        << app.read("mineNickname", "text").toString().toStdString();

    // With the backend down, the application opens signed in and shows what was saved.
    backend.stop();
    app.kill();
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    ASSERT_TRUE(app.waitFor("tabBar"));
    ASSERT_TRUE(app.clickFor("tab.3", "mineHeader", 10s));
    EXPECT_TRUE(waitUntil([&] { return app.read("mineNickname", "text").toString() == nickname; }, 20s))
        << app.read("mineNickname", "text").toString().toStdString();
    photograph(app, "profile-me-offline");
    ASSERT_TRUE(app.clickFor("mineHeader", "userNickname", 10s));
    EXPECT_TRUE(waitUntil([&] { return app.read("userNickname", "text").toString() == nickname; }, 20s))
        << app.read("userNickname", "text").toString().toStdString();
    photograph(app, "profile-own-page-offline");
}

} // namespace
