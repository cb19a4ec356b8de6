#include "tests/scenarios/LiveLoop.h"

#include "tests/support/Waiting.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QRegularExpression>

#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <iostream>

using namespace std::chrono_literals;

namespace {

const QString kFirstPhone = "13800000008";  // 老周, with no demo live of his own
const QString kFirstName = "老周看海";      // the name he gives himself
const QString kSecondPhone = "13800000006"; // 小满
const QString kSecondName = "小满";

/// The kinds of a conversation's rows, as the chat's message list names them.
enum Kind { Text = 1, Image = 2, Voice = 3, GiftSent = 4, GiftReceived = 5 };

/// Two demo members meet through every screen of the second half: the first edits his profile, the second finds him,
/// follows and writes to him with a face, a photo, a gift and a voice clip; the first answers; the second buys coins
/// and gives in the first's live, which he shares; the first exchanges and withdraws what he earned; the second
/// signs in on the web site by scanning its code; both sign out. The money and the messages add up on the server and
/// in both windows after they were started again.
class TwoMembers : public LiveLoop {
protected:
    void SetUp() override {
        putPhoto("anchor", "face.png", QColor(40, 120, 200));
        putPhoto("viewer", "sea.png", QColor(200, 120, 40));
        LiveLoop::SetUp();
    }

    /// A failed run leaves both windows' last pictures, and what each shows.
    void TearDown() override {
        if (HasFailure())
            for (const auto& [name, app] : {std::pair{"first", &anchor_}, std::pair{"second", &viewer_}})
                if (app->has_value() && (*app)->isRunning()) {
                    photograph(**app, QString("failed-") + name);
                    std::cout << name << " shows " << (*app)->names("").join(' ').toStdString() << "\n";
                }
        LiveLoop::TearDown();
    }

    AppProcess& first() { return anchor(); }
    AppProcess& second() { return viewer(); }

    /// A picture in the member's photo library, which is his pictures folder.
    void putPhoto(const QString& app, const QString& name, QColor colour) {
        const QString pictures = folder.filePath(app + "/home/pictures");
        QDir().mkpath(pictures);
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(colour);
        QPainter painter(&picture);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRect(220, 140, 200, 200));
        painter.end();
        EXPECT_TRUE(picture.save(pictures + "/" + name));
    }

    /// Goes back to the tab bar's root screens and opens the tab.
    static bool openTab(AppProcess& app, int tab) {
        for (int back = 0; back < 6 && app.has("backButton"); ++back) {
            (void)app.click("backButton");
            (void)waitUntil([&] { return !app.has("backButton"); }, 1s);
        }
        // The going-live form stays after a live; its close button puts it away.
        if (app.has("publishLive") &&
            (!app.click("closeButton") || !waitUntil([&] { return !app.has("publishLive"); })))
            return false;
        // The search comes over the tabs; its cancel puts it away.
        if (app.has("searchCancel") &&
            (!app.click("searchCancel") || !waitUntil([&] { return !app.has("userSearch"); })))
            return false;
        return app.click("tab." + QString::number(tab));
    }

    /// The kinds of the conversation rows that show, with whose they are (+ own, - the partner's).
    static QList<int> rows(AppProcess& app) {
        QList<int> kinds;
        for (const QString& row : app.names("chatRow.")) {
            const int kind = app.read(row, "kind").toInt();
            if (kind != 0)
                kinds << (app.read(row, "own").toBool() ? kind : -kind);
        }
        return kinds;
    }

    /// Every message is there once, of its kind and side. Rows that two uploads or the server settle within one second
    /// may stand in either order on the sender's side, so the order is not compared.
    static bool sameMessages(QList<int> shown, QList<int> expected) {
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        return shown == expected;
    }

    static std::string describe(const QList<int>& kinds) {
        QStringList out;
        for (int kind : kinds)
            out << QString::number(kind);
        return out.join(' ').toStdString();
    }

    /// The number at the start of a me tab row's description ("1234金币").
    static qint64 figure(AppProcess& app, const QString& row) {
        static const QRegularExpression digits("^(\\d+)");
        const QString text = app.read(row, "describeText").toString();
        const auto match = digits.match(text);
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    }

    /// A page of the backend's web site, as a computer's browser would ask for it.
    QByteArray webPage(const QString& path) {
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(backend.api() + path)));
        (void)waitUntil([&] { return reply->isFinished(); });
        QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    }

    /// A camera's picture of the code, in the middle of the reader's scan window.
    static QImage codePicture(const QString& text) {
        const ZXing::BitMatrix matrix =
            ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(text.toStdString(), 0, 0);
        QImage code(matrix.width(), matrix.height(), QImage::Format_RGB32);
        for (int y = 0; y < matrix.height(); ++y)
            for (int x = 0; x < matrix.width(); ++x)
                code.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        QImage scene(720, 1280, QImage::Format_RGB32);
        scene.fill(Qt::white);
        QPainter painter(&scene);
        painter.drawImage(QRect(160, 462, 400, 400), code);
        painter.end();
        return scene;
    }

    /// Goes back from the screen with its bar's back button.
    static bool back(AppProcess& app, const QString& screen) {
        return waitUntil([&] {
            if (app.has(screen))
                (void)app.click("backButton");
            return waitUntil([&] { return !app.has(screen); }, 2s);
        });
    }

    /// Agrees on the outside service's consent sheet, which takes no tap while it slides in.
    static bool agree(AppProcess& app) {
        return waitUntil([&] {
            if (app.has("consentAgree"))
                (void)app.click("consentAgree");
            return waitUntil([&] { return !app.has("consentSheet"); }, 2s);
        });
    }

    /// Signs out with the settings' button, and is shown the sign-in screen.
    static void signOut(AppProcess& app) {
        ASSERT_TRUE(openTab(app, 3));
        // The settings row runs on below the tab bar: the menu is slid up first.
        ASSERT_TRUE(app.press("mineRow.31"));
        ASSERT_TRUE(app.release("mineHeader"));
        ASSERT_TRUE(app.clickFor("mineRow.40", "settingsLogout", 10s));
        ASSERT_TRUE(app.clickFor("settingsLogout", "alert", 10s));
        ASSERT_TRUE(app.clickFor("promptButton0", "loginScreen")) << app.texts("alert").join(' ').toStdString();
    }
};

TEST_F(TwoMembers, MeetWriteGiveWithdrawAndEverythingAddsUpAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(signIn(first(), kFirstPhone, "123456"));
    ASSERT_NO_FATAL_FAILURE(signIn(second(), kSecondPhone, "123456"));
    const qint64 firstCoins = coins(kFirstPhone);
    const qint64 secondCoins = coins(kSecondPhone);
    ASSERT_GE(firstCoins, 0);
    ASSERT_GE(secondCoins, 0);

    // The first member gives himself a new name and a picture from his library, from his own page.
    ASSERT_TRUE(first().click("tab.3"));
    ASSERT_TRUE(first().clickFor("mineHeader", "editProfile"));
    ASSERT_TRUE(first().clickFor("editProfile", "modifyUserInfoScreen"));
    ASSERT_TRUE(first().clickFor("avatarRow", "actionSheet"));
    ASSERT_TRUE(first().clickFor("promptButton1", "photoLibraryScreen"));
    ASSERT_TRUE(first().click("photo.0")) << first().names("").join(' ').toStdString();
    ASSERT_TRUE(waitUntil([&] { return !first().has("photoLibraryScreen"); }))
        << first().names("").join(' ').toStdString();
    EXPECT_TRUE(waitUntil([&] { return !first().read("avatarImage", "source").toString().isEmpty(); }));
    ASSERT_TRUE(first().clickFor("nicknameRow", "input.field"));
    // The old name is rubbed out first.
    ASSERT_TRUE(first().click("input.field"));
    ASSERT_TRUE(first().key("End"));
    for (qsizetype left = first().read("input.field", "text").toString().size(); left > 0; --left)
        ASSERT_TRUE(first().key("Backspace"));
    ASSERT_TRUE(first().type("input.field", kFirstName));
    ASSERT_EQ(first().read("input.field", "text").toString(), kFirstName);
    ASSERT_TRUE(waitUntil([&] {
        if (first().has("inputDone"))
            (void)first().click("inputDone");
        return waitUntil([&] { return !first().has("input.field"); }, 2s);
    }));
    photograph(first(), "profile-edited");
    ASSERT_TRUE(first().click("save"));
    ASSERT_TRUE(waitUntil([&] { return !first().has("modifyUserInfoScreen"); }, 30s))
        << first().names("").join(' ').toStdString();
    EXPECT_TRUE(waitUntil([&] { return first().read("userNickname", "text").toString() == kFirstName; }))
        << first().read("userNickname", "text").toString().toStdString();
    const QString avatar = first().read("userAvatar", "url").toString();
    EXPECT_TRUE(avatar.startsWith("http")) << avatar.toStdString();
    const QString fansBefore = first().read("fanCount", "text").toString();
    photograph(first(), "own-page");

    // The second finds him by his new name, opens his page and follows him.
    ASSERT_TRUE(second().clickFor("homeSearch", "userSearch"));
    ASSERT_TRUE(second().type("searchField", kFirstName));
    ASSERT_TRUE(second().key("Return"));
    ASSERT_TRUE(waitUntil([&] { return second().read("memberRow.0", "record.nickname").toString() == kFirstName; }))
        << second().names("memberRow.").join(' ').toStdString();
    ASSERT_TRUE(second().clickFor("memberRow.0", "userPage"));
    EXPECT_TRUE(waitUntil([&] { return second().read("userNickname", "text").toString() == kFirstName; }));
    EXPECT_EQ(second().read("userAvatar", "url").toString(), avatar) << "the new picture shows to others";
    ASSERT_TRUE(waitUntil([&] { return second().has("followButton"); }));
    ASSERT_FALSE(second().read("followButton", "followed").toBool());
    // A tap while the page still slides in is not taken: it is tapped again while nothing is on its way.
    ASSERT_TRUE(waitUntil([&] {
        if (!second().read("followButton", "followed").toBool() && !second().read("followButton", "loading").toBool())
            (void)second().click("followButton");
        return waitUntil([&] { return second().read("followButton", "followed").toBool(); }, 3s);
    })) << second().names("follow").join(' ').toStdString();
    photograph(second(), "followed");

    // The first sees his new fan: his page, opened again, counts him, and his fans list has his row, with the
    // button to follow him back (which he leaves: his messages are to come among those he does not follow), and
    // the row opens the fan's page.
    ASSERT_TRUE(first().click("backButton"));
    ASSERT_TRUE(waitUntil([&] { return !first().has("userPage"); }, 5s));
    ASSERT_TRUE(first().clickFor("mineHeader", "fanCount"));
    EXPECT_TRUE(waitUntil([&] {
        const QString now = first().read("fanCount", "text").toString();
        return !now.isEmpty() && now != fansBefore;
    })) << fansBefore.toStdString();
    ASSERT_TRUE(first().clickFor("fanCount", "memberRows"));
    QString fanRow;
    ASSERT_TRUE(waitUntil([&] {
        for (const QString& row : first().names("memberRow."))
            if (first().read(row, "record.nickname").toString() == kSecondName)
                fanRow = row;
        return !fanRow.isEmpty();
    })) << first().texts("memberRows").join(" | ").toStdString();
    EXPECT_TRUE(first().has("followButton", fanRow));
    EXPECT_FALSE(first().read("followButton", "followed", fanRow).toBool());
    (void)waitUntil([] { return false; }, 500ms); // the list's slide, for the picture
    photograph(first(), "new-fan");
    ASSERT_TRUE(first().clickFor(fanRow, "privateMessage")); // his page, not one's own
    EXPECT_TRUE(waitUntil([&] { return first().read("userNickname", "text").toString() == kSecondName; }));

    // He writes from the page's 私信: words with a face, a photo from his library, a paid gift and a voice clip.
    ASSERT_TRUE(second().clickFor("privateMessage", "chatPage"));
    ASSERT_TRUE(second().type("chatTextField", "你好，老周"));
    ASSERT_TRUE(second().clickFor("chatFaceButton", "chatFace.0"));
    ASSERT_TRUE(second().click("chatFace.0"));
    ASSERT_TRUE(second().click("chatFaceSend"));
    ASSERT_TRUE(waitUntil([&] { return rows(second()).contains(Text); })) << describe(rows(second()));

    ASSERT_TRUE(second().clickFor("chatMoreButton", "chatMoreItem.0"));
    ASSERT_TRUE(second().clickFor("chatMoreItem.0", "chatPhotoPicker"));
    ASSERT_TRUE(second().waitFor("chatPhoto.0")) << second().names("").join(' ').toStdString();
    ASSERT_TRUE(second().click("chatPhoto.0"));
    ASSERT_TRUE(waitUntil([&] { return second().read("chatPhotoPickerSend", "enabled").toBool(); }));
    ASSERT_TRUE(second().click("chatPhotoPickerSend"));
    ASSERT_TRUE(waitUntil([&] { return !second().has("chatPhotoPicker"); }));
    ASSERT_TRUE(waitUntil([&] { return rows(second()).contains(Image); }, 30s)) << describe(rows(second()));

    ASSERT_TRUE(second().clickFor("chatMoreButton", "chatMoreItem.1"));
    ASSERT_TRUE(second().clickFor("chatMoreItem.1", "giftPanel"));
    ASSERT_TRUE(second().click("giftCell.0"));
    const qint64 chatGift = second().read("giftCell.0", "price").toString().remove(QStringLiteral("金币")).toLongLong();
    ASSERT_GT(chatGift, 0);
    ASSERT_TRUE(second().click("giftSend"));
    ASSERT_TRUE(waitUntil([&] { return rows(second()).contains(GiftSent); }, 30s)) << describe(rows(second()));
    if (second().has("giftPanel")) {
        ASSERT_TRUE(second().click("giftPanelOutside"));
    }

    ASSERT_TRUE(second().clickFor("chatVoiceButton", "chatTalkButton"));
    ASSERT_TRUE(second().press("chatTalkButton"));
    ASSERT_TRUE(second().waitFor("chatRecordOverlay", 5s));
    (void)waitUntil([] { return false; }, 2500ms); // held for a clip of two seconds and more
    ASSERT_TRUE(second().release("chatTalkButton"));
    ASSERT_TRUE(waitUntil([&] { return rows(second()).contains(Voice); }, 30s)) << describe(rows(second()));
    ASSERT_TRUE(waitUntil([&] {
        for (const QString& row : second().names("chatRow."))
            if (second().read(row, "failed").toBool())
                return false;
        return true;
    })) << "a message failed";
    photograph(second(), "chat-sent");

    // The first finds the conversation in the message centre's list, among those he does not follow, and answers.
    ASSERT_TRUE(openTab(first(), 2));
    // The second page lies beside the first, laid out already: the tap is made until the centre turns to it.
    ASSERT_TRUE(waitUntil([&] {
        (void)first().click("chatButton");
        return waitUntil([&] { return first().read("messageCentre", "centre.index").toInt() == 1; }, 2s);
    }));
    ASSERT_TRUE(first().clickFor("notFollowedRow", "notFollowedMessages"));
    ASSERT_TRUE(first().clickFor("conversation.0", "chatPage"));
    const QList<int> received{-Text, -Image, -GiftReceived, -Voice};
    EXPECT_TRUE(waitUntil([&] { return sameMessages(rows(first()), received); }, 30s)) << describe(rows(first()));
    photograph(first(), "chat-received");
    ASSERT_TRUE(first().type("chatTextField", "收到，谢谢小满"));
    ASSERT_TRUE(first().key("Return"));
    ASSERT_TRUE(waitUntil([&] { return second().texts("chatTable").contains(QStringLiteral("收到，谢谢小满")); }, 30s))
        << second().texts("chatTable").join(" | ").toStdString();
    const QList<int> sent{Text, Image, GiftSent, Voice, -Text};
    EXPECT_TRUE(sameMessages(rows(second()), sent)) << describe(rows(second()));

    // The second buys coins in the store's sheet from the me tab's top-up row.
    const qint64 beforeTopUp = coins(kSecondPhone);
    EXPECT_EQ(beforeTopUp, secondCoins - chatGift);
    ASSERT_TRUE(openTab(second(), 3));
    ASSERT_TRUE(second().clickFor("mineRow.11", "rechargeScreen"));
    ASSERT_TRUE(second().clickFor("product.0", "storeSheet"));
    photograph(second(), "store-sheet");
    ASSERT_TRUE(second().click("storeConfirm"));
    ASSERT_TRUE(waitUntil([&] { return !second().has("purchaseOverlay") && !second().has("storeSheet"); }, 30s));
    const qint64 topUp = 60;
    EXPECT_TRUE(waitUntil([&] {
        return second().read("rechargeBalance", "text").toString() == QString::number(beforeTopUp + topUp);
    })) << second().read("rechargeBalance", "text").toString().toStdString();
    ASSERT_TRUE(openTab(second(), 0));

    // The first goes live; the second opens it from home, gives the castle and shares the live.
    ASSERT_TRUE(openTab(first(), 0));
    ASSERT_TRUE(first().click("tab.publish"));
    ASSERT_TRUE(waitUntil([&] { return first().read("publishChooser", "settled").toBool(); }));
    ASSERT_TRUE(first().click("chooseLive"));
    ASSERT_TRUE(first().clickFor("publishButton", "liveRoom", 60s));
    ASSERT_TRUE(waitUntil([&] { return first().read("liveRoom", "videoShown").toBool(); }, 60s));
    ASSERT_TRUE(serverLists(kFirstName, kFirstPhone));
    ASSERT_TRUE(openLiveOf(second(), kFirstName));
    ASSERT_TRUE(second().click("giftButton"));
    ASSERT_TRUE(second().waitFor("giftPanel"));
    QString castle;
    ASSERT_TRUE(waitUntil([&] {
        for (const QString& cell : second().names("giftCell."))
            if (second().read(cell, "name").toString() == QStringLiteral("城堡"))
                castle = cell;
        return !castle.isEmpty();
    })) << second().names("giftCell.").join(' ').toStdString();
    const qint64 castlePrice = second().read(castle, "price").toString().remove(QStringLiteral("金币")).toLongLong();
    EXPECT_EQ(castlePrice, 1314);
    ASSERT_TRUE(second().click(castle));
    ASSERT_TRUE(second().click("giftSend"));
    const auto panelCoins = [&] { return second().read("giftPanel", "panel.goldcoin").toInteger(-1); };
    EXPECT_TRUE(waitUntil([&] { return panelCoins() == beforeTopUp + topUp - castlePrice; })) << panelCoins();
    photograph(first(), "castle");
    // A gift that plays over the whole room puts the panel away by itself.
    ASSERT_TRUE(waitUntil([&] {
        if (second().has("giftPanelOutside"))
            (void)second().click("giftPanelOutside");
        return waitUntil([&] { return !second().has("giftPanel"); }, 2s);
    }));

    ASSERT_TRUE(second().clickFor("shareButton", "sharePanel"));
    ASSERT_TRUE(second().click("shareTarget0"));
    ASSERT_TRUE(second().waitFor("shareTargetSheet")) << second().names("").join(' ').toStdString();
    photograph(second(), "share");
    ASSERT_TRUE(second().click("shareTargetSend"));
    ASSERT_TRUE(waitUntil([&] { return !second().has("shareTargetSheet"); }));

    // He ends; the second leaves the ended room.
    ASSERT_TRUE(first().clickFor("closeRoom", "endLive"));
    ASSERT_TRUE(first().click("endLive"));
    ASSERT_TRUE(first().waitFor("endFigures", 30s));
    ASSERT_TRUE(second().click("alertQuit"));
    ASSERT_TRUE(waitUntil([&] { return !second().has("liveRoom"); }));
    ASSERT_TRUE(first().click("endDone"));
    ASSERT_TRUE(waitUntil([&] { return !first().has("liveEnd"); }));

    // The first exchanges ten diamonds for coins on his income page.
    ASSERT_TRUE(openTab(first(), 3));
    ASSERT_TRUE(first().clickFor("mineRow.10", "incomeScreen"));
    const auto diamonds = [&] { return first().read("diamondBalance", "text").toString().toLongLong(); };
    ASSERT_TRUE(waitUntil([&] { return diamonds() >= chatGift + castlePrice; })) << diamonds();
    const qint64 earned = diamonds();
    ASSERT_TRUE(first().clickFor("exchangeButton", "exchangeScreen"));
    ASSERT_TRUE(first().clickFor("exchangeItem.0", "confirmOk"));
    ASSERT_TRUE(first().click("confirmOk"));
    ASSERT_TRUE(first().waitFor("resultPanel"));
    EXPECT_TRUE(first().has("resultDone")) << first().read("resultMessage", "text").toString().toStdString();
    photograph(first(), "exchanged");
    ASSERT_TRUE(first().click(first().has("resultDone") ? "resultDone" : "resultCancel"));
    ASSERT_TRUE(back(first(), "exchangeScreen"));
    EXPECT_TRUE(waitUntil([&] { return diamonds() == earned - 10; })) << diamonds();

    // He binds his WeChat account for withdrawals through the consent sheet; the code reader follows, and he goes
    // back from it. With the account bound, he withdraws a hundred yuan to Alipay with an SMS code.
    ASSERT_TRUE(first().clickFor("drawButton", "consentSheet"));
    ASSERT_TRUE(agree(first()));
    ASSERT_TRUE(first().waitFor("qrReader")) << "a bound account leads on to the code reader; the tip says "
                                             << first().texts("tipLayer").join(' ').toStdString();
    ASSERT_TRUE(back(first(), "qrReader"));
    ASSERT_TRUE(first().clickFor("drawButton", "cashModelScreen"));
    ASSERT_TRUE(first().clickFor("cashAlipay", "cashAlipayScreen"));
    ASSERT_TRUE(first().type("amountField", "100"));
    ASSERT_TRUE(first().type("accountField", "laozhou@example.com"));
    ASSERT_TRUE(first().type("nameField", "周海"));
    ASSERT_TRUE(first().click("verificationButton"));
    const QString code = smsCode(kFirstPhone);
    ASSERT_FALSE(code.isEmpty());
    ASSERT_TRUE(first().type("codeField", code));
    // Taken, the form goes back to the income page with the server's word.
    ASSERT_TRUE(first().click("cashAlipaySubmit"));
    ASSERT_TRUE(waitUntil([&] { return !first().has("cashAlipayScreen"); }))
        << first().texts("tipLayer").join(' ').toStdString();
    photograph(first(), "withdrawn");
    const qint64 firstDiamonds = earned - 10 - 1000;
    EXPECT_TRUE(waitUntil([&] { return first().has("incomeScreen") && diamonds() == firstDiamonds; }))
        << diamonds() << " among " << first().names("").join(' ').toStdString();

    // The second signs in on the web site from a computer: its page shows a code; binding his own WeChat account
    // brings up the reader, which scans it, and he confirms on the phone; the page then names him.
    const QByteArray page = webPage("/web/login");
    const QRegularExpression text("data-text=\"([^\"]+)\"");
    const QRegularExpression codeOf("data-code=\"([0-9a-f]+)\"");
    const QString scanned = text.match(QString::fromUtf8(page)).captured(1).replace("&amp;", "&");
    const QString webCode = codeOf.match(QString::fromUtf8(page)).captured(1);
    ASSERT_FALSE(scanned.isEmpty()) << page.left(500).toStdString();
    ASSERT_TRUE(second().showCamera(codePicture(scanned)));
    ASSERT_TRUE(openTab(second(), 3));
    ASSERT_TRUE(second().clickFor("mineRow.20", "consentSheet"));
    ASSERT_TRUE(agree(second()));
    ASSERT_TRUE(second().waitFor("qrConfirm", 60s))
        << second().read("qrServerMessage", "text").toString().toStdString();
    photograph(second(), "web-sign-in");
    ASSERT_TRUE(waitUntil([&] {
        if (second().has("qrLogin"))
            (void)second().click("qrLogin");
        return waitUntil([&] { return !second().has("qrConfirm"); }, 2s);
    }));
    EXPECT_TRUE(waitUntil([&] { return webPage("/login/api/status?code=" + webCode).contains(kSecondName.toUtf8()); }))
        << webPage("/login/api/status?code=" + webCode).toStdString();
    ASSERT_TRUE(second().showCamera({}));

    // Both sign out.
    ASSERT_NO_FATAL_FAILURE(signOut(first()));
    ASSERT_NO_FATAL_FAILURE(signOut(second()));

    // The server's balances add up: the second paid for his gifts and bought sixty coins; the first earned the gifts
    // as diamonds, turned ten into coins and withdrew a thousand.
    const qint64 secondLeft = secondCoins - chatGift + topUp - castlePrice;
    EXPECT_EQ(coins(kSecondPhone), secondLeft);
    EXPECT_EQ(coins(kFirstPhone), firstCoins + 10);

    // Started again, each window shows the same balances and the whole conversation.
    const QList<int> mirrored{-Text, -Image, -GiftReceived, -Voice, Text};
    struct Window {
        AppProcess* app;
        QString phone;
        qint64 coins;
        QList<int> messages;
    };
    for (const Window& window : {Window{&first(), kFirstPhone, firstCoins + 10, mirrored},
                                 Window{&second(), kSecondPhone, secondLeft, sent}}) {
        AppProcess* app = window.app;
        const QString& phone = window.phone;
        const qint64 balance = window.coins;
        const QList<int>& messages = window.messages;
        app->stop();
        ASSERT_TRUE(app->start()) << app->error().toStdString();
        ASSERT_NO_FATAL_FAILURE(signIn(*app, phone, "123456"));
        ASSERT_TRUE(app->click("tab.3"));
        EXPECT_TRUE(waitUntil([&] { return figure(*app, "mineRow.11") == balance; }))
            << figure(*app, "mineRow.11") << " coins, not " << balance;
        if (app == &first()) {
            EXPECT_TRUE(waitUntil([&] { return figure(*app, "mineRow.10") == firstDiamonds; }))
                << figure(*app, "mineRow.10") << " diamonds, not " << firstDiamonds;
        }
        ASSERT_TRUE(app->click("tab.2"));
        ASSERT_TRUE(waitUntil([&] {
            (void)app->click("chatButton");
            return waitUntil([&] { return app->read("messageCentre", "centre.index").toInt() == 1; }, 2s);
        }));
        if (app == &first()) {
            ASSERT_TRUE(app->clickFor("notFollowedRow", "notFollowedMessages"));
        }
        ASSERT_TRUE(app->clickFor("conversation.0", "chatPage"));
        EXPECT_TRUE(waitUntil([&] { return sameMessages(rows(*app), messages); })) << describe(rows(*app));
        photograph(*app, "restarted");
    }
}

} // namespace
