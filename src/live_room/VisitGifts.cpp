/*
 * Builds the gift manager for one visit and wires it up in the constructor; nothing else happens
 * here. Pushed gifts go to the context and entrances to the scheduler's queue, while the manager's
 * signals lead back to the visit, its card and the star entrance.
 */
#include "live_room/VisitGifts.h"

#include "api/ZRLiveHttpClient.h"
#include "gifts/packs/PackStore.h"
#include "live_room/LiveVisit.h"
#include "live_room/StarEntrance.h"
#include "shell/ZRLiveAppEnvironment.h"

// The pack store is optional and passed as null when there is none, whereas the client and the
// catalogue are taken by reference.
VisitGifts::VisitGifts(LiveVisit& visit, GiftRoomContext::Kind kind, StarEntrance& entrance)
    : context_(visit.live(), kind), manager_(std::make_unique<ZRGiftManager>(
                                        context_, ZRLiveHttpClient::sharedInstance(), GiftCatalogue::sharedInstance(),
                                        PackStore::hasSharedInstance() ? &PackStore::sharedInstance() : nullptr)) {
    // Serves as the context object of the lambda connections below, so they end with the manager.
    ZRGiftManager* gifts = manager_.get();
    QObject::connect(&visit, &LiveVisit::giftArrived, &context_, &GiftRoomContext::giftPushed);
    QObject::connect(&visit, &LiveVisit::starEntered, gifts, [gifts](const ZRGiftModel& star) {
        gifts->scheduler()->addModelToQueue(star);
        gifts->scheduler()->addWaitingCount();
    });
    QObject::connect(gifts, &ZRGiftManager::topUpRequested, gifts,
                     [] { ZRLiveAppEnvironment::sharedInstance().open(route::TopUp{.fromLive = true}); });
    QObject::connect(gifts, &ZRGiftManager::headTapped, gifts, [&visit](const ZRGiftModel& sender) {
        visit.card()->openMember(sender.memberid, sender.nickname, sender.avatar);
    });
    QObject::connect(gifts, &ZRGiftManager::bugGiftFeedBackToLive, gifts, [&visit, kind](qint64 coins) {
        // A live's income comes with its gift pushes, which may arrive before the purchase's answer; a replay has
        // none, so its badge counts the purchase itself.
        if (kind == GiftRoomContext::Kind::Replay)
            visit.addIncome(coins);
        // For a purchase of 100 coins, an audience visit spends 100 here and leaves the income to
        // the push; a replay adds 100 to the income and spends nothing.
        if (kind == GiftRoomContext::Kind::Audience)
            visit.spend(coins);
    });
    QObject::connect(gifts, &ZRGiftManager::starEntranceRequested, gifts,
                     [&entrance](const ZRGiftModel& star) { entrance.showStarInWithModel(star); });
}
