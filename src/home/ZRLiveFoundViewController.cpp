/*
 * Feeds a paged grid of lives and a header of topics and ranked members, and turns taps into
 * routes or pushed screens. Grid requests start in lives_ and go out through getLivePage; stored
 * and fresh replies both pass through take, which drops repeats and remembers the ids for the next
 * page. The header comes from two independent requests whose replies are kept in topics_, ranked_
 * and people_ and announced by signals. Taps on header cells arrive as indexes into those same
 * lists, so what is shown and what is opened must keep one order.
 */
#include "home/ZRLiveFoundViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "home/ZRLiveMoreTopicViewController.h"
#include "home/ZRPeopleRankViewController.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveTool.h"
#include "social/FeedCard.h"
#include "ui_kit/navigation/NavigationStack.h"

namespace {

PagedListModel::Policy foundPolicy() {
    return {.emptyText = QStringLiteral("暂无直播")};
}

ZRBaseSearchView::Settings searchSettings() {
    return {.placeholder = QStringLiteral("搜索"),
            .cancelText = QStringLiteral("取消"),
            .searchingText = QStringLiteral("搜索中..."),
            .hintRowHeight = 55};
}

} // namespace

// The gate's callback reloads the grid alone. The header is asked for here and in refresh(), so
// coming back to the tab does not renew it.
ZRLiveFoundViewController::ZRLiveFoundViewController(ZRLiveHttpClient& api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Home", "FoundView.qml"), parent), api_(api),
      lives_(foundPolicy(), [this](const PageRequest& request) { getLivePage(request); }),
      gate_(
          kNextRefreshKey, [this](bool) { lives_.refresh(); }, RefreshGate::Timer::None),
      search_(api, searchSettings(), this) {
    setTitle(QStringLiteral("发现"));
    setNavigationBarHidden(true);
    lives_.loadInitialData();
    updateHeader();
    // The tab bar goes while the member search is edited, and comes back only with its cancel.
    connect(search_.searchView(), &ZRBaseSearchView::editBegan, this, [this] { setTabBarHidden(true); });
    connect(search_.searchView(), &ZRBaseSearchView::editEnded, this, [this] { setTabBarHidden(false); });
    // The appearance that follows the set-up does not reload.
    gate_.markReloaded();
}

ZRLiveFoundViewController::~ZRLiveFoundViewController() = default;

void ZRLiveFoundViewController::getLivePage(const PageRequest& request) {
    const bool first = request.page() == lives_.policy().basePageIndex;
    api_.getHotLiveList(request.page(),
                        {.context = this,
                         .success =
                             [this, request, first](const ZRLivePage& reply) {
                                 // An overtaken reply must be dropped before take(), which
                                 // overwrites lastLiveIds_; otherwise the next page would be
                                 // compared with ids that are not in the grid.
                                 if (!request.isCurrent())
                                     return;
                                 // The rows are judged after the repeats are gone, so a later page
                                 // made up wholly of repeats counts as empty too. With 40 rows
                                 // held and a server count of 95, such a page reports 40, which
                                 // matches what the grid already has.
                                 const QVariantList rows = take(reply, first);
                                 // An empty later page ends the list, whatever total the server names.
                                 request.deliver(rows, rows.isEmpty() && !first ? lives_.rowCount() : reply.count);
                             },
                         .failure = [request](const ApiError&) { request.fail({}); },
                         .cached =
                             [this, request](const ZRLivePage& reply) {
                                 // The stored copy is taken as a first page, so nothing is
                                 // filtered from it. The fresh page 1 is not filtered either; if
                                 // it were, it would lose every live that the stored copy had just
                                 // recorded.
                                 if (request.isCurrent())
                                     lives_.reloadData(take(reply, true), 1, reply.count);
                             }});
}

// Turns a reply into grid rows and records the ids it kept. If page 1 brought A, B and C and page
// 2 brings C and D, page 2 yields only D, and lastLiveIds_ then holds D alone. Repeats within a
// single reply are not looked for.
QVariantList ZRLiveFoundViewController::take(const ZRLivePage& reply, bool firstPage) {
    QVariantList rows;
    QStringList taken;
    for (const ZRLiveModel& live : reply.list) {
        // Only the page before is compared, as the server's pages shift while lives start.
        if (!firstPage && lastLiveIds_.contains(live.scid))
            continue;
        taken << live.scid;
        rows << QVariantMap{{"scid", live.scid},
                            {"name", live.nickname},
                            {"cover", live.covers.s.isEmpty() ? live.covers.b : live.covers.s},
                            {"live", live.status == 10},
                            {"post", feed_card::keepPost(live)}};
    }
    // Replaced only after the loop, because the loop still compares against the ids of the page
    // before.
    lastLiveIds_ = taken;
    return rows;
}

void ZRLiveFoundViewController::refreshDataFoundView() {
    gate_.comeIntoView();
}

// Goes to the list without asking the gate, so a pull reloads however recently the grid did.
void ZRLiveFoundViewController::refresh() {
    lives_.refresh();
    updateHeader();
}

// The two requests do not wait for each other, and either part of the header may arrive first.
// Neither has a failure handler here, so an error leaves the members and topics already held as
// they were.
void ZRLiveFoundViewController::updateHeader() {
    api_.getUserRank(1, QStringLiteral("1"), {.context = this, .success = [this](const ZRUserPage& reply) {
                                                  // ranked_ keeps the records for openPerson while
                                                  // people_ holds the same members as maps for the
                                                  // view, in the same order. A reply with fewer than
                                                  // four members is taken whole.
                                                  ranked_ = reply.list.mid(0, kPeopleShown);
                                                  people_.clear();
                                                  for (const ZRLiveUser& member : ranked_)
                                                      people_ << QVariantMap{{"memberid", member.memberid},
                                                                             {"nickname", member.nickname},
                                                                             {"avatar", member.avatar},
                                                                             {"ytypevt", member.ytypevt}};
                                                  emit peopleChanged();
                                              }});
    api_.getRankTopicList(1, QStringLiteral("1"),
                          {.context = this, .success = [this](const ZRTopicPage& reply) { showTopics(reply.list); }});
}

void ZRLiveFoundViewController::showTopics(const QList<ZRLiveTopicModel>& topics) {
    topics_ = topics;
    emit topicsChanged();
}

// The first topic of the reply is the recommended one. The getters test for an empty list because
// first() must not be called on one.
QString ZRLiveFoundViewController::recommendTopic() const {
    return topics_.isEmpty() ? QString() : topics_.first().topic;
}

QString ZRLiveFoundViewController::recommendPeople() const {
    return topics_.isEmpty() ? QString() : topics_.first().live_total + QStringLiteral("人参与");
}

QString ZRLiveFoundViewController::recommendPicture() const {
    return topics_.isEmpty() ? QString() : topics_.first().bgm;
}

// Gives one entry per live, even when both covers are empty, so that a position here is also the
// index openTopicLive expects.
QStringList ZRLiveFoundViewController::topicLiveCovers() const {
    QStringList covers;
    if (!topics_.isEmpty())
        for (const ZRLiveModel& live : topics_.first().lives)
            covers << (live.covers.s.isEmpty() ? live.covers.b : live.covers.s);
    return covers;
}

// With three topics this gives the names of the second and third and no label; with four or more
// it gives three names and then the label.
QStringList ZRLiveFoundViewController::hotTopics() const {
    QStringList names;
    // The type is spelled out because size() is a qsizetype and 4 an int, which std::min cannot
    // deduce to one type.
    for (qsizetype i = 1; i < std::min<qsizetype>(topics_.size(), 4); ++i)
        names << topics_.at(i).topic;
    if (topics_.size() >= 4)
        names << QStringLiteral("更多话题");
    return names;
}

void ZRLiveFoundViewController::open(int row) {
    const QVariantMap live = lives_.getDataAt(row).toMap();
    // The newest lives end soonest, and this list reloads at most every thirty seconds: the room asks the server
    // for the live first, so that one that has ended since opens as its replay.
    if (!live.isEmpty())
        ZRLiveAppEnvironment::sharedInstance().open(route::LiveRoom{live.value("scid").toString()});
}

// A topic without a name opens nothing, even when it has an id. Otherwise the id is preferred and
// the name stands in for a missing one.
void ZRLiveFoundViewController::openTopicModel(const ZRLiveTopicModel& topic) {
    if (!topic.topic.isEmpty())
        ZRLiveAppEnvironment::sharedInstance().open(
            route::TopicPage{topic.topicid.isEmpty() ? topic.topic : topic.topicid});
}

void ZRLiveFoundViewController::openRecommendedTopic() {
    if (!topics_.isEmpty())
        openTopicModel(topics_.first());
}

void ZRLiveFoundViewController::openTopicLive(int index) {
    if (topics_.isEmpty() || index < 0 || index >= topics_.first().lives.size())
        return;
    const ZRLiveModel& live = topics_.first().lives.at(index);
    auto& environment = ZRLiveAppEnvironment::sharedInstance();
    // The route gets a copy of its own, since the next header reply replaces topics_ and would
    // leave a reference into it dangling.
    const auto post = std::make_shared<const ZRLiveModel>(live);
    if (live.isReplay())
        environment.open(route::Replay{live.scid, post});
    else
        environment.open(route::LiveRoom{live.scid, post});
}

// Cell 0 is topics_ entry 1, as entry 0 is the recommended topic. With three topics, cell 1 opens
// entry 2 and cell 2 does nothing.
void ZRLiveFoundViewController::openTopic(int index) {
    if (index >= 0 && index + 1 < topics_.size() && index < 3)
        openTopicModel(topics_.at(index + 1));
}

void ZRLiveFoundViewController::openPerson(int index) {
    if (index >= 0 && index < ranked_.size() && !ranked_.at(index).memberid.isEmpty())
        ZRLiveAppEnvironment::sharedInstance().open(route::UserPage{ranked_.at(index).memberid});
}

// Does nothing while this screen has no navigation stack to push onto.
void ZRLiveFoundViewController::openMoreTopics() {
    if (navigationStack())
        navigationStack()->push(new ZRLiveMoreTopicViewController(api_));
}

void ZRLiveFoundViewController::peopleMoreBth() {
    if (navigationStack())
        navigationStack()->push(new ZRPeopleRankViewController(api_));
}
