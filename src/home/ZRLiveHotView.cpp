#include "home/ZRLiveHotView.h"

#include "api/ZRLiveHttpClient.h"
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
    tiles_.loadInitialData();
}

ZRLiveHotView::~ZRLiveHotView() = default;

void ZRLiveHotView::loadMoreFoundCollect(int) {
    // The ranked list has one page: every load asks page 1 and replaces the grid.
    tiles_.refresh();
}

void ZRLiveHotView::apply(const ZRLivePage& reply, bool fromCache, const PageRequest* request) {
    if (!fromCache) {
        gate_.setExpire(reply.expire);
        if (reply.expire > 0) {
            gate_.arm();
            timerStarted_ = false;
        }
    }
    if (reply.hasSliders && !timerStarted_) {
        // Banners without a picture go, together with their links, so that a tap's index finds its own banner.
        QList<ZRSliderModel> shown;
        std::copy_if(reply.sliders.begin(), reply.sliders.end(), std::back_inserter(shown),
                     [](const ZRSliderModel& slider) { return !slider.cover.isEmpty(); });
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
    QStringList covers;
    for (const ZRSliderModel& slider : sliders_)
        covers << slider.cover;
    return covers;
}

void ZRLiveHotView::open(int row) {
    hot_tile::open(tiles_.getDataAt(row).toMap());
}

void ZRLiveHotView::clickImgAtIndex(int index) {
    if (index < 0 || index >= sliders_.size())
        return;
    const ZRSliderModel& slider = sliders_.at(index);
    if (slider.linkType == 0) {
        const QUrl url(slider.linkData, QUrl::StrictMode);
        if (url.scheme() == u"http" || url.scheme() == u"https")
            ZRLiveAppEnvironment::sharedInstance().open(route::WebPage{url});
        return;
    }
    if (JumpRouter::hasSharedInstance())
        JumpRouter::sharedInstance().jumpToDetailViewControllerWithType(
            Jump{.type = slider.linkType, .dataStr = slider.linkData, .topic = slider.linkTopic});
}
