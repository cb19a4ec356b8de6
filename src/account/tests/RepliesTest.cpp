/*
 * Feeds the client replies written by the test, to see what it keeps when a reply is incomplete or
 * refuses. Each test fills the map of replies, starts an action through the adapter or a form,
 * answers for the outside service where one is asked, and waits for a tip or a stored user. The
 * checks then look at what must not have happened: no registration, no sign-in, no lost session
 * and no lost profile field. The replies are looked up when a request comes in, so a test may
 * exchange them between two actions.
 */
#include "account/ZRAdapter.h"
#include "account/ZRLoginViewController.h"
#include "account/ZRModifyUserInfoViewController.h"
#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TinyServer.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/navigation/Navigator.h"

#include <QSettings>
#include <QSignalSpy>

namespace {

/// The client's services against a server whose replies the test writes, for replies the backend never sends.
class Replies : public PlatformTest {
protected:
    // The order matters: the settings file must be complete before it is loaded, the environment
    // exists before the client, and the client before the adapter. The server and the centre are
    // plain members, so both are already there when this body runs.
    Replies() {
        QDir().mkpath(folder.filePath("settings"));
        {
            // The inner block ends the life of this object, and with it the values are written out
            // to the file that loadSettingsFolder reads next.
            QSettings settings(folder.filePath("settings/release.ini"), QSettings::IniFormat);
            for (const char* name : {"api", "pay", "upload", "playback", "cdn"})
                settings.setValue(QStringLiteral("servers/") + name, server.url().toString());
            for (const char* name : {"secdata", "signin", "pay", "payseal", "redpacket"})
                settings.setValue(QStringLiteral("keys/") + name, QString(64, 'a'));
            settings.setValue("keys/qrtauth", QString(32, 'b'));
            settings.setValue("analytics/appkey", QString(24, 'c'));
        }
        QString error;
        environment.emplace(*loadSettingsFolder(folder.filePath("settings"), &error), "1.0.0");
        client.emplace(*environment, folder.filePath("cache/api"));
        adapter.emplace();
        QObject::connect(&centre, &ZRLiveNotificationCenter::tipRequested,
                         [this](const QString& text, std::chrono::milliseconds) { tips << text; });
        server.setHandler([this](const TinyServer::Request& request) {
            // Matched by the end of the path, so a key can leave out whatever stands in front. A
            // path that no entry fits gets result 900 with its own message, and a forgotten reply
            // shows up as a failure instead of a hang.
            for (const auto& [path, reply] : replies)
                if (request.path.endsWith(path))
                    return std::optional(TinyServer::deflated(reply));
            return std::optional(TinyServer::deflated(R"({"result":900,"msg":"未料到的请求"})"));
        });
    }

    // Compares path ends like the handler does and looks through the requests received so far, so
    // it is meant for use after the wait for an outcome.
    bool asked(const QByteArray& path) const {
        return std::any_of(server.requests.begin(), server.requests.end(),
                           [&](const TinyServer::Request& request) { return request.path.endsWith(path); });
    }

    TinyServer server;
    std::map<QByteArray, QByteArray> replies;
    QStringList tips;
    ZRLiveNotificationCenter centre;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> client;
    Navigator navigator;
    std::optional<ZRAdapter> adapter;
};

TEST_F(Replies, AWeChatAnswerWithoutTheAccountsIdRegistersNothing) {
    replies = {{"/outside/api/grant", R"({"result":1,"data":{"uid":"1","token":"wx-1-a","expires":0}})"},
               {"/outside/api/wechat_token", R"({"result":1,"data":{"access_token":"t","openid":"o1"}})"},
               {"/outside/api/wechat_user", R"({"result":1,"data":{"errcode":40003,"errmsg":"invalid openid"}})"}};
    adapter->loginWithWeiXin();
    OutsideServices::sharedInstance().answer(static_cast<int>(OutsideServices::Answer::Agreed));
    ASSERT_TRUE(waitUntil([&] { return tips.contains("获取第三方个人信息失败"); }));
    EXPECT_FALSE(asked("member/api/register"));
}

TEST_F(Replies, ASignInReplyWithoutItsSessionSignsNobodyIn) {
    // Result 1 and a full member, but neither an access token nor a refresh token.
    replies = {{"/member/api/login", R"({"result":1,"data":{"memberid":"1001","nickname":"n","birthday":0,)"
                                     R"("constellation":"白羊座"}})"}};
    NavigationStack stack(new ZRLoginViewController());
    auto* login = qobject_cast<ZRLoginViewController*>(stack.root());
    ASSERT_TRUE(login->setPhone("13800000031"));
    ASSERT_TRUE(login->setPassword("secret"));
    login->loginAction();
    ASSERT_TRUE(waitUntil([&] { return !tips.isEmpty(); }));
    // Lets events that are still queued run first; a sign-in that came after the tip would
    // otherwise be missed by the checks below.
    drainEvents();
    EXPECT_FALSE(ZRLiveLoginUser::isLogin());
    EXPECT_TRUE(environment->accessToken().isEmpty());
}

TEST_F(Replies, TheSiblingsSessionIsKeptOnlyWhenItsMemberCanBeFetched) {
    // A session of its own to start from, so that putting it back can be told apart from merely
    // clearing the new one.
    ASSERT_TRUE(environment->saveAccessToken("before", "before-refresh"));
    replies = {{"/outside/api/grant", R"({"result":1,"data":{"uid":"1","token":"qrt-1-a","expires":0}})"},
               {"/outside/api/sibling_authorize",
                R"({"result":1,"data":{"memberid":"1001","accesstoken":"new","refreshtoken":"new-refresh"}})"},
               {"/member/api/get_member_info", R"({"result":4007,"msg":"用户不存在"})"}};
    adapter->loginWithSibling();
    OutsideServices::sharedInstance().answer(static_cast<int>(OutsideServices::Answer::Agreed));
    // The tip is the last step of the failure path, after the earlier tokens are saved again, so
    // the session can be read as soon as it appears.
    ASSERT_TRUE(waitUntil([&] { return tips.contains("用户不存在"); }));
    EXPECT_EQ(environment->accessToken(), "before");
    EXPECT_EQ(environment->refreshToken(), "before-refresh");
    EXPECT_FALSE(ZRLiveLoginUser::isLogin());
    // The answer has used up the request, even though the member could not be fetched.
    EXPECT_FALSE(adapter->isSiblingPending());
}

TEST_F(Replies, ASavedProfileKeepsWhatTheReplyLeavesOutAndALateSuccessIsKeptWithoutTheScreen) {
    ZRLiveLoginUser user{.memberid = "1005",
                         .avatar = "http://127.0.0.1:9/a.png",
                         .icon = "http://127.0.0.1:9/i.png",
                         .nickname = "橘子汽水",
                         .birthday = 631152000,
                         .constellation = "摩羯座",
                         .isWeiboLogin = true};
    // Stored first, because the save is merged into this record: avatar, icon and the microblog
    // mark are missing from the reply and can only come from here.
    ASSERT_TRUE(user.archiver());
    // The reply carries the profile without either avatar.
    replies = {{"/member/api/modify_member",
                R"({"result":1,"data":{"memberid":"1005","nickname":"橘子","desc":"新简介","sex":2}})"}};
    NavigationStack stack(new CKBaseViewController(QUrl()));
    auto* editor = new ZRModifyUserInfoViewController(user, false);
    editor->setIsFromUserDetail(true);
    stack.push(editor, false);
    editor->btnDoneClick();
    ASSERT_TRUE(waitUntil([&] { return ZRLiveLoginUser::loginUser()->nickname == "橘子"; }));
    const ZRLiveLoginUser saved = *ZRLiveLoginUser::loginUser();
    EXPECT_EQ(saved.avatar, user.avatar);
    EXPECT_EQ(saved.icon, user.icon);
    EXPECT_EQ(saved.desc, "新简介");
    EXPECT_TRUE(saved.isWeiboLogin) << "the way the member signed in stays";
    // One screen is left: the base one pushed nowhere but given as the root.
    EXPECT_EQ(stack.depth(), 1) << "the editor closed";

    // Answered after the editor has gone: the save is still kept, and nothing navigates.
    replies = {
        {"/member/api/modify_member",
         R"({"result":1,"data":{"memberid":"1005","nickname":"橘子汽水2","avatar":"http://127.0.0.1:9/b.png"}})"}};
    // Made after the first save, so its count covers the second one alone.
    QSignalSpy changed(&centre, &ZRLiveNotificationCenter::userInfoDidChange);
    auto* late = new ZRModifyUserInfoViewController(saved, false);
    late->setIsFromUserDetail(true);
    stack.push(late, false);
    late->btnDoneClick();
    // The editor leaves the stack with its request still out, and queued events are handled before
    // the wait. late must not be used after this.
    stack.pop(false);
    drainEvents();
    ASSERT_TRUE(waitUntil([&] { return ZRLiveLoginUser::loginUser()->nickname == "橘子汽水2"; }));
    // This reply does carry an avatar, and then the new one replaces the stored one; only what is
    // left out is kept.
    EXPECT_EQ(ZRLiveLoginUser::loginUser()->avatar, "http://127.0.0.1:9/b.png");
    EXPECT_EQ(changed.count(), 1) << "the own page and the me tab hear of it";
    EXPECT_EQ(stack.depth(), 1);
}

} // namespace
