/*
 * Loads the ranked lives into a tile grid with a banner strip, and keeps the reload timer in step
 * with the requests. Each load starts in tiles_ and stops the gate's timer; stored and fresh
 * replies meet in apply, and a fresh reply or a failure arms the timer again. timerStarted_
 * carries the gate's word that a load was timed over to apply, where it affects the banners only.
 */
#include "home/ZRLiveHotView.h"

#include "api/ZRLiveHttpClient.h"
#include "home/Banners.h"
#include "home/HotTile.h"
#include "shell/JumpRouter.h"
#include "shell/ZRLiveAppEnvironment.h"

namespace {

constexpr auto kSlide = "1";

PagedListModel::Policy hotPolicy() {
    return {.pullToRefresh = true, .loadMore = false, .emptyText = QStringLiteral("暂无直播")};
}

} // namespace

ZRLiveHotView::ZRLiveHotView(ZRLiveHttpClient& api, QObject* parent)
    : QObject(parent), api_(api),
      tiles_(hotPolicy(),
             [this](const PageRequest& request) {
                 gate_.stop();
                 api_.getRankLiveList(
                     request.page(), kSlide,
                     {.context = this,
                      .success = [this, request](const ZRLivePage& reply) { apply(reply, false, &request); },
                      .failure =
                          [this, request](const ApiError&) {
                              // The load stopped the timer when it went out, so a failure has to
                              // arm it again or timed reloads would end here.
                              gate_.arm();
                              request.fail(QStringLiteral("哎呀，网络不给力，请稍候再试试吧"));
                          },
                      .cached =
                          [this, request](const ZRLivePage& reply) {
                              if (request.isCurrent())
                                  apply(reply, true, nullptr);
                          }});
             }),
      gate_(kNextRefreshKey, [this](bool timed) {
          loadMoreFoundCollect(1);
          timerStarted_ = timed;
      }) {
    // Called in the body because the load callback uses gate_, which is declared after tiles_ and
    // so is built later.
    tiles_.loadInitialData();
}

ZRLiveHotView::~ZRLiveHotView() = default;

void ZRLiveHotView::loadMoreFoundCollect(int) {
    // The ranked list has one page: every load asks page 1 and replaces the grid.
    tiles_.refresh();
}

// A null request marks the stored copy, which goes into the grid directly and leaves the timer
// alone.
void ZRLiveHotView::apply(const ZRLivePage& reply, bool fromCache, const PageRequest* request) {
    if (!fromCache) {
        // An `expire` of 0, or none, is a period of 60 s: the page keeps refreshing while it is in view.
        gate_.setExpire(reply.expire);
        // Armed after setExpire, so that the period just received is the one that counts.
        gate_.arm();
        timerStarted_ = false;
    }
    // A fresh reply has just cleared the flag, so the flag holds back only the banners of a stored
    // copy while a timed load is still marked.
    if (reply.hasSliders && !timerStarted_) {
        const QList<ZRSliderModel> shown = banners::withPictures(reply.sliders);
        if (shown != sliders_) {
            sliders_ = shown;
            emit bannersChanged();
        }
    }
    QVariantList rows;
    rows.reserve(reply.list.size());
    for (const ZRLiveModel& record : reply.list)
        rows << hot_tile::tile(record);
    if (request)
        request->deliver(rows, static_cast<int>(rows.size()));
    else
        tiles_.reloadData(rows, 1, static_cast<int>(rows.size()));
}

QStringList ZRLiveHotView::bannerCovers() const {
    return banners::covers(sliders_);
}

void ZRLiveHotView::open(int row) {
    hot_tile::open(tiles_.getDataAt(row).toMap());
}

void ZRLiveHotView::clickImgAtIndex(int index) {
    // The index counts the banners kept by withPictures, not those in the server's reply.
    if (index >= 0 && index < sliders_.size())
        banners::open(sliders_.at(index));
}
