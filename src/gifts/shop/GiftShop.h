#pragma once

#include "api/GiftRecords.h"
#include "api/Records.h"

#include <QObject>

#include <functional>

class ZRLiveHttpClient;
class GiftCatalogue;

/// Buys for the signed-in user: gifts, combos, private-chat gifts, bullets and red-envelope gifts, each one sealed
/// payment call on one path. It keeps the balance and echoes the buyer's own gifts that no push will show.
class GiftShop : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 goldcoin READ goldcoin NOTIFY goldcoinChanged)

public:
    /// Who buys for whom, filled when the room is set up and when it pages.
    struct Target {
        QString anchorID;
        QString scid;
        QString selfID;
        QString ip;
        QString nickName;
        bool isPrivateChat = false;
    };

    GiftShop(ZRLiveHttpClient& api, GiftCatalogue& catalogue, QObject* parent = nullptr);

    void setTarget(Target target) { target_ = std::move(target); }
    const Target& target() const { return target_; }
    /// In a replay (and, for good, after the first purchase on a low-end device) every purchase is echoed.
    void setPlayBack(bool playBack) { isPlayBack_ = playBack; }
    bool isPlayBack() const { return isPlayBack_; }
    void setLowEndDevice(bool lowEnd) { isLowEnd_ = lowEnd; }

    qint64 goldcoin() const { return goldcoin_; }
    void setGoldcoin(qint64 coins);
    void getPersonWealth();

    /// A gift, a bullet (with the text) or a red-envelope gift, as the item's kind says.
    void buyGiftWithGiftModel(const ZRGiftTypeModel& gift, const QString& message = {});
    /// `amount` pieces of a gift in one purchase; amounts below 1 buy nothing.
    void buyGift(const ZRGiftTypeModel& gift, qint64 amount);
    /// A gift for the other side of a private chat; `done` hears the outcome (not for a reply that says nothing).
    void buyGiftWithGiftModel_fromChat(const ZRGiftTypeModel& gift, std::function<void(bool)> done);
    void buyRedEnvelop(const ZRGiftTypeModel& gift);
    /// One bullet at the catalogue's bullet price; a short balance shows the alert.
    void buyDanmuWithMsg(const QString& text);

    enum class ShortBalance { Alert = 1, TopUp = 2 };
    /// The alert "余额不足,请充值!" or, at once, the way to top up.
    void showShortBalance(ShortBalance reason);

signals:
    void goldcoinChanged();
    /// The coins of a room purchase, for the room's feedback.
    void spent(qint64 coins);
    /// The buyer's own gift, to show at the head of the display queue.
    void echo(const ZRGiftModel& gift);
    /// Fold the panel after a gift that says so.
    void foldRequested();
    /// A bullet is about to be bought: the room shows it at once.
    void bulletSent(const QString& fromid, const QString& message);
    /// Open the top-up screen, from a live.
    void topUpRequested();

private:
    enum class Kind { Gift, Combo, PrivateChat, Bullet, Envelope };
    struct Purchase {
        Kind kind;
        ZRGiftTypeModel gift;
        qint64 amount = 1;
        QString message;
        std::function<void(bool)> done;
    };
    void buy(const Purchase& purchase);
    void bought(const Purchase& purchase, const GiftPurchaseReply& reply);
    void refused(const Purchase& purchase, const QString& why);
    void queueEcho(const ZRGiftTypeModel& gift, qint64 amount, bool withChildType);
    static void umeng_BuyGift(const ZRGiftTypeModel& gift, qint64 amount);

    ZRLiveHttpClient& api_;
    GiftCatalogue& catalogue_;
    Target target_;
    bool isPlayBack_ = false;
    bool isLowEnd_ = false;
    qint64 goldcoin_ = 0;
};
