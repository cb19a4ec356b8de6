/*
 * Follows live broadcasts and picture posts through the public routes: going live, ending, replay,
 * paged lists, topics, likes, scripted viewers and shared pages. Most tests sign in demo members,
 * create a post, keep its scid and ask other routes about it under different sessions, because
 * what a reply contains depends on who asks. Some reach past HTTP to the stream host, the room or
 * the account store, to cause events no route offers or to learn what no reply tells. One test
 * needs no server and opens an older database directly.
 */
#include "backend/api/Lives.h"
#include "backend/api/Demo.h"
#include "backend/api/tests/BackendTest.h"
#include "backend/store/Database.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>

#include <set>

using backend::Seal;

namespace {

class LivesTest : public BackendTest {
protected:
    // Fetches one post and fails the test unless the reply succeeds. Without a session it asks as
    // nobody, which changes what the reply holds.
    QJsonObject live(const QString& scid, const Session& session = {}) {
        return dataOf(client->post("/live/api/get_live_video", {{"scid", scid}}, Seal::None, session));
    }
};

TEST_F(LivesTest, AnAnchorGoesLiveAndEndsIt) {
    const Session anchor = signIn("13800000001");
    const Session viewer = signIn("13800000005");
    const QJsonObject created =
        dataOf(client->post("/live/api/create_live_video",
                            {{"title", "今晚看海"}, {"topic", "海边"}, {"address", "厦门"}}, Seal::None, anchor));
    const QString scid = created.value("scid").toString();
    EXPECT_EQ(created.value("status").toInt(), backend::Lives::Running);
    // The publish address ends in the scid, which ties the incoming stream to this live.
    EXPECT_TRUE(created.value("rtmpurl").toString().endsWith('/' + scid));
    EXPECT_EQ(created.value("topic"), "海边") << "the topic is read from the title";
    EXPECT_GT(created.value("videorate").toInt(), 0);

    const QJsonObject seen = live(scid, viewer);
    EXPECT_FALSE(seen.contains("rtmpurl")) << "only the anchor learns where to publish";
    EXPECT_EQ(seen.value("memberid").toString().toLongLong(), anchor.member);
    EXPECT_EQ(seen.value("isfocus").toInt(), 1) << "the demo viewer follows this anchor";

    const QJsonArray recommended =
        dataOf(client->post("/live/api_open/get_weibo_check_lives", {{"scid", scid}})).value("list").toArray();
    EXPECT_EQ(recommended.first()["scid"], scid) << "the newest live comes first";

    // Both refusals come before the anchor's own calls, so the viewer's attempt to finish is made
    // on a live that is still running.
    for (const char* path : {"/live/api/share_weibo_live_video", "/live/api/finish_live_video"})
        EXPECT_EQ(client->post(path, {{"scid", scid}}, Seal::None, viewer).value("result"), 4003) << path;
    EXPECT_EQ(
        client->post("/live/api/share_weibo_live_video", {{"scid", scid}, {"position_switch", "1"}}, Seal::None, anchor)
            .value("result"),
        1);
    const QJsonObject stats = dataOf(client->post("/live/api/finish_live_video", {{"scid", scid}}, Seal::None, anchor));
    // Only the presence of the keys is checked, as the figures depend on what the demo audience
    // did.
    for (const char* key : {"hits", "goldcoins", "incr_fans", "comments", "max_online"})
        EXPECT_TRUE(stats.contains(key)) << key;
    // Asked again after the end, and as nobody: a replay is open to people who are not signed in.
    EXPECT_EQ(live(scid).value("status").toInt(), backend::Lives::Replay);
    EXPECT_TRUE(live(scid).value("m3u8url").toString().endsWith(".m3u8"));
    EXPECT_EQ(live(scid).value("playurl"), live(scid).value("m3u8url")) << "an ended live plays as its replay";
}

// An ended live without a replay is not offered as one: not when its anchor never published, nor when its recording
// could not be made into one.
TEST_F(LivesTest, AnEndedLiveWithoutAReplayIsNotOffered) {
    // Two anchors are used because starting a new live ends the anchor's previous one; with a
    // single anchor the two cases would disturb each other.
    const Session anchor = signIn("13800000001");
    const Session other = signIn("13800000002");
    const auto goLive = [&](const Session& who) {
        return dataOf(client->post("/live/api/create_live_video", {{"title", "试试"}}, Seal::None, who))
            .value("scid")
            .toString();
    };
    // Posts without dataOf on purpose: an error reply has no list, which then reads as empty and
    // counts as not listed instead of failing the test.
    const auto listed = [&](const char* path, const QString& scid, const wire::Fields& fields = {}) {
        const QJsonArray rows = client->post(path, fields).value("data")["list"].toArray();
        return std::any_of(rows.begin(), rows.end(), [&](const QJsonValue& row) { return row["scid"] == scid; });
    };
    const QString silent = goLive(anchor);
    // Must be set while the live still runs, since the next goLive ends it and its outcome is
    // settled with that.
    streams->neverPublished(silent);
    goLive(anchor); // which ends the first
    const QString lost = goLive(other);
    dataOf(client->post("/live/api/finish_live_video", {{"scid", lost}}, Seal::None, other));
    // The ended live is offered as a replay at first. This makes sure that the failure below takes
    // something back, and that the later check doesn't pass because the live was never offered.
    ASSERT_EQ(live(lost).value("status").toInt(), backend::Lives::Replay);
    streams->failReplay(lost);

    for (const QString& scid : {silent, lost}) {
        const QJsonObject ended = live(scid);
        // Any status below Running will do, as long as no replay address comes with it. Replay
        // itself is ruled out by the list checks and the empty m3u8url.
        EXPECT_LT(ended.value("status").toInt(), backend::Lives::Running) << scid.toStdString();
        EXPECT_TRUE(ended.value("m3u8url").toString().isEmpty()) << scid.toStdString();
        // The limit of 100 keeps the post from being missed merely because it fell on a later
        // page.
        EXPECT_FALSE(listed("/live/api/get_new_live_videos", scid, {{"limit", "100"}})) << scid.toStdString();
    }
    EXPECT_FALSE(
        listed("/live/api/get_live_member_content_list", silent, {{"memberid", QString::number(anchor.member)}}));
}

// Covers two meanings of count: in the list of new lives it is the number of rows on the page, in
// the ranked feed the number of all rows.
TEST_F(LivesTest, PagedListsEchoThePageAndCountBoth) {
    const Session viewer = signIn("13800000005");
    const QJsonObject first = dataOf(client->post("/live/api/get_new_live_videos", {{"page", "1"}, {"limit", "4"}}));
    const qint64 total = first.value("total").toInteger();
    // With four rows or fewer there would be no second page to compare.
    EXPECT_GT(total, 4);
    EXPECT_EQ(first.value("page").toInt(), 1);
    EXPECT_EQ(first.value("count").toInt(), 4);
    EXPECT_EQ(first.value("list").toArray().size(), 4);
    EXPECT_EQ(first["list"][0]["status"].toInt(), backend::Lives::Running) << "running lives come first";

    const QJsonObject second = dataOf(client->post("/live/api/get_new_live_videos", {{"page", "2"}, {"limit", "4"}}));
    EXPECT_EQ(second.value("page").toInt(), 2);
    // Holds while the demo has 5 to 8 lives: with 7 in total the second page has 3. With 9 it
    // would be full at 4 while this expects 5, so more demo lives call for another limit here.
    EXPECT_EQ(second.value("count").toInt(), total - 4);
    // The same first row on both pages would mean that the page number is ignored.
    EXPECT_NE(second["list"][0]["scid"], first["list"][0]["scid"]);

    const QJsonObject hot = dataOf(client->post("/live/api/get_rank_live_videos", {{"page", "1"}, {"limit", "2"}}));
    EXPECT_EQ(hot.value("count"), hot.value("total")) << "the home feeds count all their rows";
    EXPECT_GT(hot.value("expire").toInt(), 0);
    // The limit still cuts the rows sent to 2, although count speaks of all of them.
    EXPECT_EQ(hot.value("list").toArray().size(), 2);
    EXPECT_EQ(hot.value("sliders").toArray().size(), 3);
    EXPECT_TRUE(hot["sliders"][0]["linkInfo"].toObject().contains("t"));
    EXPECT_GT(dataOf(client->post("/live/api/get_follow_member_lives", {}, Seal::None, viewer)).value("total").toInt(),
              0);
    // This member has to follow nobody before the empty lists can be tested. The anchors are
    // signed in only to learn their ids.
    const Session loner = signIn("13800000008");
    dataOf(client->post("/member/api/cancle_follow", {{"friendid", QString::number(signIn("13800000001").member)}},
                        Seal::None, loner));
    // These replies go unchecked, unlike the first one, so it doesn't matter whether the member
    // followed each of them.
    for (const char* anchor : {"13800000002", "13800000003", "13800000004"})
        client->post("/member/api/cancle_follow", {{"friendid", QString::number(signIn(anchor).member)}}, Seal::None,
                     loner);
    EXPECT_EQ(client->post("/live/api/get_follow_member_lives", {}, Seal::None, loner).value("result"), 4006)
        << "an empty list is 4006";
    const QJsonObject follows = client->post("/member/api/get_follows", {}, Seal::None, loner);
    EXPECT_EQ(follows.value("result"), 4006) << QJsonDocument(follows).toJson().toStdString();
}

// Events carry milliseconds since the start of the live. Asking with ts 0 must return those of the
// first five seconds, asking with ts 5000 those of the next.
TEST_F(LivesTest, ReplayEventsComeInFiveSecondWindows) {
    const Session anchor = signIn("13800000002");
    const Session viewer = signIn("13800000005");
    const QString scid = dataOf(client->post("/live/api/create_live_video", {{"title", "歌"}}, Seal::None, anchor))
                             .value("scid")
                             .toString();
    // Sends a gift whose message is kept as an event of the live. It is a payment, so it goes
    // signed and sealed, and dataOf stops a refused one from going unnoticed.
    const auto bullet = [&](const char* text) {
        dataOf(client->post("/gift/api/buy_gift",
                            {{"toid", QString::number(anchor.member)},
                             {"giftid", "9"},
                             {"fromid", QString::number(viewer.member)},
                             {"scid", scid},
                             {"message", text},
                             {"devicetype", "0"}},
                            Seal::Pay, viewer));
    };
    bullet("第一条");
    bullet("第二条");
    // What the room server hears is kept too.
    emit server->room().commented(scid, viewer.member, "房间里说的");
    // Seven seconds put the third message well inside the second window, away from the border at
    // 5000.
    advance(std::chrono::seconds(7));
    bullet("第三条");
    dataOf(client->post("/live/api/finish_live_video", {{"scid", scid}}, Seal::None, anchor));

    const QJsonArray first =
        dataOf(client->post("/live/api/get_playback_event", {{"scid", scid}, {"ts", "0"}})).value("list").toArray();
    // Two gift messages and one room comment; the third gift, at 7000, must be absent.
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first[0]["content"], "第一条");
    EXPECT_EQ(first[2]["content"], "房间里说的");
    EXPECT_EQ(first[2]["type"], 0);
    EXPECT_EQ(first[2]["nickname"], "橘子汽水");
    for (int i = 1; i < 3; ++i) {
        // Equal times are allowed, as all three were sent without moving the clock. The ids have
        // to differ, since the time alone can't tell the events apart.
        EXPECT_LE(first[i - 1]["ts"].toInteger(), first[i]["ts"].toInteger());
        EXPECT_NE(first[i - 1]["id"], first[i]["id"]);
    }
    EXPECT_GT(first[0]["id"].toInteger(), 0);
    const QJsonArray next =
        dataOf(client->post("/live/api/get_playback_event", {{"scid", scid}, {"ts", "5000"}})).value("list").toArray();
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next[0]["content"], "第三条");
    // Exactly 7000 shows that events are stamped by the test clock and that the real time the
    // requests took does not count.
    EXPECT_EQ(next[0]["ts"].toInteger(), 7000);
}

} // namespace

namespace {

// Walks from the topic ranking to a topic's details and on to its lives, checking that name and id
// agree at each step, then turns to pictures, reward pages and a topic left empty.
TEST_F(LivesTest, TopicsComeFromTitles) {
    const QJsonArray topics =
        dataOf(client->post("/topic/api/get_rank_topics", {{"page", "1"}, {"is_index", "0"}})).value("list").toArray();
    ASSERT_FALSE(topics.isEmpty());
    const QJsonObject top = topics.first().toObject();
    // live_total is sent as a string, so toInt on the JSON value itself would give 0.
    EXPECT_GE(top.value("live_total").toString().toInt(), 1);
    const QJsonObject info =
        dataOf(client->post("/topic/api/get_topic_info", {{"topic", top.value("topic").toString()}}))
            .value("topic_info")
            .toObject();
    EXPECT_EQ(info.value("topicid"), top.value("topicid"));
    const QJsonArray lives = dataOf(client->post("/topic/api/get_topic_new_lives",
                                                 {{"topicid", info.value("topicid").toString()}, {"page", "1"}}))
                                 .value("list")
                                 .toArray();
    ASSERT_FALSE(lives.isEmpty());
    EXPECT_EQ(lives.first()["topic"], top.value("topic"));

    // The demo's topics have pictures, and two have reward pages that a browser shows.
    const auto topicInfo = [&](const QString& topic) {
        return dataOf(client->post("/topic/api/get_topic_info", {{"topic", topic}})).value("topic_info").toObject();
    };
    // Takes a full address and keeps only its path, because get puts the server's base in front.
    // The content type goes to the caller's variable, so each fetch overwrites the one before.
    const auto fetch = [&](const QString& url, QString* type) {
        int status = 0;
        QByteArray body = client->get(QUrl(url).path(), &status, type);
        EXPECT_EQ(status, 200) << url.toStdString();
        return body;
    };
    QString type;
    const QJsonObject rewarded = topicInfo("海边日落");
    // Decoding the bytes proves that a real picture is served and not just some body with status
    // 200.
    EXPECT_FALSE(QImage::fromData(fetch(rewarded.value("bgm").toString(), &type)).isNull());
    EXPECT_TRUE(fetch(rewarded.value("share_link").toString(), &type).contains("#海边日落# 话题奖励"));
    // Belongs to the reward page, the last thing fetched.
    EXPECT_EQ(type, "text/html; charset=utf-8");
    // A topic without a reward page still has its picture, and its share_link is present but
    // empty.
    const QJsonObject plain = topicInfo("夜航");
    EXPECT_FALSE(plain.value("bgm").toString().isEmpty());
    EXPECT_EQ(plain.value("share_link"), "");

    // The post brings the topic into being through the #...# in its text; deleting it then leaves
    // a topic with nothing in it.
    const Session anchor = signIn("13800000003");
    const QString scid = dataOf(client->post("/live/api/create_picture",
                                             {{"desc", "#无人问津#"}, {"linkurl", "/files/a.png"}}, Seal::None, anchor))
                             .value("scid")
                             .toString();
    dataOf(client->post("/live/api/delete_picture", {{"scid", scid}}, Seal::None, anchor));
    EXPECT_EQ(client->post("/topic/api/get_topic_lives", {{"topic", "无人问津"}, {"page", "1"}}).value("result"), 501)
        << "a topic without lives";
    // The topic outlives its last post: search still suggests it, though its list of lives answers
    // 501.
    EXPECT_EQ(dataOf(client->post("/topic/so_api/search_topic_tip", {{"key", "无人"}})).value("count").toInt(), 1);
}

} // namespace

namespace {

// A like is the liker's own: his feeds show the post liked, nobody else's do, and the author hears who it was.
TEST_F(LivesTest, ALikeComesBackLikedToTheLikerOnlyAndReachesTheAuthor) {
    const Session author = signIn("13800000003");
    const Session liker = signIn("13800000005");
    const Session other = signIn("13800000002");
    const QString scid = dataOf(client->post("/live/api/create_picture",
                                             {{"desc", "晚霞"}, {"linkurl", "/files/a.png"}}, Seal::None, author))
                             .value("scid")
                             .toString();
    // Looks the post up in the picture feed as the given member sees it. -1 means the row lacks
    // has_praise and -2 that the post isn't in the feed, so neither can be mistaken for 0, not
    // liked.
    const auto likedBy = [&](const Session& who) {
        const QJsonArray rows =
            dataOf(client->post("/live/api/get_rank_pictures", {{"page", "1"}, {"limit", "100"}}, Seal::None, who))
                .value("list")
                .toArray();
        for (const QJsonValue row : rows)
            if (row["scid"] == scid)
                return row["has_praise"].toInt(-1);
        return -2;
    };
    // Taken before the like, so that the 1 below is known to come from it.
    EXPECT_EQ(likedBy(liker), 0);
    for (int i = 0; i < 2; ++i)
        dataOf(client->post("/praise/api/add_praise", {{"scid", scid}, {"type", "1"}, {"praises", "1"}}, Seal::None,
                            liker));
    EXPECT_EQ(likedBy(liker), 1);
    EXPECT_EQ(likedBy(other), 0);
    // Both taps count towards the total, while has_praise stays a plain 1.
    EXPECT_EQ(live(scid, liker).value("praise_count").toInt(), 2);
    EXPECT_FALSE(live(scid).contains("has_praise")) << "nobody signed in, nothing to say";

    const QJsonArray mine =
        dataOf(client->post("/live/api/get_member_praise_lives", {{"page", "1"}}, Seal::None, liker))
            .value("list")
            .toArray();
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine.first()["scid"], scid);
    const QJsonArray heard =
        dataOf(client->post("/message/api/get_member_praises", {{"page", "1"}}, Seal::None, author))
            .value("list")
            .toArray();
    ASSERT_EQ(heard.size(), 1) << "two taps of one liker are one row";
    // The author's row names the post that was liked, so he can tell which one it was.
    EXPECT_EQ(heard.first()["scid"], scid);
}

// The scripted viewers are demo accounts too: one that somebody signed in as is left to that person, and his coins
// stay his, while the others go on giving.
TEST_F(LivesTest, ScriptedViewersSendGiftsAsTheClockMoves) {
    // Adds up the coins of the lives currently listed; any gift from a scripted viewer raises the
    // sum.
    const auto income = [&] {
        qint64 sum = 0;
        for (const QJsonValue live :
             dataOf(client->post("/live/api_open/get_weibo_check_lives", {})).value("list").toArray())
            sum += live["goldcoins"].toInteger();
        return sum;
    };
    // The sign-in has to come before the clock moves, as it is what takes this account out of the
    // script. Both figures are read before that too, to have something to compare with.
    const Session person = signIn("13800000005");
    const qint64 coins = balance(person);
    const qint64 before = income();
    // Long enough for every scripted viewer to have had a turn, the first one twice.
    advance(std::chrono::seconds(110));
    EXPECT_GT(income(), before);
    EXPECT_EQ(balance(person), coins) << "the script spent the coins of someone signed in";

    // Whoever sits in a live by script is a scripted member of his own, never an account people are offered.
    std::set<qint64> scripted;
    // The demo table knows members by mobile number and the room by id, so each number is looked
    // up in the accounts. The lookup is dereferenced directly and relies on the demo accounts
    // having been created.
    for (const backend::DemoMember& member : backend::demoMembers())
        if (member.scripted)
            scripted.insert(*server->areas().accounts->memberByMobile(QString::fromLatin1(member.mobile)));
    // A set drops duplicates, so 4 also means that the scripted members are four different
    // accounts.
    ASSERT_EQ(scripted.size(), 4u);
    int seen = 0;
    for (const QString& scid : server->areas().lives->running())
        for (const qint64 member : server->room().membersIn(scid)) {
            EXPECT_TRUE(scripted.contains(member)) << member << " in " << scid.toStdString();
            ++seen;
        }
    // Without this the test would pass with empty rooms, as the check inside the loop would not
    // have run.
    EXPECT_GT(seen, 0);
}

} // namespace

namespace {

// A store from before topics had pictures keeps its topics and takes a picture and a reward page for them.
TEST(Lives, olderTopicStoresGainPictures) {
    // A plain TEST without the fixture: it needs a folder and a database file, but no running
    // server.
    const QTemporaryDir data;
    const QString folder = data.path();
    {
        // The inner block closes this connection before Lives opens the same file and brings the
        // table up to date.
        backend::Database old(folder + "/lives.sqlite");
        old.exec("CREATE TABLE topics (id INTEGER PRIMARY KEY AUTOINCREMENT, topic TEXT NOT NULL UNIQUE, "
                 "about TEXT NOT NULL DEFAULT ''); INSERT INTO topics (topic) VALUES ('老话题')");
    }
    // The base equals the start of the link given below, which lets the link be recognised as the
    // server's own and cut down to its path.
    backend::Areas areas{.apiBase = "http://127.0.0.1:9"};
    backend::Lives lives(folder, areas);
    lives.describeTopic("老话题", "/files/a.jpg", "http://127.0.0.1:9/files/b.html");
    // Reads through a second connection, so the values must have reached the file and not just the
    // memory of lives.
    backend::Database store(folder + "/lives.sqlite");
    backend::Statement row = store.prepare("SELECT id, picture, link FROM topics WHERE topic = '老话题'");
    ASSERT_TRUE(row.next());
    // The row was updated in place: a new id would cut the topic off from whatever refers to it.
    EXPECT_EQ(row.integer(0), 1);
    EXPECT_EQ(row.text(1), "/files/a.jpg");
    EXPECT_EQ(row.text(2), "/files/b.html") << "kept without the port, which changes from run to run";
}

} // namespace

namespace {

// A shared link opens a page of the post, and the share's text names where the application comes from.
TEST_F(LivesTest, ASharedLinkOpensThePostAndTheDownloadAddressIsAPage) {
    // The title holds markup on purpose, to see what the page makes of it.
    const Session anchor = signIn("13800000001");
    const QJsonObject created =
        dataOf(client->post("/live/api/create_live_video", {{"title", "看<b>日落</b>"}}, Seal::None, anchor));
    const QString scid = created.value("scid").toString();
    const QJsonObject config = dataOf(client->post("/common/api/config", {}));
    const QString base = config.value("live_play_url").toString();
    // The configured address is a template; without the placeholder the replacements below would
    // do nothing and both requests would open the same page.
    ASSERT_TRUE(base.contains("{scid}"));
    const auto path = [](const QString& address) {
        const QUrl url(address);
        return url.path() + (url.hasQuery() ? "?" + url.query(QUrl::FullyEncoded) : QString());
    };
    int status = 0;
    // replace changes the string it is called on, so a copy is filled in and the template stays
    // usable for the next request.
    const QString page = QString::fromUtf8(client->get(path(QString(base).replace("{scid}", scid)), &status));
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(page.contains("澄屿小鹿")) << page.toStdString();
    EXPECT_TRUE(page.contains("看&lt;b&gt;日落&lt;/b&gt;")) << "the title comes escaped";
    // An unknown scid has to answer 404, not an empty page with status 200.
    client->get(path(QString(base).replace("{scid}", "gone")), &status);
    EXPECT_EQ(status, 404);

    const QString download = config.value("download_url").toString();
    ASSERT_FALSE(download.isEmpty());
    // Only the status matters here: the address given out in the configuration must lead somewhere
    // on this server.
    client->get(path(download), &status);
    EXPECT_EQ(status, 200);
}

} // namespace
