/*
 * Drives follows, comments, blacklists, room controllers and message counters through the test
 * client as two signed-in members, and checks what each side is then told. A typical test posts as
 * one session and reads back as the other. The order of the calls matters, because some reads have
 * a side effect: listing new fans, comments or system messages clears the matching counter. One
 * test skips the endpoints and books a gift straight into the server's wallet, then compares two
 * replies with the figure the wallet gives.
 */
#include "backend/api/Wallet.h"
#include "backend/api/tests/BackendTest.h"

#include <QJsonArray>

using backend::Seal;

namespace {

// googletest builds a new fixture for each test, so both members sign in again every time and no
// Session object is carried from one test to the next.
class SocialTest : public BackendTest {
protected:
    // The BackendTest part is constructed before these fields, so what it sets up is ready when
    // signIn runs in the initialiser list.
    SocialTest() : anchor(signIn("13800000004")), viewer(signIn("13800000007")) {}

    // Members travel as decimal strings, both in request fields and as keys of reply objects, so
    // the same text serves for {"memberid", id(x)} and for data.value(id(x)).
    QString id(const Session& session) const { return QString::number(session.member); }

    // Fields are initialised in the order they are declared, so the anchor signs in before the
    // viewer.
    Session anchor;
    Session viewer;
};

// Follows one pair from no relation through one-sided to mutual, asking from both ends at each
// stage, and then checks the new-fans counter before and after the list is read.
TEST_F(SocialTest, FollowingShowsOnBothSidesAndInTheMessageCentre) {
    // Asks as `from` about `to`. The values seen below are 0 when neither follows, 1 when the
    // asker alone follows, 2 when both do and 3 when the other alone does.
    const auto relation = [&](const Session& from, const Session& to) {
        return dataOf(client->post("/member/api/get_member_info", {{"memberid", id(to)}}, Seal::None, from))
            .value("isfocus")
            .toInt();
    };
    // Brings the pair to a known start. The reply is not checked, so it does not matter whether
    // there was a follow to cancel.
    client->post("/member/api/cancle_follow", {{"friendid", id(anchor)}}, Seal::None, viewer);
    // Reading the list empties the anchor's fan counter, so the 1 expected further down can come
    // from this test's follow alone.
    client->post("/message/api/get_member_new_fans", {}, Seal::None, anchor);
    EXPECT_EQ(relation(viewer, anchor), 0);

    // The reply is an object keyed by member id, with the relation as the value.
    EXPECT_EQ(dataOf(client->post("/member/api/follow_friends", {{"friendids", id(anchor)}}, Seal::None, viewer))
                  .value(id(anchor))
                  .toInt(),
              1);
    EXPECT_EQ(relation(viewer, anchor), 1);
    EXPECT_EQ(relation(anchor, viewer), 3) << "followed by the other only";
    // The anchor follows back, which turns the viewer's 1 into 2.
    dataOf(client->post("/member/api/follow_friends", {{"friendids", id(viewer)}}, Seal::None, anchor));
    EXPECT_EQ(relation(viewer, anchor), 2);

    // The counter has to be read before the list, because the next call resets it.
    EXPECT_EQ(dataOf(client->post("/message/api/get_message_stat", {}, Seal::None, anchor)).value("fans_count").toInt(),
              1);
    const QJsonObject fans = dataOf(client->post("/message/api/get_member_new_fans", {}, Seal::None, anchor));
    // The reply carries the id as a string while the session holds a number, hence the conversion.
    EXPECT_EQ(fans["new_list"][0]["memberid"].toString().toLongLong(), viewer.member);
    EXPECT_EQ(dataOf(client->post("/message/api/get_message_stat", {}, Seal::None, anchor)).value("fans_count").toInt(),
              0)
        << "reading the list clears its counter";

    // One item that is not a number is enough for the list to be answered with 4007.
    EXPECT_EQ(
        client->post("/member/api/follow_friends", {{"friendids", "1,2,abc"}}, Seal::None, viewer).value("result"),
        4007);
}

// The viewer comments on the anchor's post and the anchor answers. The test then looks at the same
// two comments from the post, the owner's inbox and the writer's own list, and ends with who may
// delete them.
TEST_F(SocialTest, CommentsAndRepliesReachThePostsOwner) {
    const QString scid = dataOf(client->post("/live/api/create_picture",
                                             {{"desc", "#日常#晒图"}, {"linkurl", "/files/x.png"}}, Seal::None, anchor))
                             .value("scid")
                             .toString();
    // An empty page is an error result here, not a success with an empty list, so dataOf is not
    // used on it.
    EXPECT_EQ(client->post("/comment/api/get_comments", {{"scid", scid}, {"page", "1"}}).value("result"), 500)
        << "no comments yet";
    const QJsonObject first = dataOf(client->post(
        "/comment/api/create_comment", {{"scid", scid}, {"content", "好看"}, {"type", "2"}}, Seal::None, viewer));
    // The commentid field makes this an answer to the viewer's comment instead of a separate one.
    const QJsonObject answer = dataOf(client->post(
        "/comment/api/create_comment",
        {{"scid", scid}, {"content", "谢谢"}, {"type", "2"}, {"commentid", first.value("commentId").toString()}},
        Seal::None, anchor));
    // This is the nickname of the member being answered, the viewer. The inbox below shows the
    // same name as the one who acted.
    EXPECT_EQ(answer.value("reply_nickname"), "阿紫");

    const QJsonObject list =
        dataOf(client->post("/comment/api/get_comments", {{"scid", scid}, {"page", "1"}, {"type", "2"}}));
    // The answer is a row of its own in the list, so one comment and one answer make 2.
    EXPECT_EQ(list.value("total").toInt(), 2);
    EXPECT_EQ(list["list"][0]["content"], "谢谢") << "newest first";

    // The whole reply is kept, because the counters are read from ext.message and not from the
    // data.
    const QJsonObject stat = client->post("/message/api/get_message_stat", {}, Seal::None, anchor);
    EXPECT_EQ(stat["ext"]["message"]["comment_count"].toInt(), 1) << "the owner's own reply does not count";
    const QJsonObject inbox =
        dataOf(client->post("/message/api/get_member_comments", {{"page", "1"}}, Seal::None, anchor));
    EXPECT_EQ(inbox["list"][0]["comment_content"], "好看");
    EXPECT_EQ(inbox["list"][0]["action_nickname"], "阿紫");
    EXPECT_EQ(inbox["list"][0]["scid"], scid);

    EXPECT_EQ(dataOf(client->post("/live/api/get_member_comment_lives", {{"page", "1"}}, Seal::None,
                                  viewer))["list"][0]["comment_content"],
              "好看");
    // This member neither wrote the answer nor owns the post, and is told 404, as if the comment
    // did not exist.
    const Session stranger = signIn("13800000008");
    EXPECT_EQ(client
                  ->post("/comment/api/delete_comment", {{"commentid", answer.value("commentId").toString()}},
                         Seal::None, stranger)
                  .value("result"),
              404);
    // The anchor did not write this comment but owns the post it stands under, and that is enough
    // to delete it.
    dataOf(client->post("/comment/api/delete_comment", {{"commentid", first.value("commentId").toString()}}, Seal::None,
                        anchor));
    // Of the 2 comments 1 is left: deleting the first does not take the answer to it along.
    EXPECT_EQ(dataOf(client->post("/comment/api/get_comments", {{"scid", scid}})).value("total").toInt(), 1);
}

// Puts the viewer on the anchor's controller list and then on his blacklist, and takes him off
// each again. The reply to a change is keyed by member id, with 1 for listed and 0 for removed.
TEST_F(SocialTest, BlacklistsAndRoomControllersAnswerPerMember) {
    const QJsonObject made =
        dataOf(client->post("/member/api/control_members", {{"controlids", id(viewer)}}, Seal::None, anchor));
    EXPECT_EQ(made.value(id(viewer)).toInt(), 1);
    const QJsonObject controls =
        dataOf(client->post("/member/api/get_controls", {{"page", "1"}, {"limit", "10"}}, Seal::None, anchor));
    EXPECT_EQ(controls.value("total").toInt(), 1);
    EXPECT_EQ(controls["list"][0]["iscontrol"].toInt(), 1);
    EXPECT_EQ(dataOf(client->post("/member/api/cancle_control", {{"controlid", id(viewer)}}, Seal::None, anchor))
                  .value(id(viewer))
                  .toInt(),
              0);
    // An empty list is answered with result 4006, not with a total of 0. The blacklist below
    // behaves the same way.
    EXPECT_EQ(client->post("/member/api/get_controls", {}, Seal::None, anchor).value("result"), 4006);

    EXPECT_EQ(dataOf(client->post("/member/api/black_members", {{"blackids", id(viewer)}}, Seal::None, anchor))
                  .value(id(viewer))
                  .toInt(),
              1);
    // No session is passed, so the answer rests on the two ids in the fields. The isblack flag is
    // read from the top of the reply, so dataOf is not used.
    const QJsonObject forLive = client->post("/member/api/get_member_info_for_live",
                                             {{"memberid", id(viewer)}, {"anchormemberid", id(anchor)}});
    EXPECT_EQ(forLive.value("isblack").toInt(), 1);
    EXPECT_EQ(dataOf(client->post("/member/api/get_blacks", {}, Seal::None, anchor)).value("total").toInt(), 1);
    dataOf(client->post("/member/api/cancle_black", {{"blackid", id(viewer)}}, Seal::None, anchor));
    EXPECT_EQ(client->post("/member/api/get_blacks", {}, Seal::None, anchor).value("result"), 4006);
}

TEST_F(SocialTest, ARoomControllersBlacklistingIsTheAnchorsAndOnlyHisControllersMayMakeIt) {
    const Session controller = signIn("13800000006");
    dataOf(client->post("/member/api/control_members", {{"controlids", id(controller)}}, Seal::None, anchor));
    // Posts a new request at each call, so the same lambda shows the state before and after a
    // change.
    const auto blacklistedByAnchor = [&] {
        return client
            ->post("/member/api/get_member_info_for_live", {{"memberid", id(viewer)}, {"anchormemberid", id(anchor)}})
            .value("isblack")
            .toInt();
    };

    // The anchorid field names whose blacklist is meant, while the session says who is acting.
    dataOf(client->post("/member/api/black_members", {{"blackids", id(viewer)}, {"anchorid", id(anchor)}}, Seal::None,
                        controller));
    EXPECT_EQ(blacklistedByAnchor(), 1) << "the room's blacklist is the anchor's, whoever moderates it";
    EXPECT_EQ(client->post("/member/api/get_blacks", {}, Seal::None, controller).value("result"), 4006)
        << "nothing goes to the controller's own list";
    dataOf(client->post("/member/api/cancle_black", {{"blackid", id(viewer)}, {"anchorid", id(anchor)}}, Seal::None,
                        controller));
    EXPECT_EQ(blacklistedByAnchor(), 0);

    // A member who does not moderate the anchor's room changes nothing by naming him.
    dataOf(client->post("/member/api/cancle_control", {{"controlid", id(controller)}}, Seal::None, anchor));
    // Any result but 1 will do here. The check after it shows that the anchor's blacklist stayed
    // as it was.
    EXPECT_NE(client
                  ->post("/member/api/black_members", {{"blackids", id(viewer)}, {"anchorid", id(anchor)}}, Seal::None,
                         controller)
                  .value("result")
                  .toInt(),
              1);
    EXPECT_EQ(blacklistedByAnchor(), 0);
}

} // namespace

namespace {

TEST_F(SocialTest, RecommendedMastersShowTheirLiveAndPosts) {
    const QJsonArray masters =
        dataOf(client->post("/member/api/get_recommand_masters", {}, Seal::None, viewer)).value("list").toArray();
    // Stops the test on an empty list, since the loop would then check nothing and first() needs
    // an element.
    ASSERT_FALSE(masters.isEmpty());
    for (const QJsonValue master : masters) {
        EXPECT_GT(master["ytypevt"].toInt(), 0);
        EXPECT_EQ(master["isfocus"].toInt() % 2, 0) << "not followed yet";
    }
    const QJsonObject first = masters.first().toObject();
    EXPECT_FALSE(first.value("live").toObject().value("scid").toString().isEmpty()) << "a demo anchor is live";
    EXPECT_FALSE(first.value("pictures").toArray().isEmpty());
    EXPECT_TRUE(first.contains("fanstotal"));
}

} // namespace

namespace {

// Two endpoints report the coins an anchor has received, and both must agree with the wallet's own
// sum.
TEST_F(SocialTest, AnAnchorsCardCountsTheCoinsHeReceivedAsTheRankDoes) {
    server->areas().wallet->give(viewer.member, anchor.member, 1, 3, {});
    const QJsonObject card = dataOf(client->post("/member/api/get_member_info_for_live",
                                                 {{"memberid", id(anchor)}, {"anchormemberid", id(anchor)}}));
    // The expected sum comes from the wallet, so the test does not depend on what the anchor had
    // received before.
    const qint64 received = server->areas().wallet->received(anchor.member);
    // A field absent from the reply reads as 0, so the comparisons below mean something only if
    // the sum is not 0.
    ASSERT_GT(received, 0);
    EXPECT_EQ(card.value("receive_goldcoin").toInteger(), received);
    const QJsonArray rank =
        dataOf(client->post("/member/api/get_rank_members", {{"page", "1"}})).value("list").toArray();
    const auto row = std::find_if(rank.begin(), rank.end(),
                                  [&](const QJsonValue& entry) { return entry["memberid"].toString() == id(anchor); });
    // The iterator is dereferenced on the next line, so the test must stop here if the anchor is
    // not on the rank.
    ASSERT_NE(row, rank.end());
    EXPECT_EQ(row->toObject().value("goldcoins").toInteger(), received) << "one figure, on the card and on the rank";
}

} // namespace

namespace {

TEST_F(SocialTest, TheMessageCentreCountsWhatOthersDoAndEveryReplyMayCarryTheCounters) {
    const auto post = [&](const Session& owner) {
        return dataOf(client->post("/live/api/create_picture", {{"desc", "晒图"}, {"linkurl", "/files/x.png"}},
                                   Seal::None, owner))
            .value("scid")
            .toString();
    };
    const auto counters = [&](const Session& member) {
        // Any call asks for them with "_readmessage"; without it the reply carries none.
        EXPECT_FALSE(client->post("/member/api/get_member_info", {}, Seal::None, member).contains("ext"));
        const QJsonObject reply =
            client->post("/member/api/get_member_info", {{"_readmessage", "1"}}, Seal::None, member);
        return reply["ext"].toObject()["message"].toObject();
    };
    // Returns the new comment's id, which a later call can pass as `answered` to reply to it. Left
    // out, no commentid is sent and the comment stands on its own.
    const auto comment = [&](const Session& from, const QString& scid, const QString& text,
                             const QString& answered = {}) {
        wire::Fields fields{{"scid", scid}, {"content", text}, {"type", "2"}};
        if (!answered.isEmpty())
            fields["commentid"] = answered;
        return dataOf(client->post("/comment/api/create_comment", fields, Seal::None, from)).value("id").toString();
    };
    // Everyone is welcomed once, with a picture and a link to the found tab.
    const QJsonObject system =
        dataOf(client->post("/message/api/get_member_system_msg", {{"page", "1"}}, Seal::None, viewer));
    EXPECT_EQ(system.value("total").toInt(), 1);
    // The link is itself JSON kept as a string, so it is compared as exact text, key order
    // included.
    EXPECT_EQ(system["list"][0]["linkurl"], R"({"t":4,"d":""})");
    EXPECT_TRUE(system["list"][0]["cover"].toString().endsWith("/files/demo/banners/1.jpg"));
    EXPECT_EQ(counters(viewer).value("sys_count").toInt(), 0) << "read";

    // The test checks how far the counter moves from here, so comments made before this point do
    // not matter.
    const QJsonObject before = counters(viewer);
    // The viewer's comment on the anchor's photo is answered: the answer reaches the viewer too.
    const QString photo = post(anchor);
    const QString first = comment(viewer, photo, "好看");
    // Answers the viewer's comment, though on the anchor's own photo: the first of the two that
    // count for the viewer.
    comment(anchor, photo, "谢谢", first);
    comment(anchor, post(viewer), "不错");
    // The viewer answers himself, which must leave his counter alone.
    comment(viewer, photo, "自言自语", first);
    const QJsonObject after = counters(viewer);
    // The answer on the photo gives 1, the comment on his own post gives 1 and his words to
    // himself give 0, so the difference is 2.
    EXPECT_EQ(after.value("comment_count").toInt() - before.value("comment_count").toInt(), 2)
        << "an answer elsewhere and a comment on his own post, never his own words";
    EXPECT_EQ(after.value("total").toInt(), after.value("comment_count").toInt() + after.value("praise_count").toInt() +
                                                after.value("fans_count").toInt() + after.value("sys_count").toInt());
    // Asks for the list and the counters in one request, which shows that the counters are taken
    // after the list has been marked as read.
    const QJsonObject inbox =
        client->post("/message/api/get_member_comments", {{"page", "1"}, {"_readmessage", "1"}}, Seal::None, viewer);
    EXPECT_EQ(inbox["data"]["list"][0]["comment_content"], "不错");
    EXPECT_EQ(inbox["data"]["list"][1]["comment_content"], "谢谢");
    EXPECT_EQ(inbox["ext"]["message"]["comment_count"].toInt(), 0) << "the list's own reply counts it read";

    // A new fan comes under both names, with when he came.
    dataOf(client->post("/member/api/follow_friends", {{"friendids", id(anchor)}}, Seal::None, viewer));
    const QJsonObject fans = dataOf(client->post("/message/api/get_member_new_fans", {}, Seal::None, anchor));
    const QJsonObject fan = fans["new_list"][0].toObject();
    EXPECT_EQ(fan.value("memberid"), id(viewer));
    EXPECT_EQ(fan.value("friendid"), fan.value("memberid"));
    EXPECT_EQ(fan.value("friendnick"), fan.value("nickname"));
    EXPECT_GT(fan.value("action_time").toInteger(), 0);
}

} // namespace
