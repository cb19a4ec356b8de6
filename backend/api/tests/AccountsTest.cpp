#include "backend/api/tests/BackendTest.h"

#include <QImage>
#include <QRegularExpression>
#include <QUrl>

using backend::Seal;

namespace {

/// The SMS codes the server wrote to its log, last one last.
QStringList loggedCodes;
QtMessageHandler previousHandler = nullptr;

void keepCodes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    static const QRegularExpression code(QStringLiteral("code ([0-9]{4})$"));
    if (const auto match = code.match(message); match.hasMatch())
        loggedCodes.append(match.captured(1));
    previousHandler(type, context, message);
}

class AccountsTest : public BackendTest {
public:
    ~AccountsTest() override { qInstallMessageHandler(previousHandler); }

protected:
    AccountsTest() { previousHandler = qInstallMessageHandler(keepCodes); }

    QString askCode(const QString& mobile, const QString& method) {
        loggedCodes.clear();
        EXPECT_EQ(client->post("/common/api/send_sms", {{"mobile", mobile}, {"method", method}, {"country", "86"}})
                      .value("result"),
                  1);
        return loggedCodes.value(0);
    }
};

TEST_F(AccountsTest, RegistersCompletesTheProfileAndSignsInAgain) {
    const QString mobile = "13912345678";
    const QString code = askCode(mobile, "1");
    ASSERT_EQ(code.size(), 4) << "the code shows in the log";
    const wire::Fields registration{{"loginname", mobile}, {"password", "secret1"}, {"country", "86"}};

    wire::Fields wrong = registration;
    wrong["checkcode"] = code == "0000" ? "0001" : "0000";
    EXPECT_EQ(client->post("/member/api/mregister", wrong, Seal::SignIn).value("result"), 4004);

    wire::Fields right = registration;
    right["checkcode"] = code;
    const QJsonObject fresh = dataOf(client->post("/member/api/mregister", right, Seal::SignIn));
    EXPECT_FALSE(fresh.value("accesstoken").toString().isEmpty());
    EXPECT_FALSE(fresh.contains("birthday")) << "a new account's profile is not complete";
    EXPECT_EQ(fresh.value("checkmobile"), "1");
    EXPECT_EQ(client->post("/member/api/mregister", right, Seal::SignIn).value("result"), 4005)
        << "the code is spent and the number taken";
    EXPECT_EQ(client->post("/common/api/send_sms", {{"mobile", mobile}, {"method", "1"}}).value("result"), 4005);

    const Session session{fresh.value("memberid").toString().toLongLong(), fresh.value("accesstoken").toString()};
    const QJsonObject profile = dataOf(client->post("/member/api/modify_member",
                                                    {{"nickname", "新朋友"},
                                                     {"sex", "2"},
                                                     {"birthday", "946684800"},
                                                     {"constellation", "摩羯座"},
                                                     {"desc", "你好"}},
                                                    Seal::None, session));
    EXPECT_EQ(profile.value("nickname"), "新朋友");
    EXPECT_EQ(profile.value("birthday").toDouble(), 946684800.0);

    const QJsonObject again =
        dataOf(client->post("/member/api/login", {{"loginname", mobile}, {"password", "secret1"}}, Seal::SignIn));
    EXPECT_EQ(again.value("memberid"), fresh.value("memberid"));
    EXPECT_EQ(again.value("constellation"), "摩羯座");
    EXPECT_NE(again.value("accesstoken"), fresh.value("accesstoken"));
}

TEST_F(AccountsTest, RefusesWhatDoesNotCheck) {
    const Session session = signIn("13800000005");
    const wire::Fields credentials{{"loginname", "13800000005"}, {"password", "123456"}};
    struct Case {
        const char* what;
        QJsonObject reply;
        int result;
    };
    const Session stale{session.member, "not-a-token"};
    QString sealedWithWrongKey = QString::fromLatin1(wire::seal(server->keys().pay, wire::queryText(credentials)));
    wire::Fields wrongSeal = client->clientWide({});
    wrongSeal["_field"] = sealedWithWrongKey;
    const Case cases[] = {
        {"wrong password",
         client->post("/member/api/login", {{"loginname", "13800000005"}, {"password", "1234567"}}, Seal::SignIn),
         4002},
        {"unknown number",
         client->post("/member/api/login", {{"loginname", "13700000000"}, {"password", "123456"}}, Seal::SignIn), 4002},
        {"sign-in fields in the clear", client->post("/member/api/login", credentials), 4010},
        {"sealed under another key", client->postRaw("/member/api/login", wire::queryText(wrongSeal)), 4010},
        {"payment signed with the red-envelope key",
         client->post("/wallet/api/get_simple_wallet", {{"memberid", QString::number(session.member)}}, Seal::RedPacket,
                      session),
         4010},
        {"no session", client->post("/member/api/modify_member", {{"nickname", "x"}}), 4003},
        {"a token that is not the member's",
         client->post("/member/api/modify_member", {{"nickname", "x"}}, Seal::None, stale), 4003},
        {"another member's wallet",
         client->post("/wallet/api/get_simple_wallet", {{"memberid", QString::number(session.member + 1)}}, Seal::Pay,
                      session),
         4003},
        {"an empty nickname", client->post("/member/api/modify_member", {{"nickname", " "}}, Seal::None, session),
         4001},
        {"a code for a number nobody registered",
         client->post("/common/api/send_sms", {{"mobile", "13700000000"}, {"method", "2"}}), 4007},
        {"not a phone number", client->post("/common/api/send_sms", {{"mobile", "12345"}, {"method", "1"}}), 4001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.reply.value("result").toInt(), c.result) << c.what;
    EXPECT_EQ(balance(session), 100000) << "the session still works";
}

TEST_F(AccountsTest, ResettingThePasswordEndsTheOldSessions) {
    const Session old = signIn("13800000006");
    const QString code = askCode("13800000006", "2");
    const QJsonObject reset = dataOf(client->post(
        "/member/api/forget_password",
        {{"loginname", "13800000006"}, {"password", "newpass"}, {"checkcode", code}, {"country", "86"}}, Seal::SignIn));
    EXPECT_EQ(reset.value("nickname"), "小满") << "a complete profile signs in at once";
    EXPECT_TRUE(reset.contains("birthday"));
    EXPECT_EQ(client->post("/member/api/modify_member", {{"desc", "x"}}, Seal::None, old).value("result"), 4003);
    EXPECT_EQ(signIn("13800000006", "newpass").member, old.member);
}

TEST_F(AccountsTest, OutsideAccountsAreNewUntilRegistered) {
    const wire::Fields weibo{{"type", "0"},        {"openid", "wb-42"}, {"token", "t"},
                             {"nick", "微博用户"}, {"gender", "1"},     {"headface", "http://example.com/a.png"}};
    wire::Fields login = weibo;
    login["method"] = "login";
    EXPECT_EQ(client->post("//member/api/register", login, Seal::SignIn).value("result"), 4000);

    wire::Fields completion = weibo;
    completion["birthday"] = "946684800";
    completion["constellation"] = "摩羯座";
    const QJsonObject made = dataOf(client->post("member/api/register", completion, Seal::SignIn));
    EXPECT_EQ(made.value("nickname"), "微博用户");
    EXPECT_EQ(made.value("check_weibo"), "1");
    EXPECT_EQ(made.value("type").toInt(), 0);
    EXPECT_EQ(dataOf(client->post("/member/api/register/", login, Seal::SignIn)).value("memberid"),
              made.value("memberid"))
        << "any form of the path, and a second sign-in finds the account";
}

TEST_F(AccountsTest, AnswersTheStartUpCalls) {
    const QJsonObject room = dataOf(client->post("/common/api/get_live_room_config", {}));
    EXPECT_EQ(room.value("host").toString(), QStringLiteral("127.0.0.1:%1").arg(server->room().port()));
    EXPECT_GT(room.value("heartbeat_interval").toInt(), 0);
    const QJsonObject config = dataOf(client->post("/common/api/config", {}));
    EXPECT_TRUE(config.value("isonline").toBool());
    EXPECT_EQ(config.value("play_bases").toArray().size(), 1);

    // CDN scheduling answers hosts for the bases that are ours, nothing for others, and refuses other kinds.
    const QString playBase = config["play_bases"][0].toString();
    const struct {
        const char* kind;
        QString base;
        int result;
        qsizetype hosts;
    } schedules[] = {
        {"play", playBase, 1, 1},
        {"play", "http://elsewhere/live", 1, 0},
        {"publish", "rtmp://127.0.0.1:1935/live/10001", 1, 1},
        {"publish", playBase, 1, 0},
        {"listen", playBase, 4001, 0},
    };
    for (const auto& c : schedules) {
        const QJsonObject reply = client->post("/cdn/api/schedule", {{"kind", c.kind}, {"base", c.base}});
        EXPECT_EQ(reply.value("result").toInt(), c.result) << c.kind << " " << c.base.toStdString();
        EXPECT_EQ(reply["data"]["list"].toArray().size(), c.hosts) << c.kind << " " << c.base.toStdString();
    }

    const QJsonObject reply = client->post("/member/api/get_country_code", {});
    const QJsonArray sections = reply.value("data").toArray();
    ASSERT_FALSE(sections.isEmpty());
    EXPECT_EQ(sections.first()["list"][0]["code"], "86");
}

} // namespace

namespace {

TEST_F(AccountsTest, ADemoMembersHeaderPictureIsASquareOfHisOwnThatCoversCanBeCutFrom) {
    const QJsonObject anchor =
        dataOf(client->post("/member/api/login", {{"loginname", "13800000001"}, {"password", "123456"}}, Seal::SignIn));
    const QString icon = anchor.value("icon").toString();
    ASSERT_FALSE(icon.isEmpty());
    EXPECT_NE(icon, anchor.value("avatar").toString()) << "not the round avatar";
    int status = 0;
    const QImage picture = QImage::fromData(client->get(QUrl(icon).path(), &status));
    ASSERT_EQ(status, 200);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), picture.height());
    for (const QPoint corner : {QPoint(0, 0), QPoint(picture.width() - 1, picture.height() - 1)}) {
        const QColor colour = picture.pixelColor(corner);
        EXPECT_EQ(colour.alpha(), 255);
        EXPECT_LT(colour.lightness(), 240) << "a corner of its own colour, not white";
    }
}

} // namespace
