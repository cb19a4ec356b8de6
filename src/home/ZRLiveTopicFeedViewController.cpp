/*
 * Fills a paged list with the lives and replays of one topic. Making the controller starts the
 * first load; the list calls back into getLiveDataPage() for a page, which asks the HTTP client
 * and answers the same PageRequest through deliver() or fail(). The feed actions are built on the
 * same list model. Joining stands apart from the loading and only hands the topic's name to the
 * router.
 */
#include "home/ZRLiveTopicFeedViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "shell/JumpRouter.h"
#include "shell/ZRLiveTool.h"
#include "social/FeedCard.h"

namespace {

constexpr auto kFreshTopic = "新鲜话题在等你参与哦~";

} // namespace

ZRLiveTopicFeedViewController::ZRLiveTopicFeedViewController(ZRLiveHttpClient& api, ZRLiveTopicModel topic,
                                                             QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Home", "TopicFeedView.qml"), parent), api_(api), topic_(std::move(topic)),
      lives_(PagedListModel::Policy{.emptyText = QString::fromUtf8(kFreshTopic)},
             [this](const PageRequest& request) { getLiveDataPage(request); }),
      actions_(api, &lives_) {
    setTitle(topic_.topic);
    // Loading waits for the constructor's body because the callback reads api_, topic_ and lives_,
    // which must be built by then.
    lives_.loadInitialData();
}

ZRLiveTopicFeedViewController::~ZRLiveTopicFeedViewController() = default;

void ZRLiveTopicFeedViewController::getLiveDataPage(const PageRequest& request) {
    api_.getTopicLives(true, request.page(), topic_.topicid, topic_.topic,
                       {.context = this,
                        .success =
                            [this, request](const ZRLivePage& reply) {
                                QVariantList rows;
                                // Lives and replays only; the feed table shows nothing else.
                                for (const ZRLiveModel& post : reply.list)
                                    if (const auto kind = feed_card::kindOf(post);
                                        kind == feed_card::Kind::Live || kind == feed_card::Kind::Replay)
                                        rows << feed_card::card(post);
                                const bool first = request.page() == lives_.policy().basePageIndex;
                                // reply.count takes no account of what the filter dropped. When a
                                // later page leaves nothing to show, the rows held become the
                                // total: with 20 held and a page 2 of photos only, this is
                                // deliver({}, 20).
                                request.deliver(rows, rows.isEmpty() && !first ? lives_.rowCount() : reply.count);
                            },
                        .failure =
                            [this, request](const ApiError& error) {
                                const bool first = request.page() == lives_.policy().basePageIndex;
                                if (error.code == kNoLives) {
                                    // Nothing yet on the first page; nothing further on a later one.
                                    request.deliver({}, first ? 0 : lives_.rowCount());
                                    return;
                                }
                                // Only these two codes, and only with a text, show the server's
                                // message; other errors reach fail() without a tip.
                                if ((error.code == 401 || error.code == 402) && !error.message.isEmpty())
                                    ZRLiveTool::showTips(error.message);
                                request.fail({});
                            }});
}

void ZRLiveTopicFeedViewController::joinTopicBTh() {
    if (JumpRouter::hasSharedInstance())
        JumpRouter::sharedInstance().jumpToDetailViewControllerWithType(
            Jump{.type = Jump::GoingLive, .topic = topic_.topic});
}
