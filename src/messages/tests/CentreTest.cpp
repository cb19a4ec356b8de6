/*
 * Checks the message centre's lists, counters, badges, tabs and navigation against a small server
 * whose replies each test writes. The fixture's handler passes a request's path and page number to
 * `answer`; the reply goes through the client into a list's pages and from there to the unread
 * counters, while opened rows end as routes in a recording navigation. Tests that load set
 * `answer` before they build a list or page, since the detail pages start loading when
 * constructed. The counters live in the environment and are shared by the objects of a test, so
 * they are set anew before a check.
 */
#include "messages/centre/MessageList.h"
#include "messages/centre/MessageRows.h"
#include "messages/centre/UnreadCounters.h"
#include "messages/centre/ZRLiveAllCommentViewController.h"
#include "messages/centre/ZRMessageDetailViewController.h"
#include "messages/centre/ZRMessageViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/JumpRouter.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/RecordingNavigation.h"
#include "tests/support/ScriptedSettings.h"
#include "tests/support/TinyServer.h"
#include "tests/support/Waiting.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

/// A record of a praise or comment list, by number.
QJsonObject action(int n, const QString& actor = "2002") {
    // The number runs through the fields: action(3) has id "3", scid "post3" and nickname "会员3".
    // The default actor differs from the fixture's signed-in member 1001, so the row is somebody
    // else's unless a test passes that id.
    return {{"id", QString::number(n)},
            {"scid", QString("post%1").arg(n)},
            {"type", 1},
            {"memberid", "1001"},
            {"createtime", 1700000000 + n},
            {"comment_memberid", actor},
            {"action_nickname", QString("会员%1").arg(n)},
            {"action_avatar", "http://h/a.png"},
            {"comment_content", QString("评论%1").arg(n)},
            {"covers", QJsonObject{{"s", "http://h/s.jpg"}, {"b", "http://h/b.jpg"}}}};
}

// fan(2) is member "3002". The friend fields hold a different person, so a row that opened "9"
// would have read the wrong pair.
QJsonObject fan(int n) {
    // Older servers name the fan twice; the row must open the one it shows.
    return {{"memberid", QString::number(3000 + n)},
            {"nickname", QString("粉丝%1").arg(n)},
            {"friendid", "9"},
            {"friendnick", "别人"},
            {"action_time", 1700000000 + n}};
}

// `from` is the first number, not an offset: range(200, 20, fan) makes fans 200 to 219, members
// 3200 to 3219.
QJsonArray range(int from, int count, const std::function<QJsonObject(int)>& make) {
    QJsonArray rows;
    for (int n = from; n < from + count; ++n)
        rows.append(make(n));
    return rows;
}

// Wraps a page in the success envelope, result 1 with its data. `more` is taken by value and
// filled here, so a page, total or list passed in it is overwritten.
TinyServer::Answer page(int number, int total, const QJsonArray& list, QJsonObject more = {}) {
    more.insert("page", number);
    more.insert("total", total);
    more.insert("list", list);
    return TinyServer::deflated(QJsonDocument(QJsonObject{{"result", 1}, {"data", more}}).toJson());
}

// Any result code with its message and no data at all, unlike an empty page, which is a success
// with an empty list.
TinyServer::Answer refusal(int code, const QString& msg = {}) {
    return TinyServer::deflated(QJsonDocument(QJsonObject{{"result", code}, {"msg", msg}}).toJson());
}

/// The message centre against a server whose answers each test writes, a page number at a time.
class Centre : public PlatformTest {
protected:
    // The environment comes first because the client and counters are built on it. The handler
    // captures the fixture and reads `answer` at each request, so a test can replace the answers
    // at any time.
    Centre() {
        environment.emplace(scriptedSettings(server), "1.0.0");
        environment->setNavigation(&navigation);
        client.emplace(*environment, platform.paths.cachesPath() + "/api");
        counters.emplace(*client, *environment);
        router.emplace(QStringList{});
        router->setNavigation(&navigation);
        server.setHandler([this](const TinyServer::Request& request) -> std::optional<TinyServer::Answer> {
            // Requests without a page field are passed on as page 0. The key is looked for first,
            // since at() throws on a missing one.
            const int number = request.fields.count("page") ? request.fields.at("page").toInt() : 0;
            // Calling an empty std::function would throw; until a test sets one, requests get
            // nullopt.
            return answer ? answer(request.path, number) : std::nullopt;
        });
        // Id 1001 is what makes a comment count as one's own further down.
        ZRLiveLoginUser own;
        own.memberid = "1001";
        own.nickname = "我";
        EXPECT_TRUE(ZRLiveLoginUser::signIn(own));
    }

    // Counts requests for one page of one path, which shows whether a second load was really sent
    // or held back.
    int requestsFor(const QByteArray& path, int number) const {
        return static_cast<int>(std::count_if(server.requests.begin(), server.requests.end(), [&](const auto& r) {
            return r.path == path && r.fields.count("page") && r.fields.at("page").toInt() == number;
        }));
    }

    // Also true before any load has begun, so waits usually pair it with a row count, a request
    // count or a signal.
    static bool settled(PagedListModel* pages) { return !pages->isRefreshing() && !pages->isLoadingMore(); }

    // Declared before the server, so it is destroyed after it. The tests' lambdas capture their
    // locals by reference and are meant to be called while the test body runs.
    std::function<std::optional<TinyServer::Answer>(const QByteArray& path, int page)> answer;
    TinyServer server;
    ZRLiveNotificationCenter centre;
    RecordingNavigation navigation;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> client;
    std::optional<UnreadCounters> counters;
    std::optional<JumpRouter> router;
};

// Walks one list through four kinds of answer in turn. Rows, empty state and tip are separate
// results: a failure gives a tip and keeps the rows, an empty success removes the rows, and code
// 4006 alone raises the empty state.
TEST_F(Centre, AFailureKeepsTheRowsAndSaysWhyAndOnlyTheServersEmptyShowsTheEmptyState) {
    // Captured by reference, so changing it switches the next reply without a new handler.
    int next = 0; // 0 a page of rows, 1 no answer at all, 2 an empty page, 3 the server's "empty"
    answer = [&](const QByteArray&, int number) -> std::optional<TinyServer::Answer> {
        switch (next) {
        case 0:
            return page(number, 25, range(1, 20, [](int n) { return action(n); }));
        case 1: {
            // The body is not the deflated JSON envelope either, so neither status nor content can
            // pass for a page.
            TinyServer::Answer broken{.body = "gone", .status = 502};
            return broken;
        }
        case 2:
            return page(number, 0, {});
        default:
            return refusal(4006, "暂无消息");
        }
    };
    QSignalSpy tips(&centre, &ZRLiveNotificationCenter::tipRequested);
    MessageList list(*client, &*counters, MessageListPolicy::detail(MessageKind::Comments));
    PagedListModel* pages = list.pages();
    pages->loadInitialData();
    ASSERT_TRUE(waitUntil([&] { return pages->rowCount() == 20 && settled(pages); }));
    EXPECT_TRUE(pages->canLoadMore()) << "25 on the server, 20 shown";

    next = 1;
    pages->refresh();
    // The row count stays at 20, so the end of the load is all there is to wait for.
    ASSERT_TRUE(waitUntil([&] { return settled(pages); }));
    EXPECT_EQ(pages->rowCount(), 20) << "a failed first page keeps what was shown";
    EXPECT_FALSE(pages->isEmpty());
    ASSERT_EQ(tips.count(), 1);
    EXPECT_FALSE(tips.at(0).first().toString().isEmpty());

    next = 2;
    pages->refresh();
    // Here the row count does change, which tells this answer from the failure before it.
    ASSERT_TRUE(waitUntil([&] { return settled(pages) && pages->rowCount() == 0; }));
    EXPECT_FALSE(pages->isEmpty()) << "an empty success is not the server's empty";

    next = 3;
    pages->refresh();
    ASSERT_TRUE(waitUntil([&] { return settled(pages) && pages->isEmpty(); }));
    EXPECT_EQ(pages->emptyText(), "还没有评论哦！快去找到更多的小伙伴一起玩耍吧！");
    // Still the one tip of the failed refresh: neither an empty page nor code 4006 is reported as
    // an error.
    EXPECT_EQ(tips.count(), 1) << "the empty state says it all";
}

// Two first-page requests overlap, then two calls for more. The newer first page has to win
// whatever order the replies come in, and the second loadMore() must do nothing while the first
// runs.
TEST_F(Centre, OnlyTheLatestAnswerCountsAndOneLoadMoreRunsAtATime) {
    int served = 0;
    answer = [&](const QByteArray&, int number) -> std::optional<TinyServer::Answer> {
        // Counts requests so that each reply can be told apart. The first names fans from 100 with
        // new fan 101; the second names fans from 200 with new fan 102, which are members 3200 and
        // 3102 in the checks.
        ++served;
        // Each answer to page 1 names other new fans, so a late one would show.
        const QJsonArray fresh{fan(100 + served)};
        if (number == 1)
            return page(1, 60, range(served * 100, 20, fan), {{"new_list", fresh}});
        // Nineteen rows on page 2 bring the list from 20 to 39. The empty new_list tests that a
        // later page does not wipe the new fans of the first.
        return page(number, 60, range(number * 1000, 19, fan), {{"new_list", QJsonArray{}}});
    };
    MessageList list(*client, &*counters, MessageListPolicy::detail(MessageKind::NewFans));
    PagedListModel* pages = list.pages();
    pages->loadInitialData();
    // No wait before this, so the first request is still out when the second starts.
    pages->refresh();
    // Waiting for both requests to be served, then draining events, gives a late first reply its
    // chance to do damage before the rows are checked.
    ASSERT_TRUE(waitUntil([&] { return served == 2 && settled(pages); }));
    drainEvents();
    ASSERT_EQ(pages->rowCount(), 20);
    EXPECT_EQ(pages->getDataAt(0).toMap().value("memberid"), "3200") << "the first answer came late and was dropped";
    ASSERT_EQ(list.newFans().size(), 1);
    EXPECT_EQ(list.newFans().at(0).toMap().value("memberid"), "3102");

    pages->loadMore();
    pages->loadMore();
    ASSERT_TRUE(waitUntil([&] { return settled(pages) && pages->rowCount() == 39; }));
    // 39 rows alone would not prove that one request was sent, so the server's record is counted
    // too.
    EXPECT_EQ(requestsFor("/message/api/get_member_new_fans", 2), 1);
    EXPECT_EQ(list.newFans().size(), 1) << "a later page without new fans keeps those shown";

    // A list that went while its page was out clears nothing.
    MessageCounters unread{.total = 4, .fans = 4};
    environment->setReadMessageInfo(unread);
    auto gone = std::make_unique<MessageList>(*client, &*counters, MessageListPolicy::detail(MessageKind::NewFans));
    gone->pages()->loadInitialData();
    // Destroyed while its request is out. Had the reply still been handled, it would have cleared
    // the four unread fans.
    gone.reset();
    drainEvents();
    EXPECT_EQ(counters->fans(), 4);
}

// A list clears its own counter and takes that number off the total: 9 in total with 7 comments
// leaves 2. The other kinds keep their numbers.
TEST_F(Centre, TheFirstPageOrTheServersEmptyClearsTheListsCounterAndTheTotalFollows) {
    struct Case {
        MessageKind kind;
        bool empty;
        MessageCounters before;
        MessageCounters after;
    };
    // In the first case the counter is larger than the total, 5 against 3. The total is expected
    // to stay at 3, not to fall to -2.
    const Case cases[] = {
        {MessageKind::Praises, false, {.total = 3, .praises = 5}, {.total = 3}},
        {MessageKind::System, false, {.total = 3, .system = 2}, {.total = 1}},
        {MessageKind::Comments, true, {.total = 9, .fans = 2, .comments = 7}, {.total = 2, .fans = 2}},
        {MessageKind::NewFans, false, {.total = 4, .fans = 1, .praises = 3}, {.total = 3, .praises = 3}},
    };
    for (const Case& test : cases) {
        answer = [&](const QByteArray&, int number) -> std::optional<TinyServer::Answer> {
            return test.empty ? refusal(4006) : page(number, 1, QJsonArray{action(1)});
        };
        // Set before the spy is attached, so the change it waits for is the one made by the list.
        environment->setReadMessageInfo(test.before);
        QSignalSpy changed(&*counters, &UnreadCounters::changed);
        // The page loads by itself on construction; no loadInitialData() is needed.
        ZRMessageDetailViewController detail(*client, &*counters, test.kind);
        ASSERT_TRUE(waitUntil([&] { return settled(detail.list()->pages()) && changed.count() > 0; }));
        EXPECT_EQ(environment->readMessageInfo(), test.after) << static_cast<int>(test.kind);
    }

    // The comment pages clear comments each time they come on screen, whatever their list answered.
    answer = [&](const QByteArray&, int) -> std::optional<TinyServer::Answer> { return std::nullopt; };
    environment->setReadMessageInfo({.total = 5, .comments = 3});
    auto* comments = new ZRLiveAllCommentViewController(*client, &*counters, {});
    NavigationStack stack(comments);
    // No wait follows: the clearing comes from the page being shown, not from a reply. Three
    // comments off a total of 5 leave 2.
    stack.setShown(true);
    EXPECT_EQ(environment->readMessageInfo(), (MessageCounters{.total = 2}));
}

// Two rules decide whether more can be loaded. The detail lists go by the server's total, the
// received comments by how full the page was.
TEST_F(Centre, MorePagesAreOfferedByTheTotalAndTheReceivedCommentsEndOnAShortPage) {
    struct Case {
        MessageListPolicy policy;
        int total;
        int rows;
        int limit;
        int count;
        bool more;
    };
    // With totals of 15 and 19 nothing more is offered, though fewer rows than that are shown,
    // while 25 offers more: the rows on screen are not what is compared. For received comments the
    // total is 40 both times, and the step lies between 17 and 16 rows out of a limit of 20, so a
    // page slightly short of full still counts as full.
    const Case cases[] = {
        {MessageListPolicy::detail(MessageKind::Praises), 25, 20, 0, 0, true},
        {MessageListPolicy::detail(MessageKind::Praises), 15, 10, 0, 0, false},
        {MessageListPolicy::detail(MessageKind::System), 19, 18, 0, 0, false},
        {MessageListPolicy::receivedComments(), 40, 17, 20, 17, true},
        {MessageListPolicy::receivedComments(), 40, 16, 20, 16, false},
    };
    for (const Case& test : cases) {
        answer = [&](const QByteArray&, int number) -> std::optional<TinyServer::Answer> {
            return page(number, test.total, range(1, test.rows, [](int n) { return action(n); }),
                        {{"limit", test.limit}, {"count", test.count}});
        };
        MessageList list(*client, &*counters, test.policy);
        list.pages()->loadInitialData();
        ASSERT_TRUE(waitUntil([&] { return settled(list.pages()) && list.pages()->rowCount() == test.rows; }));
        EXPECT_EQ(list.pages()->canLoadMore(), test.more) << test.total << " " << test.rows;
    }
}

TEST_F(Centre, RowsHoldEveryFieldSoThatAReusedCellShowsNothingOfTheRowBefore) {
    // QVariantMap returns its keys sorted, so two rows compare equal whatever order their fields
    // were set in.
    const auto keysOf = [](const QVariantMap& row) { return row.keys(); };
    const QVariantMap full =
        message_rows::action(MessageKind::Comments, ZRMessageCommentModel::fromJson(JsonView(QJsonValue(action(1)))));
    // A record with nothing in it still has to give the full set of keys; a missing key would
    // leave the previous row's value in a reused cell.
    const QVariantMap bare = message_rows::action(MessageKind::Comments, ZRMessageCommentModel{});
    EXPECT_EQ(keysOf(full), keysOf(bare));
    EXPECT_EQ(bare.value("thumbnail").toString(), "");
    EXPECT_EQ(bare.value("time").toString(), "");
    EXPECT_EQ(bare.value("text").toString(), "") << "a comment without its content shows no text";
    EXPECT_EQ(full.value("height").toDouble(), full.value("textHeight").toDouble() + 50);
    EXPECT_GT(full.value("textHeight").toDouble(), 0);
    EXPECT_EQ(message_rows::action(MessageKind::Praises, {}).value("height").toInt(), message_rows::kDefaultHeight);

    struct System {
        QString cover;
        QString linkurl;
        bool picture;
        bool link;
    };
    // An address with a picture comes first, then three covers that must count as none. The links
    // that fail are text that is not JSON, an empty string, and "[1,2]", which is valid JSON but
    // not an object.
    const System systems[] = {
        {"http://h/ad.jpg", R"({"t":3,"d":"1001"})", true, true},
        {"0", "abc", false, false},
        {"", "", false, false},
        {"not an address", "[1,2]", false, false},
    };
    // Taken from the first row, the one with a picture; the others must match it.
    QStringList keys;
    for (const System& test : systems) {
        ZRMessageSystemModel record{.title = "欢迎", .cover = test.cover, .linkurl = test.linkurl};
        const QVariantMap row = message_rows::system(record);
        if (keys.isEmpty())
            keys = keysOf(row);
        EXPECT_EQ(keysOf(row), keys);
        EXPECT_EQ(row.value("cover").toString().isEmpty(), !test.picture) << test.cover.toStdString();
        const double text = row.value("textHeight").toDouble();
        const double width = row.value("textWidth").toDouble();
        // The picture keeps a 107 to 279 shape. At a width of 279 and a text height of 20 the row
        // is 107 + 20 + 63 = 190 high, and without a picture 20 + 60 = 80. The width is a double,
        // so the division loses no fraction.
        EXPECT_DOUBLE_EQ(row.value("height").toDouble(), test.picture ? width * 107 / 279 + text + 63 : text + 60);
        EXPECT_EQ(row.value("coverHeight").toDouble() > 0, test.picture);
        EXPECT_EQ(record.linkInfo().has_value(), test.link) << test.linkurl.toStdString();
    }
    const auto link = ZRMessageSystemModel{.linkurl = R"({"t":3,"d":"1001"})"}.linkInfo();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->value("t").toInt(), 3);
    EXPECT_EQ(link->value("d").toString(), "1001");
}

TEST_F(Centre, BadgesHideAtZeroAndShow99PlusFrom100) {
    // The width follows the text's length: 18 for one digit or none, 28 for two, 32 for "99+".
    // Negative counts are treated as zero. 99 and 100 stand on either side of the cap.
    const std::tuple<int, QString, int> cases[] = {{-1, "", 18},   {0, "", 18},      {5, "5", 18},    {42, "42", 28},
                                                   {99, "99", 28}, {100, "99+", 32}, {250, "99+", 32}};
    for (const auto& [count, text, width] : cases) {
        EXPECT_EQ(UnreadCounters::badgeText(count), text) << count;
        EXPECT_EQ(UnreadCounters::badgeWidth(count), width) << count;
    }

    // No reply brings counters, so the badges change only when the test sets them or signs out.
    answer = [](const QByteArray&, int) -> std::optional<TinyServer::Answer> { return std::nullopt; };
    ZRMessageViewController home(*client, &*counters, {});
    ZRMessageEntries& entries = *home.entries();
    // Watches the model's signals and indexes from here to the end of the test and aborts on a
    // breach of the model contract, so the counter updates below are checked for that too.
    QAbstractItemModelTester tester(&entries, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto badge = [&](int row) { return entries.data(entries.index(row), ZRMessageEntries::BadgeTextRole); };
    EXPECT_EQ(badge(0).toString(), "") << "nothing before any reply carried counters";
    // Rows 0 to 3 take system, fans, comments and praises, which gives "1", "5", "42" and, for
    // 100, "99+".
    environment->setReadMessageInfo(
        {.total = 160, .system = 1, .fans = 5, .comments = 42, .praises = 100, .treatises = 12});
    EXPECT_EQ(badge(0).toString(), "1") << "the entries follow the counters as they come";
    EXPECT_EQ(badge(1).toString(), "5");
    EXPECT_EQ(badge(2).toString(), "42");
    EXPECT_EQ(badge(3).toString(), "99+");
    EXPECT_EQ(badge(4).toString(), "") << "the blacklist never has one";
    EXPECT_TRUE(home.messageDot());
    emit centre.signedOut();
    EXPECT_EQ(badge(3).toString(), "") << "the next member starts from nothing";
    EXPECT_FALSE(home.messageDot());
    environment->setReadMessageInfo({.total = 160, .system = 1, .fans = 5, .comments = 42, .praises = 100});
    // Rows 0 and 3 both have a row after them and still report last, so this role does not mean
    // the end of the whole model.
    EXPECT_TRUE(entries.data(entries.index(0), ZRMessageEntries::LastRole).toBool());
    EXPECT_FALSE(entries.data(entries.index(1), ZRMessageEntries::LastRole).toBool());
    EXPECT_TRUE(entries.data(entries.index(3), ZRMessageEntries::LastRole).toBool());

    // The icon's number, which a push left, goes each time the centre comes on screen, and only then.
    auto* shown = new ZRMessageViewController(*client, &*counters, {});
    // Building the page and its stack must not touch the icon's number, so 7 is read back before
    // the page is shown.
    NavigationStack stack(shown);
    platform.events.setIconBadgeNumber(7);
    EXPECT_EQ(platform.events.iconBadgeNumber(), 7);
    stack.setShown(true);
    EXPECT_EQ(platform.events.iconBadgeNumber(), 0);
    stack.setShown(false);
    // Set while the page is off screen, to show that the clearing happens at each showing and not
    // just at the first.
    platform.events.setIconBadgeNumber(2);
    stack.setShown(true);
    EXPECT_EQ(platform.events.iconBadgeNumber(), 0);
}

// Three detail pages load together and are told apart by request path. Each row leads to one kind
// of route, and the navigation records it instead of opening a page.
TEST_F(Centre, RowsOpenTheirMemberTheirPostWithAnAnswerToOthersOrTheirLink) {
    answer = [](const QByteArray& path, int number) -> std::optional<TinyServer::Answer> {
        if (path.endsWith("comments")) {
            // Type 0 makes this record a live or replay, where action() otherwise gives a post.
            QJsonObject video = action(3, "2003");
            video["type"] = 0;
            return page(number, 3, QJsonArray{action(1, "2001"), action(2, "1001"), video});
        }
        if (path.endsWith("new_fans"))
            return page(number, 2, QJsonArray{fan(1)}, {{"new_list", QJsonArray{fan(2)}}});
        // Serves the system list: one link that reads as an object and one cut off after its
        // opening brace.
        return page(number, 1,
                    QJsonArray{QJsonObject{{"title", "你的直播已结束"}, {"linkurl", R"({"t":5,"d":"live9"})"}},
                               QJsonObject{{"title", "坏链接"}, {"linkurl", "{"}}});
    };
    ZRMessageDetailViewController comments(*client, &*counters, MessageKind::Comments);
    ZRMessageDetailViewController fans(*client, &*counters, MessageKind::NewFans);
    ZRMessageDetailViewController system(*client, &*counters, MessageKind::System);
    ASSERT_TRUE(waitUntil([&] {
        return comments.list()->pages()->rowCount() == 3 && fans.list()->pages()->rowCount() == 1 &&
               system.list()->pages()->rowCount() == 2;
    }));

    comments.openRow(0);
    ASSERT_EQ(navigation.routes.size(), 1u);
    // Points into the recorded route, so it is read before the next opening adds another.
    const auto* answered = std::get_if<route::PhotoDetail>(&navigation.routes.back());
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->scid, "post1");
    EXPECT_EQ(answered->replyCommentId, "1");
    EXPECT_EQ(answered->replyNickname, "会员1");
    // This comment's author is 1001, the signed-in member, so the post opens without anyone to
    // reply to.
    comments.openRow(1);
    const auto* own = std::get_if<route::PhotoDetail>(&navigation.routes.back());
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->replyNickname.isEmpty()) << "one's own comment is not answered";
    comments.pushDetailWithLive(0);
    EXPECT_TRUE(std::get<route::PhotoDetail>(navigation.routes.back()).replyNickname.isEmpty())
        << "the picture opens the post alone";
    comments.openRow(2);
    EXPECT_EQ(navigation.names.last(), "live post3") << "a live or replay opens in its room";
    comments.clickUserIcon(0);
    EXPECT_EQ(navigation.names.last(), "user 2001");

    fans.openRow(0);
    EXPECT_EQ(navigation.names.last(), "user 3001") << "the fan the row shows";
    // Indexes the new fans, not the rows: position 0 is fan(1) in one and fan(2) in the other.
    fans.openNewFan(0);
    EXPECT_EQ(navigation.names.last(), "user 3002");

    system.openRow(0);
    EXPECT_EQ(navigation.names.last(), "replay live9");
    // The number of routes is compared because the last name would still read "replay live9" if
    // nothing were opened.
    const auto opened = navigation.routes.size();
    system.openRow(1);
    EXPECT_EQ(navigation.routes.size(), opened) << "a link that does not read opens nothing";
}

// Taps go through selectIndex(), swipes through the offset at which scrolling came to rest,
// measured against the page width.
TEST_F(Centre, TheTitleTabsFollowTapsAndSwipesThatRestOnAPage) {
    answer = [](const QByteArray&, int) -> std::optional<TinyServer::Answer> { return std::nullopt; };
    ZRLiveAllCommentViewController comments(*client, &*counters, {});
    comments.selectIndex(ZRLiveAllCommentViewController::SendButton);
    EXPECT_EQ(comments.index(), 1);
    // An offset of 200 on pages 375 wide is no whole page, so the tab stays. Offsets of 0 and 375
    // are whole pages and give tabs 0 and 1.
    comments.scrollViewDidEndDecelerating(200, 375);
    EXPECT_EQ(comments.index(), 1) << "between the pages nothing changes";
    comments.scrollViewDidEndDecelerating(0, 375);
    EXPECT_EQ(comments.index(), 0);
    comments.scrollViewDidEndDecelerating(375, 375);
    EXPECT_EQ(comments.index(), 1);

    ZRMessageViewController home(*client, &*counters, {});
    home.selectIndex(ZRMessageViewController::ChatButton);
    EXPECT_EQ(home.index(), 1);
    home.selectIndex(ZRMessageViewController::MessageButton);
    EXPECT_EQ(home.index(), 0);
}

} // namespace
