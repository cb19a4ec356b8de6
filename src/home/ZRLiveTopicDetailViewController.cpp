/*
 * Shows one topic and its lives in two separately paged lists. Every way in ends in showTopic,
 * either at once with a given record or after fetchTopicDesc has brought one, and only then do the
 * lists load. Both share getLives, which differs per list only in the order it asks for, and which
 * reads the topic from model_.
 */
#include "home/ZRLiveTopicDetailViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "home/HotTile.h"
#include "shell/JumpRouter.h"
#include "shell/ZRLiveAppEnvironment.h"

namespace {

PagedListModel::Policy topicPolicy() {
    return {.emptyText = QStringLiteral("新鲜话题在等你参与哦~")};
}

} // namespace

// The shared base of the two public constructors. It loads nothing, because model_ is still blank
// and the lists' requests would name no topic.
ZRLiveTopicDetailViewController::ZRLiveTopicDetailViewController(ZRLiveHttpClient& api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Home", "TopicDetailView.qml"), parent), api_(api),
      hot_(topicPolicy(), [this](const PageRequest& request) { getLives(true, hot_, request); }),
      new_(topicPolicy(), [this](const PageRequest& request) { getLives(false, new_, request); }) {}

ZRLiveTopicDetailViewController::ZRLiveTopicDetailViewController(ZRLiveHttpClient& api, const ZRLiveTopicModel& topic,
                                                                 QObject* parent)
    : ZRLiveTopicDetailViewController(api, parent) {
    showTopic(topic);
}

ZRLiveTopicDetailViewController::ZRLiveTopicDetailViewController(ZRLiveHttpClient& api, const QString& topicidOrName,
                                                                 QObject* parent)
    : ZRLiveTopicDetailViewController(api, parent) {
    // The conversion succeeds only when the whole text is a number that fits 64 bits: "1024" is
    // sent as an id, "1024x" as a name.
    bool digits = false;
    topicidOrName.toLongLong(&digits);
    fetchTopicDesc(digits ? topicidOrName : QString(), digits ? QString() : topicidOrName);
}

ZRLiveTopicDetailViewController::~ZRLiveTopicDetailViewController() = default;

// With neither an id nor a name nothing is asked, and the screen stays not loaded.
void ZRLiveTopicDetailViewController::fetchTopicDesc(const QString& topicid, const QString& name) {
    if (topicid.isEmpty() && name.isEmpty())
        return;
    api_.getTopicDetailInfo(topicid, name,
                            {.context = this, .success = [this](const ZRLiveTopicModel& model) { showTopic(model); }});
}

void ZRLiveTopicDetailViewController::showTopic(const ZRLiveTopicModel& model) {
    // Set before the lists load below, since getLives reads the id and name from it for each page.
    model_ = model;
    loaded_ = true;
    setTitle(model_.topic);
    // With a picture the screen draws a bar of its own over it.
    setNavigationBarHidden(!model_.bgm.isEmpty());
    emit topicChanged();
    // Both tabs load once the topic is known, so that a swipe finds the other one ready.
    hot_.loadInitialData();
    new_.loadInitialData();
}

// The list is captured by reference, which holds because it is one of this object's own members,
// hot_ or new_.
void ZRLiveTopicDetailViewController::getLives(bool byHot, PagedListModel& list, const PageRequest& request) {
    api_.getTopicLives(byHot, request.page(), model_.topicid, model_.topic,
                       {.context = this,
                        .success =
                            [&list, request](const ZRLivePage& reply) {
                                QVariantList rows;
                                for (const ZRLiveModel& live : reply.list)
                                    rows << hot_tile::tile(live);
                                const bool first = request.page() == list.policy().basePageIndex;
                                request.deliver(rows, rows.isEmpty() && !first ? list.rowCount() : reply.count);
                            },
                        .failure =
                            [&list, request](const ApiError& error) {
                                // A server error is read as an answer without lives rather than as
                                // a failure. On page 1 the total is 0; on page 3 with 40 rows held
                                // it is 40, so the rows stay and the list ends. Other kinds of
                                // error are reported as failures with a message.
                                if (error.kind == ApiError::Kind::Server && request.page() == 1)
                                    request.deliver({}, 0); // a topic without lives yet
                                else if (error.kind == ApiError::Kind::Server)
                                    request.deliver({}, list.rowCount()); // no further page
                                else
                                    request.fail(QStringLiteral("哎呀，网络不给力，请稍候再试试吧"));
                            }});
}

// Values outside the two tabs are ignored, and setting the current tab again emits nothing.
void ZRLiveTopicDetailViewController::setSelectedTab(int tab) {
    if ((tab == Hot || tab == Newest) && tab != selectedTab_) {
        selectedTab_ = tab;
        emit selectedTabChanged();
    }
}

void ZRLiveTopicDetailViewController::joinTopicAction() {
    // Without a router in place the tap does nothing.
    if (JumpRouter::hasSharedInstance())
        JumpRouter::sharedInstance().jumpToDetailViewControllerWithType(
            Jump{.type = Jump::GoingLive, .topic = model_.topic});
}

void ZRLiveTopicDetailViewController::topicLinkAction() {
    if (!model_.share_link.isEmpty())
        ZRLiveAppEnvironment::sharedInstance().open(route::WebPage{QUrl(model_.share_link)});
}

void ZRLiveTopicDetailViewController::open(int tab, int row) {
    // Any tab value other than Hot reads the newest list.
    hot_tile::open((tab == Hot ? hot_ : new_).getDataAt(row).toMap());
}
