/*
 * Runs private messaging end to end against a backend process: text, photos, voice and gifts go
 * out through the application's facade and are checked in its local store, in the conversation's
 * rows or at a second client. One global login serves the whole test, so the other accounts sign
 * in first and the sending or acting member last, with the earlier ids and tokens kept aside.
 * startMessaging() follows that last sign-in, because the session reads the global login, and a
 * conversation is opened after it. Results arrive through the event loop, so the tests poll with
 * waitUntil() under a time limit.
 */
#include "api/BaseDownloadManager.h"
#include "gifts/ZRGiftManager.h"
#include "messages/PrivateMessages.h"
#include "messages/lists/ZRLiveChatTestViewController.h"
#include "messages/room_chat/ChatConversation.h"
#include "messages/tests/MessagesFixture.h"
#include "messages/tests/SpokenSound.h"
#include "messages/voice/ZRAmrPlayer.h"
#include "platform/Permissions.h"
#include "platform/media/Speaker.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/Probe.h"

#include <QSignalSpy>

namespace {

/// The signed-in member as the application's channel bridge gives him.
struct ApiSession : ChatSession {
    // Reads the global login afresh at each call, so the session follows whoever signed in last.
    // The id comes from the user record but the token from the environment; the two belong
    // together only while both stem from the same sign-in.
    std::optional<Login> signedInUser() const override {
        const auto user = ZRLiveLoginUser::loginUser();
        if (!user)
            return std::nullopt;
        return Login{user->memberid.toLongLong(), ZRLiveAppEnvironment::sharedInstance().accessToken()};
    }
};

struct ApiHost : ChatSettingsSource {
    explicit ApiHost(ZRLiveHttpClient& client) : client(client) {}
    void requestChatHost(QObject* context, std::function<void(const QJsonObject&)> success,
                         std::function<void()> failure) override {
        // The interface's failure callback takes no argument, so the error's details are dropped
        // here.
        client.requestChatHost(
            {.context = context, .success = std::move(success), .failure = [failure](const ApiError&) { failure(); }});
    }
    // Borrowed, so the client has to outlive this object.
    ZRLiveHttpClient& client;
};

/// Private messages through the real backend process: its accounts, its blacklists and its file.
class BackendDeliveryTest : public BackendFixture {
protected:
    // A copy of one sign-in's id and token. The next sign-in replaces the global login, and
    // connect() still needs the earlier member's values afterwards.
    struct Account {
        QString memberId;
        QString token;
    };

    /// Nothing when the sign-in failed, which has failed the test already.
    Account signInAs(const QString& phone) {
        signIn(phone);
        const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
        if (!user)
            return {};
        return {user->memberid, ZRLiveAppEnvironment::sharedInstance().accessToken()};
    }
    // The room server's "host:port" as the running backend reports it, or an empty string when the
    // request failed. restart() cuts the port out of it.
    QString roomHost() {
        const auto data = awaitAnswer<QJsonObject>([&](const auto& callbacks) { client->requestChatHost(callbacks); });
        return data.value ? (*data.value)["host"].toString() : QString();
    }
    /// The signed-in member's private messages on the application's facade.
    void startMessaging() {
        // The facade is built on the session and host, and the messages on the facade, so this
        // order is fixed.
        facade.emplace(session, host);
        messages.emplace(*facade, QStringList{"127.0.0.1"});
        // The chat manager may not exist yet, hence the null check before the key is read. A key
        // that is no longer empty ends the wait; messages are sent after that.
        ASSERT_TRUE(waitUntil(
            [&] { return facade->chatManager() && !facade->chatManager()->loginMemberAccessKey().isEmpty(); }));
    }
    // A second client beside the facade, using a kept account instead of the global login. Id and
    // token are joined by an underscore, so "1002" and "abc" give "1002_abc". It returns before
    // the login is through; callers wait for loggedIn() or for a push.
    std::unique_ptr<OtherMember> connect(const Account& account) {
        auto member = std::make_unique<OtherMember>(account.memberId.toLongLong(), roomHost());
        member->manager.setLoginMemberIdAndAccessToken(account.memberId + "_" + account.token);
        member->manager.startChatServer();
        return member;
    }
    /// Kills the backend and starts it again on the same ports, over the same data.
    void restart() {
        if (!portsFixed_) {
            backend.addArguments(
                {"--api-port", QString::number(QUrl(backend.api()).port()), "--room-port", roomHost().section(':', 1)});
            portsFixed_ = true;
        }
        backend.kill();
        ASSERT_TRUE(backend.start());
    }
    // Returns as soon as the sender has dealt with the call, not when the server has answered. The
    // outcome shows later, through waiting(), sendStateChanged or the stored row.
    std::optional<CLMessage> sendText(const QString& to, const QString& words) {
        CLMessage message;
        message.setText(words);
        CLUser partner;
        partner.userID = to;
        return messages->sender().send(message, partner, 0);
    }

    // Declaration order matters: members are destroyed in reverse, so the messages go before the
    // facade, and both before the session and host they were built on. The host's initializer
    // dereferences the client before SetUp() runs, so the base constructor must have made it.
    ApiSession session;
    ApiHost host{*client};
    std::optional<ZRLiveChatManager> facade;
    std::optional<PrivateMessages> messages;

private:
    bool portsFixed_ = false;
};

// The recipient has signed in but holds no connection while the text is sent, so the server has to
// keep it. The first restart shows that an undelivered message survives; the second shows that its
// acknowledgement does too.
TEST_F(BackendDeliveryTest, AMessageForAMemberAwayWaitsThroughRestartsAndArrivesOnce) {
    const Account away = signInAs("13800000002");
    const Account writer = signInAs("13800000005");
    startMessaging();
    ASSERT_TRUE(sendText(away.memberId, "明晚见"));
    ASSERT_TRUE(waitUntil([&] { return messages->sender().waiting() == 0; }, std::chrono::seconds(10)));
    const auto rows = messages->roomStore().fetchLiveChatAllMessage(writer.memberId, away.memberId, 0, 1);
    ASSERT_TRUE(rows && !rows->isEmpty());
    EXPECT_EQ(rows->back().sendState, CLMessage::Normal);
    EXPECT_FALSE(rows->back().customIdentifier.isEmpty());

    restart();
    {
        // The inner scope closes this connection before the next restart, so the later check is
        // made on a fresh login.
        auto member = connect(away);
        ASSERT_TRUE(waitUntil([&] { return member->pushes.size() == 1; }, std::chrono::seconds(10)));
        EXPECT_EQ(member->pushes[0]["message"].toString(), "明晚见");
        EXPECT_EQ(member->pushes[0]["from"].toString(), writer.memberId);
        EXPECT_EQ(member->pushes[0]["nickname"].toString(), "橘子汽水");
        // The push carries its id as text. On a JSON number toString() would give an empty string,
        // and 0 would be acknowledged.
        ASSERT_TRUE(member->manager.acknowledgePrivateMessage(member->pushes[0]["msgid"].toString().toLongLong()));
        // The server writes in order and answers a message once it is written: the receipt before it is in the file.
        member->manager.sendPrivateMessage(
            QJsonDocument(QJsonObject{{"to", writer.memberId}, {"message", "好的"}}).toJson());
        ASSERT_TRUE(waitUntil([&] { return !member->answers.empty(); }));
        EXPECT_EQ(member->answers[0].second, 1);
    }
    restart();
    auto member = connect(away);
    ASSERT_TRUE(waitUntil([&] { return member->loggedIn(); }, std::chrono::seconds(10)));
    // A marker without text, sent to himself: what matters is that an answer comes, not which one.
    // It gives a push sent at login time to arrive before the list is found empty.
    member->manager.sendPrivateMessage(QJsonDocument(QJsonObject{{"to", away.memberId}}).toJson());
    ASSERT_TRUE(waitUntil([&] { return !member->answers.empty(); }));
    EXPECT_TRUE(member->pushes.empty()) << "a confirmed message is not pushed again";
}

// Blacklisting acts for the signed-in member, so the owner is signed in while it is done; the
// blocked member then signs in again to write. The refusal reaches him as a failed send state, not
// as a refused call.
TEST_F(BackendDeliveryTest, AMemberOnTheRecipientsBlacklistCannotDeliver) {
    const Account blocked = signInAs("13800000005");
    const Account owner = signInAs("13800000002");
    const auto listed = awaitAnswer<QStringList>(
        [&](const auto& callbacks) { client->blackListWithListString(blocked.memberId, {}, {}, callbacks); });
    ASSERT_TRUE(listed.value);
    signInAs("13800000005");
    startMessaging();
    // Attached before the send, so that a quick answer's signal is not missed.
    QSignalSpy states(&messages->sender(), &PrivateMessageSender::sendStateChanged);
    ASSERT_TRUE(sendText(owner.memberId, "在吗"));
    ASSERT_TRUE(waitUntil([&] { return states.size() == 1; }, std::chrono::seconds(10)));
    EXPECT_EQ(states[0][2].toULongLong(), CLMessage::Failed);
}

// Three readable photos and one missing file go out in one call. The missing one must not hold up
// the others, and it has to end as a failed record in the store.
TEST_F(BackendDeliveryTest, SeveralPhotosShowTheirUploadsThenGoOutEachWithTheServersAddress) {
    const Account partner = signInAs("13800000002");
    const Account writer = signInAs("13800000005");
    startMessaging();
    ChatConversation conversation{ChatConversation::Options{}};
    CLUser user;
    user.userID = partner.memberId;
    conversation.open(user, 0);
    QStringList files;
    // Widths of 700, 800 and 900 and hues of 0, 100 and 200 make three different pictures.
    for (int i = 0; i < 3; ++i) {
        QImage image(700 + 100 * i, 500, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(100 * i, 200, 200));
        files << folder.filePath(QString("photo%1.png").arg(i));
        ASSERT_TRUE(image.save(files.last()));
    }
    // This name is never written to disk, so reading it fails.
    files << folder.filePath("gone.png");
    ChatMessageList& rows = *conversation.messages();
    // Seen as the rows change: an upload can begin and end between two looks on a busy machine.
    int mostDone = -1;
    bool uploadsShown = false;
    // A negative percent means no upload in progress; 0 already counts as one. Percents of -1, 0,
    // 40 and 100 leave uploadsShown true and mostDone at 100.
    const auto look = [&](const QModelIndex& index) {
        const int percent = rows.data(index, ChatMessageList::UploadPercentRole).toInt();
        uploadsShown |= percent >= 0;
        mostDone = std::max(mostDone, percent);
    };
    QObject::connect(&rows, &QAbstractItemModel::dataChanged, [&](const QModelIndex& index) { look(index); });
    // Rows may enter the list with an upload already under way, so insertion is watched as well as
    // change. Qt gives the range inclusive, hence `<=`.
    QObject::connect(&rows, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        for (int row = first; row <= last; ++row)
            look(rows.index(row));
    });
    conversation.sendPhotoFiles(files, conversation.target());
    // A photo counts once it has both a positive id and an address. The sender's queue must be
    // empty as well, so the store is not read while something is still going out.
    const auto photosSent = [&] {
        int sent = 0;
        for (int row = 0; row < rows.rowCount(); ++row) {
            const auto& message = rows.at(row).message;
            if (message.messageType() == CLMessage::Image && message.msgID > 0 && !message.imageURL.isEmpty())
                ++sent;
        }
        return sent == 3 && messages->sender().waiting() == 0;
    };
    ASSERT_TRUE(waitUntil(photosSent, std::chrono::seconds(20)));
    EXPECT_TRUE(uploadsShown);
    EXPECT_EQ(mostDone, 100);
    // The file that could not be read is kept failed; nothing is left uploading.
    const auto stored = messages->roomStore().fetchAfter(writer.memberId, partner.memberId, 0).value();
    // Each comparison adds 0 or 1, so the sum is the number of failed pictures.
    int failed = 0;
    for (const CLMessage& message : stored)
        failed += message.messageType() == CLMessage::Image && message.sendState == CLMessage::Failed;
    EXPECT_EQ(failed, 1);
    for (int row = 0; row < rows.rowCount(); ++row)
        EXPECT_GT(rows.at(row).message.msgID, 0);
}

// The page is built from a relation alone, without startMessaging(). Its results show as tips,
// which the test collects.
TEST_F(BackendDeliveryTest, TheChatPagesMenuReportsThePartnerAndBlacklistsHim) {
    const Account partner = signInAs("13800000005");
    signInAs("13800000002");
    QStringList tips;
    QObject::connect(&centre, &ZRLiveNotificationCenter::tipRequested,
                     [&](const QString& text, std::chrono::milliseconds) { tips << text; });
    ZRLiveChatRelationViewModel relation;
    relation.friendid = partner.memberId.toLongLong();
    relation.nickname = "橘子汽水";
    ZRLiveChatTestViewController page(relation, ZRLiveChatTestViewController::FromLists);
    page.rightBtnClick();
    EXPECT_TRUE(page.reportMenuShown());
    page.reportBtnClick();
    EXPECT_FALSE(page.reportMenuShown());
    ASSERT_TRUE(waitUntil([&] { return tips.contains(ZRLiveChatTestViewController::kReported); }));

    // Asks the server each time instead of trusting the page. A failed request gives false, and
    // the first page of the blacklist is the one searched.
    const auto listed = [&] {
        const auto blacks =
            awaitAnswer<ZRUserSizedPage>([&](const auto& callbacks) { client->getBlackListWithPage(1, callbacks); });
        return blacks.value && std::any_of(blacks.value->list.begin(), blacks.value->list.end(),
                                           [&](const ZRLiveUser& user) { return user.memberid == partner.memberId; });
    };
    // Checked beforehand, so that the later true is the work of pullBlack().
    EXPECT_FALSE(listed());
    page.pullBlack();
    ASSERT_TRUE(waitUntil([&] { return tips.contains(ZRLiveChatTestViewController::kBlacked); }));
    EXPECT_TRUE(listed());
}

TEST_F(BackendDeliveryTest, AHeldClipGoesUpAsAmrAndThePartnerPlaysItFromTheServer) {
    const Account partner = signInAs("13800000002");
    signInAs("13800000005");
    platform.permissions.setStatus(Permissions::Kind::Microphone, Permissions::Status::Granted);
    startMessaging();
    const auto listener = connect(partner);
    // The listener is online before the recording starts, so the clip reaches him as a live push.
    ASSERT_TRUE(waitUntil([&] { return listener->loggedIn(); }, std::chrono::seconds(10)));
    ChatConversation conversation{ChatConversation::Options{
        .voiceAllowed = true, .microphones = [] { return std::make_unique<SpokenMicrophone>(tone(3)); }}};
    CLUser user;
    user.userID = partner.memberId;
    conversation.open(user, 0);
    ZRLiveChatBox& box = *conversation.box();
    box.recordTouchBegan();
    box.recordTouchMoved(true);
    box.recordTouchEnded(true);

    ASSERT_TRUE(waitUntil([&] { return listener->pushes.size() == 1; }, std::chrono::seconds(20)));
    const QJsonObject push = listener->pushes[0];
    EXPECT_EQ(push["type"].toString(), "2");
    EXPECT_EQ(push["recoder_time"].toString(), "3");
    const QString address = push["recoder_url"].toString();
    ASSERT_TRUE(address.startsWith("http://127.0.0.1:")) << address.toStdString();
    // Narrow-band AMR is 8000 Hz mono, so this shows what was uploaded, not merely how it was
    // named.
    EXPECT_EQ(probeStreams(address, "codec_name,sample_rate,channels"), QStringList{"amr_nb,8000,1"});
    // The sender's row carries the server's address, not the path of his recording.
    const ChatMessageList& rows = *conversation.messages();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.at(1).message.voiceUrl, address);

    // The partner plays it from the server, the bubble's progress rising to its end.
    BaseDownloadManager downloads;
    ZRAmrPlayer player([] { return std::make_unique<ClockedSpeaker>(); });
    double progress = 0;
    // Keeps the highest value seen, because the player's progress need not stay at its end once
    // the clip is over.
    QObject::connect(&player, &ZRAmrPlayer::progressChanged, [&] { progress = std::max(progress, player.progress()); });
    QSignalSpy finished(&player, &ZRAmrPlayer::finished);
    player.play("clip", address);
    // Each look moves the test clock on by one interval, so playback advances only while this
    // waits, and the download gets real time to complete.
    ASSERT_TRUE(waitUntil(
        [&] {
            advance(ZRAmrPlayer::kProgressInterval);
            return finished.count() == 1;
        },
        std::chrono::seconds(20)));
    EXPECT_GT(progress, 0.9);
}

// Guards against looking up the partner when the payment's answer arrives: the gift belongs to
// whoever was open when it was sent.
TEST_F(BackendDeliveryTest, AGiftGoesToThePartnerItWasGivenToThoughTheChatMovedOnBeforeItWasPaid) {
    const Account given = signInAs("13800000002");
    const Account next = signInAs("13800000003");
    const Account writer = signInAs("13800000005");
    startMessaging();
    BaseDownloadManager downloads;
    GiftCatalogue catalogue(*client, nullptr);
    ChatConversation conversation{ChatConversation::Options{}};
    const auto open = [&](const Account& account) {
        CLUser user;
        user.userID = account.memberId;
        conversation.open(user, 0);
    };
    open(given);
    conversation.more()->didSelectedItem(1);
    ASSERT_NE(conversation.gifts(), nullptr);
    GiftPanel& panel = *conversation.gifts()->panel();
    // Both the first gift and the coin balance have to be there before a gift can be chosen and
    // sent.
    ASSERT_TRUE(waitUntil([&] { return panel.entry(0) != nullptr && panel.goldcoin() > 0; }));
    panel.choose(0);
    panel.send();
    // Follows send() without a wait, so the conversation changes before the payment's answer is
    // handled.
    open(next);

    // A failed fetch counts as no gifts, so the wait below simply looks again.
    const auto gifts = [&](const Account& partner) {
        int count = 0;
        for (const CLMessage& message :
             messages->roomStore().fetchAfter(writer.memberId, partner.memberId, 0).value_or(QList<CLMessage>{}))
            count += message.messageType() == CLMessage::Gift;
        return count;
    };
    ASSERT_TRUE(waitUntil([&] { return gifts(given) == 1 && messages->sender().waiting() == 0; }));
    EXPECT_EQ(gifts(next), 0);
    EXPECT_EQ(conversation.messages()->rowCount(), 0) << "the open conversation is the next partner's";
}

} // namespace
