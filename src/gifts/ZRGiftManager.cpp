/*
 * Connects the gift parts of one room or private chat: purchases made in the panel go to the shop,
 * whose echo goes to the head of the scheduler's display queue, while gifts pushed by the room are
 * filtered and queued at the tail end of the same path. The context says which live and anchor are
 * served, and each change of live renews the shop's target and empties the queue. The QML views
 * are made when the room has an overlay and are rebuilt when it changes. Callbacks that may arrive
 * late hold a QPointer to the manager.
 */
#include "gifts/ZRGiftManager.h"

#include "api/Json.h"
#include "api/ZRLiveLoginUser.h"
#include "platform/DeviceFacts.h"
#include "shell/ZRLiveTool.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcGiftManager, "chengyutai.gifts.manager")

ZRGiftManager::ZRGiftManager(GiftRoomContext& context, ZRLiveHttpClient& api, GiftCatalogue& catalogue,
                             PackStore* packs, QObject* parent)
    : QObject(parent), context_(context), catalogue_(catalogue), shop_(api, catalogue),
      panel_(context.kind() == GiftRoomContext::Kind::PrivateChat), scheduler_(packs) {
    // The shop needs its target before anything can be bought through the connections made below.
    retarget();
    shop_.setPlayBack(context_.kind() == GiftRoomContext::Kind::Replay);
    shop_.setLowEndDevice(DeviceFacts::hasSharedInstance() && DeviceFacts::sharedInstance().lowEnd);
    // The queue is cleared so that gifts from the live just left are not shown over the next one.
    connect(&context_, &GiftRoomContext::liveChanged, this, [this] {
        retarget();
        scheduler_.clear();
    });
    connect(&context_, &GiftRoomContext::giftPushed, this, &ZRGiftManager::received);
    connect(&context_, &GiftRoomContext::overlayChanged, this, &ZRGiftManager::attachViews);

    connect(&shop_, &GiftShop::spent, this, &ZRGiftManager::bugGiftFeedBackToLive);
    connect(&shop_, &GiftShop::bulletSent, this, &ZRGiftManager::bulletSent);
    connect(&shop_, &GiftShop::topUpRequested, this, &ZRGiftManager::topUpRequested);
    connect(&scheduler_, &GiftScheduler::headTapped, this, &ZRGiftManager::headTapped);
    connect(&scheduler_, &GiftScheduler::starEntranceRequested, this, &ZRGiftManager::starEntranceRequested);
    connect(&shop_, &GiftShop::goldcoinChanged, this, [this] { panel_.setGoldcoin(shop_.goldcoin()); });
    connect(&shop_, &GiftShop::echo, &scheduler_, &GiftScheduler::insertAtHead);
    connect(&shop_, &GiftShop::foldRequested, this, &ZRGiftManager::dismissMenu);
    connect(&panel_, &GiftPanel::dismissRequested, this, &ZRGiftManager::dismissMenu);
    connect(&panel_, &GiftPanel::noMoney, this, &ZRGiftManager::showShortBalance);
    connect(&panel_, &GiftPanel::buyAmount, &shop_, &GiftShop::buyGift);
    // In a room the purchase is reported through the shop's signals; in a private chat it comes
    // back through a callback. That one keeps its own copy of the gift and checks self, as the
    // chat may be closed before the answer arrives.
    connect(&panel_, &GiftPanel::giveGift, this, [this](const ZRGiftTypeModel& gift) {
        if (!panel_.isPrivateChat())
            return shop_.buyGiftWithGiftModel(gift);
        shop_.buyGiftWithGiftModel_fromChat(gift, [self = QPointer(this), gift](bool succeeded) {
            if (self)
                emit self->privateChatBuygift(succeeded, gift);
        });
    });
    // A catalogue stored later, the first one above all, reaches the panel at once.
    connect(&catalogue_, &GiftCatalogue::stored, this, [this](GiftCatalogue::Kind kind) {
        if (kind == catalogueKind())
            panel_.setCatalogue(catalogue_.getGiftTypeFromLocal(kind));
    });
    panel_.setCatalogue(catalogue_.getGiftTypeFromLocal(catalogueKind()));
    shop_.getPersonWealth();
    // Both kinds are fetched when they are missing, whichever one this manager shows, since the
    // catalogue is passed in and outlives it.
    if (!catalogue_.ishaveDatainLocal(GiftCatalogue::Kind::Room))
        catalogue_.getGiftTypeFromNet(GiftCatalogue::Kind::Room);
    if (!catalogue_.ishaveDatainLocal(GiftCatalogue::Kind::PrivateChat))
        catalogue_.getGiftTypeFromNet(GiftCatalogue::Kind::PrivateChat);
    // The overlay may have been there before overlayChanged was connected, so the first attempt is
    // made by hand.
    attachViews();
}

// The views have the overlay as visual parent but no QObject owner, so they are deleted here. This
// body runs before the members are destroyed, so the views go while the scheduler and panel they
// refer to still exist.
ZRGiftManager::~ZRGiftManager() {
    delete panelView_;
    delete overlayView_;
}

// Can be called repeatedly: without an overlay or its engine, or with views already in this
// overlay, nothing happens. For a new overlay the old views are deleted and made again. If making
// the overlay view fails its pointer stays null, so the next call tries again.
void ZRGiftManager::attachViews() {
    QQuickItem* overlay = context_.overlay();
    QQmlEngine* engine = overlay ? qmlEngine(overlay) : nullptr;
    if (!engine || (overlayView_ && overlayView_->parentItem() == overlay))
        return;
    delete panelView_;
    delete overlayView_;
    const auto make = [&](const char* type, const QVariantMap& properties) -> QQuickItem* {
        QQmlComponent component(engine);
        component.setData(QByteArray("import Chengyutai.Gifts\n") + type + " {}\n", QUrl());
        // Creation is split in two so that the properties, parent and size are in place before
        // completeCreate finishes the bindings and runs Component.onCompleted.
        QObject* made = component.beginCreate(engine->rootContext());
        auto* item = qobject_cast<QQuickItem*>(made);
        if (!item) {
            qCWarning(lcGiftManager) << "could not make the gift views:" << component.errorString();
            delete made;
            return nullptr;
        }
        component.setInitialProperties(item, properties);
        item->setParentItem(overlay);
        item->setSize(overlay->size());
        // The size set above is a plain value, not a binding, so these connections keep it in
        // step. With item as their context they end when the view is deleted.
        connect(overlay, &QQuickItem::widthChanged, item, [item, overlay] { item->setWidth(overlay->width()); });
        connect(overlay, &QQuickItem::heightChanged, item, [item, overlay] { item->setHeight(overlay->height()); });
        component.completeCreate();
        return item;
    };
    overlayView_ = make("GiftOverlay", {{"scheduler", QVariant::fromValue(static_cast<QObject*>(&scheduler_))}});
    if (hasPanel())
        panelView_ = make("ZRGiftPopView", {{"manager", QVariant::fromValue(static_cast<QObject*>(this))}});
}

GiftCatalogue::Kind ZRGiftManager::catalogueKind() const {
    return panel_.isPrivateChat() ? GiftCatalogue::Kind::PrivateChat : GiftCatalogue::Kind::Room;
}

void ZRGiftManager::retarget() {
    const auto user = ZRLiveLoginUser::loginUser();
    GiftShop::Target target = shop_.target();
    target.anchorID = context_.anchorId();
    target.scid = context_.scid();
    target.isPrivateChat = context_.kind() == GiftRoomContext::Kind::PrivateChat;
    // The member's own data is filled in while selfID is empty and then kept, so paging to another
    // live replaces just the anchor and scid. If nobody was signed in, the next call tries again.
    if (target.selfID.isEmpty()) {
        target.selfID = user ? user->memberid : QString();
        target.nickName = user ? user->nickname : QString();
        target.ip = ZRLiveTool::getIp();
    }
    shop_.setTarget(target);
}

void ZRGiftManager::popMenu() {
    if (!hasPanel())
        return;
    shop_.getPersonWealth();
    panel_.opened();
    // The flag is set before the signals so that listeners reading panelShown see the new value.
    panelShown_ = true;
    emit hideORshowBG(true);
    emit panelShownChanged();
}

void ZRGiftManager::dismissMenu() {
    // Both the shop and the panel can ask for dismissal; the second request finds the panel closed
    // and emits nothing.
    if (!panelShown_)
        return;
    panel_.clean();
    panelShown_ = false;
    emit hideORshowBG(false);
    emit panelShownChanged();
}

void ZRGiftManager::giftButtonTapped() {
    if (catalogue_.ishaveDatainLocal(catalogueKind()))
        return popMenu();
    // The download can outlast the room, hence the QPointer check before the panel is opened or
    // the tip shown.
    catalogue_.forceGetGiftTypeFromNet(catalogueKind(), [self = QPointer(this)](bool haveItems) {
        if (!self)
            return;
        if (haveItems)
            self->popMenu();
        else
            ZRLiveTool::showTips(kDownloadFailed, std::chrono::seconds(1));
    });
}

void ZRGiftManager::showShortBalance(int reason) {
    shop_.showShortBalance(reason == 2 ? GiftShop::ShortBalance::TopUp : GiftShop::ShortBalance::Alert);
}

void ZRGiftManager::received(const RoomGift& gift) {
    // The scid is compared because a push for the previous live can still arrive after the room
    // has paged on.
    if (gift.isEnvelope() || gift.scid != context_.scid())
        return;
    const bool lowEnd = DeviceFacts::hasSharedInstance() && DeviceFacts::sharedInstance().lowEnd;
    if (lowEnd || context_.isOverlayAside() || gift.type != 0)
        return;
    ZRGiftModel model = ZRGiftModel::fromJson(JsonView(gift.record));
    model.isLocal = false;
    // These gifts are queued whoever sent them, one's own included, and also raise the scheduler's
    // waiting count; the return keeps them from being queued a second time below.
    if (model.childtype == static_cast<int>(ZRGiftTypeModel::Child::PlaysPack)) {
        scheduler_.addModelToQueue(model);
        scheduler_.addWaitingCount();
        return;
    }
    const auto user = ZRLiveLoginUser::loginUser();
    // With nobody signed in this is false, so the gift is queued like anyone else's.
    const bool own = user && model.memberid == user->memberid;
    // One's own gifts come by the purchase's echo, large ones by this push.
    if (!own || model.animationtype == ZRGiftTypeModel::Large)
        scheduler_.addModelToQueue(model);
}
