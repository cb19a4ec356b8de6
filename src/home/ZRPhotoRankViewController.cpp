/*
 * Fills a paged list with photo cards from the server's photo ranking. The list asks
 * getPhotoDataPage() for pages, and a reply may come twice: first from the stored copy, then from
 * the network. Both go through photoCards(), but only the network's reply settles the request. An
 * edited post makes the list refresh.
 */
#include "home/ZRPhotoRankViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "social/FeedCard.h"

namespace {

/// The cards of a page's photos; posts of another kind are left out.
QVariantList photoCards(const ZRLivePage& reply) {
    QVariantList rows;
    for (const ZRLiveModel& post : reply.list)
        if (feed_card::kindOf(post) == feed_card::Kind::Photo)
            rows << feed_card::card(post);
    return rows;
}

} // namespace

ZRPhotoRankViewController::ZRPhotoRankViewController(ZRLiveHttpClient& api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Home", "PhotoRankView.qml"), parent), api_(api),
      photos_([this](const PageRequest& request) { getPhotoDataPage(request); }), actions_(api, &photos_) {
    setTitle(QStringLiteral("热门图片"));
    connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::homePostEdited, this,
            [this] { photos_.refresh(); });
    photos_.loadInitialData();
}

ZRPhotoRankViewController::~ZRPhotoRankViewController() = default;

// The stored copy goes in through reloadData() and leaves the request open for the network. It is
// used only while the request is current, so that an outdated one cannot overwrite newer rows.
void ZRPhotoRankViewController::getPhotoDataPage(const PageRequest& request) {
    api_.getRankPhotoList(request.page(),
                          {.context = this,
                           .success =
                               [this, request](const ZRLivePage& reply) {
                                   const QVariantList rows = photoCards(reply);
                                   const bool first = request.page() == photos_.policy().basePageIndex;
                                   // A later page without photos gives the rows held as the total:
                                   // 20 held and none new is deliver({}, 20).
                                   request.deliver(rows, rows.isEmpty() && !first ? photos_.rowCount() : reply.count);
                               },
                           .failure = [request](const ApiError&) { request.fail({}); },
                           .cached =
                               [this, request](const ZRLivePage& reply) {
                                   // The stored first page shows until the network answers.
                                   if (request.isCurrent())
                                       photos_.reloadData(photoCards(reply), request.page(), reply.count);
                               }});
}
