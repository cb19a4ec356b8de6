/*
 * Loads a ranked live list page by page, with banners, and times its own refreshes. A load stops
 * the timer; the reply passes through getLiveDataPageFinish(), which filters repeats, updates
 * banners and fills the list. Stored and network replies share that path, but only the network's
 * sets the period, the kept ids and the answer to the request.
 */
#include "home/ZRRankView.h"

#include "api/ZRLiveHttpClient.h"
#include "home/Banners.h"
#include "social/FeedCard.h"

ZRRankView::ZRRankView(ZRLiveHttpClient& api, QObject* parent)
    : QObject(parent), api_(api), lives_(PagedListModel::Policy{.emptyText = QStringLiteral("暂无直播")},
                                         [this](const PageRequest& request) { getLiveDataPage(request); }),
      actions_(api, &lives_) {
    lives_.loadInitialData();
}

ZRRankView::~ZRRankView() = default;

void ZRRankView::getLiveDataPage(const PageRequest& request) {
    // A load in progress must not be overtaken by a timed refresh.
    timer_.invalidate();
    api_.getRankLiveList(
        request.page(), QStringLiteral("1"),
        {.context = this,
         .success = [this, request](const ZRLivePage& reply) { getLiveDataPageFinish(reply, false, request); },
         .failure =
             [this, request](const ApiError&) {
                 // A failed load re-arms the timer with the period received last, so the list
                 // tries again by itself.
                 updateRefreshTableViewData();
                 request.fail({});
             },
         .cached =
             [this, request](const ZRLivePage& reply) {
                 if (request.isCurrent())
                     getLiveDataPageFinish(reply, true, request);
             }});
}

void ZRRankView::getLiveDataPageFinish(const ZRLivePage& reply, bool fromCache, const PageRequest& request) {
    if (!fromCache) {
        updateTimer_ = reply.expire;
        if (updateTimer_ > 0)
            updateRefreshTableViewData();
    }
    // Each page leaves out what the page before it kept; the first keeps everything.
    const bool first = request.page() == lives_.policy().basePageIndex;
    QVariantList rows;
    QSet<QString> kept;
    for (const ZRLiveModel& post : dropRepeats(reply.list, chongFuArray_, first)) {
        kept.insert(post.scid);
        rows << feed_card::card(post);
    }
    if (reply.hasSliders && !isFromTimerFresh_) {
        sliders_ = banners::withPictures(reply.sliders);
        emit bannersChanged();
    }
    // A stored page must leave chongFuArray_ alone: the network's reply to the same request still
    // has to be filtered against the page before it.
    if (fromCache) {
        lives_.reloadData(rows, request.page(), reply.count);
        return;
    }
    chongFuArray_ = kept;
    request.deliver(rows, rows.isEmpty() && !first ? lives_.rowCount() : reply.count);
}

// Turning it on does not start the timer; that takes a call of updateRefreshTableViewData().
void ZRRankView::setIsfreshData(bool fresh) {
    fresh_ = fresh;
    if (!fresh)
        timer_.invalidate();
}

void ZRRankView::updateRefreshTableViewData() {
    if (!fresh_)
        return;
    isFromTimerFresh_ = false;
    const auto period = updateTimer_ > 0 ? std::chrono::seconds(updateTimer_) : kDefaultPeriod;
    timer_.startOnce(period, [this] {
        lives_.refresh();
        isFromTimerFresh_ = true;
    });
}

QList<ZRLiveModel> ZRRankView::dropRepeats(const QList<ZRLiveModel>& page, const QSet<QString>& kept, bool first) {
    if (first)
        return page;
    QList<ZRLiveModel> fresh;
    // With a and b kept, a page of b, c, d gives c, d in the same order.
    std::copy_if(page.begin(), page.end(), std::back_inserter(fresh),
                 [&](const ZRLiveModel& post) { return !kept.contains(post.scid); });
    return fresh;
}

QStringList ZRRankView::bannerCovers() const {
    return banners::covers(sliders_);
}

void ZRRankView::clickImgAtIndex(int index) {
    if (index >= 0 && index < sliders_.size())
        banners::open(sliders_.at(index));
}
