#pragma once

#include "gifts/GiftRoomContext.h"
#include "gifts/catalogue/GiftCatalogue.h"
#include "gifts/display/GiftScheduler.h"
#include "gifts/panel/GiftPanel.h"
#include "gifts/shop/GiftShop.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

class ZRLiveHttpClient;
class PackStore;

/// The gifts of one room or private chat: a thin front that wires the catalogue, the shop, the panel and the
/// display queue to the room's context. It answers with signals and never holds the room.
class ZRGiftManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a room")
    Q_PROPERTY(GiftPanel* panel READ panel CONSTANT)
    Q_PROPERTY(GiftScheduler* scheduler READ scheduler CONSTANT)
    Q_PROPERTY(GiftShop* shop READ shop CONSTANT)
    Q_PROPERTY(bool hasPanel READ hasPanel CONSTANT)
    Q_PROPERTY(bool panelShown READ isPanelShown NOTIFY panelShownChanged)

public:
    static inline const QString kDownloadFailed = QStringLiteral("下载礼物包失败,请重新下载!");

    ZRGiftManager(GiftRoomContext& context, ZRLiveHttpClient& api, GiftCatalogue& catalogue, PackStore* packs,
                  QObject* parent = nullptr);
    ~ZRGiftManager() override;

    GiftPanel* panel() { return &panel_; }
    GiftScheduler* scheduler() { return &scheduler_; }
    GiftShop* shop() { return &shop_; }
    /// An anchor's own room has no panel.
    bool hasPanel() const { return context_.kind() != GiftRoomContext::Kind::Performer; }
    bool isPanelShown() const { return panelShown_; }

    Q_INVOKABLE void popMenu();
    Q_INVOKABLE void dismissMenu();
    /// The room's gift button: a catalogue without items is fetched first, and the panel opens once it has some;
    /// when it still has none, the viewer is asked to try again.
    Q_INVOKABLE void giftButtonTapped();
    Q_INVOKABLE void showShortBalance(int reason);
    /// Puts the banners and the panel into the room's overlay, once it has one.
    void attachViews();

signals:
    void panelShownChanged();
    /// The room hides its overlay while the panel is shown.
    void hideORshowBG(bool hide);
    /// A gift from the private chat's panel was bought, or not.
    void privateChatBuygift(bool succeeded, const ZRGiftTypeModel& gift);
    /// The coins of each room purchase, for the room's income and audience order.
    void bugGiftFeedBackToLive(qint64 coins);
    /// A bullet is being bought: the room shows it at once.
    void bulletSent(const QString& fromid, const QString& message);
    /// The top-up screen, opened from a live.
    void topUpRequested();
    /// A sender's head in a banner or caption: the room opens the user card.
    void headTapped(const ZRGiftModel& model);
    /// The room shows a star's entrance and tells the scheduler when it ends.
    void starEntranceRequested(const ZRGiftModel& model);

private:
    void retarget();
    void received(const RoomGift& gift);
    GiftCatalogue::Kind catalogueKind() const;

    GiftRoomContext& context_;
    GiftCatalogue& catalogue_;
    GiftShop shop_;
    GiftPanel panel_;
    GiftScheduler scheduler_;
    bool panelShown_ = false;
    QPointer<QQuickItem> overlayView_;
    QPointer<QQuickItem> panelView_;
};
