/*
 * Turns each purchase into one request and applies its reply. The public buy methods check the
 * kind of gift and pass a Purchase to buy(), which builds the fields, picks the API call and hands
 * the reply to bought() or refused(). bought() reports the sale, emits the signals for the room
 * and stores the new balance. Nothing is taken from goldcoin_ before the reply, so a refusal has
 * nothing to give back. The target must be set before a purchase, since buy() reads the ids from
 * it.
 */
#include "gifts/shop/GiftShop.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "gifts/catalogue/GiftCatalogue.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "shell/ZRUmeng.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcShop, "chengyutai.gifts.shop")

namespace {

// Names of 8 or more characters are cut to their first 6; one of 7 stays whole.
constexpr int kShortNickname = 8;
constexpr int kKeptLetters = 6;

} // namespace

GiftShop::GiftShop(ZRLiveHttpClient& api, GiftCatalogue& catalogue, QObject* parent)
    : QObject(parent), api_(api), catalogue_(catalogue) {}

void GiftShop::setGoldcoin(qint64 coins) {
    if (coins == goldcoin_)
        return;
    goldcoin_ = coins;
    emit goldcoinChanged();
}

void GiftShop::getPersonWealth() {
    api_.getMySimpleWalletSuccess(target_.selfID,
                                  {.context = this, .success = [this](qint64 coins) { setGoldcoin(coins); }});
}

void GiftShop::buyGiftWithGiftModel(const ZRGiftTypeModel& gift, const QString& message) {
    // A bullet without text buys nothing. The envelope test comes before the plain gift type, so
    // an envelope of that type still goes through buyRedEnvelop(); other types are ignored.
    if (gift.type == ZRGiftTypeModel::BulletPrice) {
        if (!message.isEmpty())
            buy({.kind = Kind::Bullet, .gift = gift, .message = message});
    } else if (gift.isEnvelope()) {
        buyRedEnvelop(gift);
    } else if (gift.type == ZRGiftTypeModel::Gift) {
        buy({.kind = Kind::Gift, .gift = gift});
    }
}

void GiftShop::buyGift(const ZRGiftTypeModel& gift, qint64 amount) {
    if (gift.type == ZRGiftTypeModel::Gift && !gift.isEnvelope() && amount >= 1)
        buy({.kind = Kind::Combo, .gift = gift, .amount = amount});
}

void GiftShop::buyGiftWithGiftModel_fromChat(const ZRGiftTypeModel& gift, std::function<void(bool)> done) {
    // For an envelope or another type no purchase starts and done isn't called at all.
    if (gift.type == ZRGiftTypeModel::Gift && !gift.isEnvelope())
        buy({.kind = Kind::PrivateChat, .gift = gift, .done = std::move(done)});
}

void GiftShop::buyRedEnvelop(const ZRGiftTypeModel& gift) {
    buy({.kind = Kind::Envelope, .gift = gift});
}

void GiftShop::buyDanmuWithMsg(const QString& text) {
    const QList<ZRGiftTypeModel> prices = catalogue_.getDanmuTypeFromLocal();
    if (prices.isEmpty())
        return;
    // buy() emits bulletSent before the server answers, so a balance known to be short has to stop
    // the bullet here. An empty text passes this check and is dropped in buyGiftWithGiftModel().
    if (goldcoin_ < prices.first().goldcoin)
        return showShortBalance(ShortBalance::Alert);
    buyGiftWithGiftModel(prices.first(), text);
}

void GiftShop::showShortBalance(ShortBalance reason) {
    if (reason == ShortBalance::TopUp) {
        ZRUmeng::umengEvent("ZRChargeEvent_FromGift", {{"name", QStringLiteral("礼物跳转到充值")}});
        emit topUpRequested();
        return;
    }
    Alerts::showAlertWithMessage(QStringLiteral("余额不足,请充值!"),
                                 [self = QPointer(this)](int index) {
                                     // Index 1 is the second button, the one that leads to the
                                     // top-up. The shop may be gone when the alert is answered,
                                     // hence the guarded pointer.
                                     if (self && index == 1)
                                         self->showShortBalance(ShortBalance::TopUp);
                                 },
                                 {QStringLiteral("取消"), QStringLiteral("去充值")});
}

void GiftShop::buy(const Purchase& purchase) {
    const QString giftid = QString::number(purchase.gift.giftid);
    wire::Fields fields;
    if (purchase.kind == Kind::Envelope) {
        fields = {{"giftid", giftid}, {"fromid", target_.selfID}, {"scid", target_.scid}, {"anchor", "0"}};
    } else {
        fields = {{"toid", target_.anchorID},
                  {"giftid", giftid},
                  {"fromid", target_.selfID},
                  {"updateip", target_.ip},
                  {"devicetype", "0"}};
        switch (purchase.kind) {
        case Kind::Gift:
        case Kind::Combo:
            fields["scid"] = target_.scid;
            fields["message"] = QString();
            if (purchase.kind == Kind::Combo)
                fields["amount"] = QString::number(purchase.amount);
            break;
        case Kind::Bullet:
            fields["scid"] = target_.scid;
            fields["message"] = purchase.message;
            // Emitted before the request, so the room needn't wait for the reply; refused() shows
            // a tip if the purchase then fails.
            emit bulletSent(target_.selfID, purchase.message);
            break;
        case Kind::PrivateChat:
            fields["scid"] = target_.scid.isEmpty() ? QStringLiteral("0") : target_.scid;
            fields["type"] = "1";
            break;
        case Kind::Envelope:
            break;
        }
    }
    // The callbacks hold the purchase by value, as the caller's temporary may be gone when a reply
    // arrives. A status other than 1 counts as a refusal, with the server's msg as the reason.
    Callbacks<GiftPurchaseReply> callbacks{
        .context = this,
        .success =
            [this, purchase](const GiftPurchaseReply& reply) {
                if (reply.status == 1)
                    bought(purchase, reply);
                else
                    refused(purchase, reply.msg);
            },
        .failure = [this, purchase](const ApiError& error) { refused(purchase, error.text()); }};
    if (purchase.kind == Kind::Envelope)
        api_.buyRedEnvelopWithParam(fields, callbacks);
    else if (purchase.kind == Kind::PrivateChat)
        api_.buy_privateChatGift_toAnchorWithParams(fields, callbacks);
    else
        api_.buyGift_toAnchorWithParams(fields, callbacks);
}

// Only a private chat brings a done callback; a refused gift, combo or envelope leaves just the
// log line.
void GiftShop::refused(const Purchase& purchase, const QString& why) {
    qCInfo(lcShop) << "a purchase was refused";
    // A bullet shown at once would otherwise seem sent; a chat waits for its answer.
    if (purchase.kind == Kind::Bullet)
        ZRLiveTool::showTips(why);
    if (purchase.done)
        purchase.done(false);
}

void GiftShop::bought(const Purchase& purchase, const GiftPurchaseReply& reply) {
    const ZRGiftTypeModel& gift = purchase.gift;
    umeng_BuyGift(gift, purchase.amount);
    if (purchase.kind == Kind::PrivateChat && purchase.done)
        purchase.done(true);
    // A combo gift doesn't fold the panel even when its isfold is 1, so the combo can go on.
    const bool folds = gift.isfold == 1 && !gift.canCombo();
    if (purchase.kind != Kind::Bullet && folds)
        emit foldRequested();
    // 66 pieces at 10 coins report 660; an envelope reports nothing.
    if (purchase.kind != Kind::Envelope)
        emit spent(gift.goldcoin * purchase.amount);
    if (purchase.kind == Kind::Gift || purchase.kind == Kind::Combo) {
        // Set before the test below, so the first single gift bought on a low-end device is
        // already echoed. It stays set until setPlayBack() changes it.
        if (purchase.kind == Kind::Gift && isLowEnd_)
            isPlayBack_ = true;
        if (isPlayBack_)
            queueEcho(gift, purchase.amount, true);
        else if (!gift.playsPack() && gift.animationtype != ZRGiftTypeModel::Large)
            queueEcho(gift, purchase.amount, false);
        // else the room's push of the same gift shows it.
    }
    // A reply without a balance leaves the old one standing.
    if (reply.goldcoin)
        setGoldcoin(*reply.goldcoin);
}

void GiftShop::queueEcho(const ZRGiftTypeModel& gift, qint64 amount, bool withChildType) {
    const auto user = ZRLiveLoginUser::loginUser();
    // The cut name is written back to target_. ABCDEFGHIJ becomes ABCDEF..., which has 9
    // characters and is cut to the same text by the next echo of this kind.
    if (target_.nickName.size() >= kShortNickname)
        target_.nickName = target_.nickName.left(kKeptLetters) + (withChildType ? QString() : QStringLiteral("..."));
    // Without a signed-in user the echo still goes out, with level 0 and selfID as the member.
    ZRGiftModel own{.giftid = QString::number(gift.giftid),
                    .name = gift.name,
                    .isbursts = static_cast<int>(gift.isbursts),
                    .animationtype = static_cast<int>(gift.animationtype),
                    .childtype = withChildType ? static_cast<int>(gift.childtype) : 0,
                    .level = user ? static_cast<int>(user->level) : 0,
                    .avatar = user ? user->avatar : QString(),
                    .nickname = target_.nickName,
                    .memberid = user ? user->memberid : target_.selfID,
                    .ytypevt = user ? user->ytypevt : 0,
                    .cover = gift.cover,
                    .amount = amount,
                    .experience = gift.experience,
                    .popularity = gift.popularity,
                    .isLocal = true};
    emit echo(own);
}

void GiftShop::umeng_BuyGift(const ZRGiftTypeModel& gift, qint64 amount) {
    if (ZRLiveNotificationCenter::hasSharedInstance())
        emit ZRLiveNotificationCenter::sharedInstance().buyGiftSucceeded();
    ZRUmeng::umengEvent("BugGift", {{"giftName", gift.name}});
    // The price is per piece: 66 pieces at 10 coins report 66 and 10.0.
    ZRUmeng::umengConsume(QString::number(gift.giftid), static_cast<int>(amount), static_cast<double>(gift.goldcoin));
}
