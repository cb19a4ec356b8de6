/*
 * Pages through the ranked topics and opens the one tapped. Stored and fresh replies are both
 * turned into rows by topicRows, and a tap reads the name and id back from its row, so no second
 * list of topics has to be kept in step.
 */
#include "home/ZRLiveMoreTopicViewController.h"

#include "api/Records.h"
#include "api/ZRLiveHttpClient.h"
#include "shell/ZRLiveAppEnvironment.h"

namespace {

/// One row of the list: the topic's name and "N直播".
QVariantList topicRows(const ZRTopicPage& reply) {
    // The count is joined on as text: a live_total of 12 shows as "12直播".
    QVariantList rows;
    for (const ZRLiveTopicModel& topic : reply.list)
        rows << QVariantMap{
            {"topic", topic.topic}, {"topicid", topic.topicid}, {"lives", topic.live_total + QStringLiteral("直播")}};
    return rows;
}

} // namespace

ZRLiveMoreTopicViewController::ZRLiveMoreTopicViewController(ZRLiveHttpClient& api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Home", "MoreTopicsView.qml"), parent), api_(api),
      topics_([this](const PageRequest& request) { getLiveDataPage(request); }) {
    setTitle(QStringLiteral("话题"));
    topics_.loadInitialData();
}

ZRLiveMoreTopicViewController::~ZRLiveMoreTopicViewController() = default;

void ZRLiveMoreTopicViewController::getLiveDataPage(const PageRequest& request) {
    api_.getRankTopicList(request.page(), QStringLiteral("0"),
                          {.context = this,
                           .success =
                               [this, request](const ZRTopicPage& reply) {
                                   const QVariantList rows = topicRows(reply);
                                   const bool first = request.page() == topics_.policy().basePageIndex;
                                   // An empty later page reports the rows already held as the
                                   // total. With 40 rows loaded and an empty page 3, the total
                                   // becomes 40 whatever the server says; an empty first page
                                   // passes the server's total on.
                                   request.deliver(rows, rows.isEmpty() && !first ? topics_.rowCount() : reply.total);
                               },
                           .failure = [request](const ApiError&) { request.fail({}); },
                           .cached =
                               [this, request](const ZRTopicPage& reply) {
                                   // reloadData writes to the list without going through the
                                   // request, so whether the request is still current has to be
                                   // checked here.
                                   if (request.isCurrent())
                                       topics_.reloadData(topicRows(reply), request.page(), reply.total);
                               }});
}

void ZRLiveMoreTopicViewController::pagedTableDidSelectedData(int row) {
    const QVariantMap topic = topics_.getDataAt(row).toMap();
    const QString name = topic.value("topic").toString();
    // A row without a name opens nothing, even if it carries an id.
    if (name.isEmpty())
        return;
    const QString id = topic.value("topicid").toString();
    ZRLiveAppEnvironment::sharedInstance().open(route::TopicPage{id.isEmpty() ? name : id});
}
