/*
 * Checks the grade page and the change of avatar against the test backend, in success and in
 * failure. The fixture signs one member in before each test, and a test may sign in another over
 * him. What is kept locally is read back through ZRLiveLoginUser, what is opened through
 * navigation.names, and what the member is told through the shared Tips.
 */
#include "profiles/tests/ProfilesFixture.h"

#include "api/ZRLiveLoginUser.h"
#include "profiles/me/ZRChangeHeaderViewController.h"
#include "profiles/me/ZRUserGradeViewController.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/prompts/Tips.h"

namespace {

class MeScreens : public ProfilesFixture {
protected:
    void SetUp() override {
        // The base goes first, so that signing in finds the fixture set up.
        ProfilesFixture::SetUp();
        signIn("13800000001");
    }
};

TEST_F(MeScreens, TheGradePageShowsTheServersLevelAndSaysSoWhenItCannot) {
    signIn("13800000006");
    ZRUserGradeViewController grade(*client);
    // Read before any waiting, so the reply has not been handled yet and the placeholder must
    // still stand.
    EXPECT_EQ(grade.gradeText(), ZRUserGradeViewController::kPlaceholder);
    ASSERT_TRUE(waitUntil([&] { return grade.gradeText() != ZRUserGradeViewController::kPlaceholder; }));
    // The expected level comes from the signed-in record, so the test holds no figure of the demo
    // data.
    const qint64 level = ZRLiveLoginUser::loginUser()->level;
    EXPECT_EQ(grade.gradeText(), QString("lv.%1").arg(level));
    EXPECT_TRUE(grade.accumulativeText().startsWith("累计经验值："));
    EXPECT_TRUE(grade.distanceText().startsWith("距离升级还差："));
    EXPECT_GT(grade.progress(), 0) << "the demo's viewer has given the anchors gifts";
    auto view = show(grade);
    shoot(*view, "profiles-grade.png");

    ASSERT_TRUE(backend.setFaults(R"([{"path":"/member/api/get_member_level","action":"drop"}])"));
    ZRUserGradeViewController offline(*client);
    ASSERT_TRUE(waitUntil([&] { return Tips::sharedInstance().text() == "操作未能完成，请检查网络"; }));
    EXPECT_EQ(offline.gradeText(), ZRUserGradeViewController::kPlaceholder);
}

TEST_F(MeScreens, ANewLargeAvatarGoesUpTwiceAndOpensThePublishFormWithTheSignInKept) {
    // A member who signed in through the microblog: the flag that settings needs must survive the save.
    ZRLiveLoginUser before = *ZRLiveLoginUser::loginUser();
    before.isWeiboLogin = true;
    // Stores the changed record; the copy in before is what later checks compare with.
    ASSERT_TRUE(before.archiver());

    NavigationStack stack(new CKBaseViewController(QUrl()));
    stack.push(new ZRChangeHeaderViewController(*client, "海边日落"), false);
    auto& change = *qobject_cast<ZRChangeHeaderViewController*>(stack.top());
    auto view = show(change);
    shoot(*view, "profiles-change-header.png");

    // The server refuses the member update: nothing is kept and the form does not open.
    ASSERT_TRUE(backend.setFaults(R"([{"path":"/member/api/modify_member","action":"refuse","result":4001,)"
                                  R"("msg":"头像不合规","times":1}])"));
    QImage picture(640, 480, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before it is uploaded.
    picture.fill(QColor(0xf9, 0x74, 0x3a));
    change.uploadPicture(picture);
    // Uploading has to be on as soon as the call returns, or the wait below would end at once.
    EXPECT_TRUE(change.isUploading());
    ASSERT_TRUE(waitUntil([&] { return !change.isUploading(); }));
    EXPECT_EQ(Tips::sharedInstance().text(), "头像不合规");
    EXPECT_EQ(ZRLiveLoginUser::loginUser()->icon, before.icon);
    EXPECT_TRUE(navigation.names.isEmpty());

    // The refusal was for one request only, so the same picture now goes through on the same
    // screen.
    change.uploadPicture(picture);
    ASSERT_TRUE(waitUntil([&] { return !navigation.names.isEmpty(); }));
    // The form gets the title that the screen was made with.
    EXPECT_EQ(navigation.names, QStringList{"publish live 海边日落"});
    const ZRLiveLoginUser after = *ZRLiveLoginUser::loginUser();
    EXPECT_FALSE(after.icon.isEmpty());
    EXPECT_NE(after.icon, before.icon);
    EXPECT_NE(after.avatar, before.avatar);
    EXPECT_TRUE(after.isWeiboLogin);
    EXPECT_EQ(after.memberid, before.memberid);
    // Only the root that the stack was made with is left.
    EXPECT_EQ(stack.depth(), 1) << "the avatar screen has made way for the form";

    // The thumbnail is the picture stretched to 160 × 160, not cropped.
    const QImage thumbnail = ZRChangeHeaderViewController::reSizeImage(picture, {160, 160});
    // Scaling that kept the 4:3 shape would give 160 × 120 here.
    EXPECT_EQ(thumbnail.size(), QSize(160, 160));
}

} // namespace
