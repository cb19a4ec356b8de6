/*
 * Hands made-up channel replies to a room feed and watches its signals, and drives the audience
 * list directly. Each reply is written as a frame, read back and parsed, so the feed gets the
 * packet types the channel's own parser makes. The feed has joined "live-a" before a test begins,
 * which is the live that pushes are measured against.
 */
#include "live_room/AudienceModel.h"
#include "live_room/RoomFeed.h"
#include "room_channel/frame/RoomFrame.h"
#include "room_channel/packet/SXPacket.h"
#include "tests/support/PlatformTest.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

/// A reply as the channel would hand it over, from a command and a JSON body.
std::unique_ptr<SXPacket> reply(room_frame::Command command, const QJsonValue& body, std::uint16_t code = 1) {
    // A document holds an array or an object. A body that is neither becomes an empty object.
    const QJsonDocument document = body.isArray() ? QJsonDocument(body.toArray()) : QJsonDocument(body.toObject());
    std::string bytes;
    room_frame::appendFrame(bytes, {.command = static_cast<std::int16_t>(command), .responseCode = code},
                            document.toJson(QJsonDocument::Compact).toStdString());
    room_frame::Reader reader;
    reader.append(bytes + "\r\n");
    const auto frame = reader.next();
    EXPECT_TRUE(frame);
    return SXBasicFamilyParser::parseIncoming(*frame);
}

/// A channel facade nobody is signed in to: joins go nowhere, but the listener's calls are the feed's.
struct NoSession : ChatSession, ChatSettingsSource {
    std::optional<Login> signedInUser() const override { return std::nullopt; }
    void requestChatHost(QObject*, std::function<void(const QJsonObject&)>, std::function<void()>) override {}
};

class Feed : public PlatformTest {
protected:
    // The one session object serves both as the source of the login and as the source of the
    // settings.
    Feed() : chat(session, session), feed(chat) { feed.join("live-a"); }

    // The feed as the channel sees it: the tests call its listener methods through this interface.
    SXChatManagerDelegate& channel() { return feed; }

    // The order of these three matters: each is built on the one before it, and they are destroyed
    // in reverse, so the feed goes first.
    NoSession session;
    ZRLiveChatManager chat;
    RoomFeed feed;
};

} // namespace

TEST_F(Feed, PushesNamingAnotherLiveAreDropped) {
    QSignalSpy infos(&feed, &RoomFeed::liveInfoArrived);
    QSignalSpy messages(&feed, &RoomFeed::systemMessageArrived);
    QSignalSpy comments(&feed, &RoomFeed::commentArrived);
    const struct {
        QString scid;
        bool kept;
    } cases[] = {{"live-a", true}, {"live-b", false}, {{}, true}};
    // The empty scid of the third case is left out of the bodies altogether: a push that names no
    // live is taken as meant for the joined one.
    for (const auto& [scid, kept] : cases) {
        QJsonObject info{{"status", 1}};
        QJsonObject message{{"type", 6}, {"message", "公告"}};
        QJsonObject comment{{"memberid", "7"}, {"content", "hi"}};
        if (!scid.isEmpty())
            for (QJsonObject* body : {&info, &message, &comment})
                body->insert("scid", scid);
        // The spies are never cleared, so each case is measured by its growth. The totals run 1,
        // 1, 2, which is why 2 is also what the check after leaving expects.
        const auto before = std::tuple(infos.size(), messages.size(), comments.size());
        // The cast holds only because the command given to reply() is the one that belongs to this
        // packet type. The packet is a temporary and lives until the end of the statement, so the
        // feed may use it during the call alone.
        channel().onLiveInfoResponse(static_cast<SXLiveInfoReplyPacket&>(*reply(room_frame::Command::LiveInfo, info)));
        channel().onMessageResponse(static_cast<SXMessageReplyPacket&>(*reply(room_frame::Command::Message, message)));
        channel().onCommentResponse(static_cast<SXCommentReplyPacket&>(*reply(room_frame::Command::Comment, comment)));
        const int added = kept ? 1 : 0;
        EXPECT_EQ(infos.size(), std::get<0>(before) + added) << scid.toStdString();
        EXPECT_EQ(messages.size(), std::get<1>(before) + added) << scid.toStdString();
        EXPECT_EQ(comments.size(), std::get<2>(before) + added) << scid.toStdString();
    }
    feed.leave();
    channel().onLiveInfoResponse(
        static_cast<SXLiveInfoReplyPacket&>(*reply(room_frame::Command::LiveInfo, QJsonObject{{"status", 1}})));
    EXPECT_EQ(infos.size(), 2) << "nothing is heard once the room is left";
}

TEST_F(Feed, ARefusedJoinIsNotTakenForTheRoomAndTheFirstListIs) {
    QSignalSpy entered(&feed, &RoomFeed::membersEntered);
    // Code 2 in place of the default 1 makes this a refusal.
    auto refused = reply(room_frame::Command::EnterRoom, QJsonObject(), 2);
    channel().onLoginLiveResponse(static_cast<SXLoginLiveReplyPacket&>(*refused));
    // Sent twice to show that no number of refusals uses up the mark of the first list, which the
    // accepted reply below must still get.
    channel().onLoginLiveResponse(static_cast<SXLoginLiveReplyPacket&>(*refused));
    EXPECT_TRUE(entered.isEmpty());
    const QJsonArray list{QJsonObject{{"memberid", 5}, {"scid", "live-a"}}};
    auto accepted = reply(room_frame::Command::EnterRoom, list);
    channel().onLoginLiveResponse(static_cast<SXLoginLiveReplyPacket&>(*accepted));
    channel().onLoginLiveResponse(static_cast<SXLoginLiveReplyPacket&>(*accepted));
    ASSERT_EQ(entered.size(), 2);
    EXPECT_TRUE(entered[0][1].toBool()) << "the first list after joining is the room";
    EXPECT_FALSE(entered[1][1].toBool());
}

TEST(AudienceModel, SkipsTheAnchorSortsTrimsAndErasesLeavers) {
    AudienceModel audience("1");
    // Checks the model's signals and indexes at each change and aborts the run on a breach, so the
    // merges and removals below are tested beyond the values compared.
    QAbstractItemModelTester tester(&audience, QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<RoomAudienceMember> members;
    // Score equals id. Without the anchor 34 members remain, from 35 down to 2, and "5" stands
    // 31st among them, beyond the limit.
    for (int id = 1; id <= 35; ++id)
        members.push_back({.memberId = QString::number(id), .score = id});
    audience.merge(members);
    ASSERT_EQ(audience.rowCount(), AudienceModel::kLimit);
    EXPECT_EQ(audience.at(0).memberId, "35") << "highest score first";
    EXPECT_FALSE(audience.contains("1")) << "the anchor is never listed";
    EXPECT_FALSE(audience.contains("5")) << "the lowest scores are trimmed";

    audience.merge({{.memberId = "35", .score = 99}});
    EXPECT_EQ(audience.rowCount(), AudienceModel::kLimit) << "no one twice";
    audience.remove("35");
    EXPECT_FALSE(audience.contains("35"));
    // The removal left a place free, and a score of 35 puts him above the 34 that now leads.
    audience.merge({{.memberId = "35", .score = 35}});
    EXPECT_TRUE(audience.contains("35")) << "a leaver who comes back is listed again";
}
