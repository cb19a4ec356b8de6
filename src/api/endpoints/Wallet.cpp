/*
 * Builds the money requests of ZRLiveHttpClient and turns their replies into typed records. Each
 * call fills a field map, lets payment() wrap it as a sealed request to the pay base, and hands it
 * to call() with the caller's callbacks and a small parser. The parser gets the reply's Envelope
 * and returns an optional value, where an empty one means the reply held nothing usable. Numbers
 * the server may omit stay optional up to walletNumberText, which turns them into display text.
 */
#include "api/Json.h"
#include "api/ZRLiveHttpClient.h"

namespace {

// Gives the request its common settings in one place, so an endpoint that differs changes the
// returned copy before passing it to call(). The field map is taken by value and moved, which
// leaves a caller's own map untouched.
ApiRequest payment(const QString& path, wire::Fields fields) {
    return {.base = ApiRequest::Base::Pay,
            .path = path,
            .fields = std::move(fields),
            .seal = ApiRequest::Seal::Payment,
            .withDeviceAddress = true};
}

} // namespace

// An absent number becomes an empty text while a present zero becomes "0", so the two stay
// distinguishable on screen.
QString walletNumberText(const WalletNumber& number) {
    if (!number)
        return {};
    // Whole amounts print without an exponent: 1234567.0 gives "1234567". The bound lies just
    // under 2^53, about 9.007e15, so the value is still exact as a double and the cast to qint64
    // cannot overflow.
    if (std::trunc(*number) == *number && std::abs(*number) < 9.0e15)
        return QString::number(static_cast<qint64>(*number));
    // Fractions, huge values and non-finite ones end here. Fifteen significant digits hide binary
    // rounding noise, so 0.1 + 0.2 shows as "0.3".
    return QString::number(*number, 'g', 15);
}

// Keys are read by the name of the field they fill. Prices, coins and times go through
// optionalNumber so that a missing one is not mistaken for 0, while subsidydiamond is kept as text
// although subsidygoldcoin is an integer. Designated initialisers must follow the declaration
// order of the struct, so a new field has to be inserted at the matching place.
ZRPayProductModel ZRPayProductModel::fromJson(const JsonView& json) {
    return {.applepaymentid = json["applepaymentid"].text(),
            .createtime = json["createtime"].optionalNumber(),
            .expiretime = json["expiretime"].optionalNumber(),
            .goldcoin = json["goldcoin"].optionalNumber(),
            .diamond = json["diamond"].optionalNumber(),
            .introduce = json["introduce"].text(),
            .name = json["name"].text(),
            .price = json["price"].optionalNumber(),
            .productid = json["productid"].text(),
            .status = json["status"].integer(),
            .updatetime = json["updatetime"].optionalNumber(),
            .order = json["order"].integer(),
            .id = json["id"].integer(),
            .paytype = json["paytype"].text(),
            .subsidygoldcoin = json["subsidygoldcoin"].integer(),
            .saleinfo = json["saleinfo"].text(),
            .end = json["end"].text(),
            .levelid = json["levelid"].text(),
            .state = json["state"].text(),
            .start = json["start"].text(),
            .subsidydiamond = json["subsidydiamond"].text(),
            .comment = json["comment"].text(),
            .url = json["url"].text()};
}

ZRLiveTopupModel ZRLiveTopupModel::fromJson(const JsonView& json) {
    return {.date = json["date"].text(),
            .money = json["money"].integer(),
            .msg = json["msg"].text(),
            .status = json["status"].integer()};
}

namespace {

/// The objects of a list, as records; anything else in it is left out.
template <typename T>
QList<T> recordsOf(const JsonView& list) {
    // Server order is kept. A list such as [{..}, null, 5, {..}] yields two records, so positions
    // in the result need not match positions in the reply.
    QList<T> records;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].isObject())
            records << T::fromJson(list[i]);
    return records;
}

} // namespace

void ZRLiveHttpClient::getProductsList(const QString& memberid, const Callbacks<ProductList>& callbacks) {
    // The goldcoin text sits beside the list in the same data object, so one reply fills both
    // parts of ProductList.
    call(payment("/product/api/get_product_list", {{"memberid", memberid}, {"paytype", "applepay"}}), callbacks,
         [](const Envelope& envelope) {
             return std::optional(ProductList{.goldcoin = envelope.data["goldcoin"].text(),
                                              .list = recordsOf<ZRPayProductModel>(envelope.data["list"])});
         });
}

void ZRLiveHttpClient::getApplePay(const QString& memberid, const QString& productid,
                                   const Callbacks<QString>& callbacks) {
    // The order id is returned as read, even when it is empty, so a caller has to check it before
    // using it for payment.
    call(payment("/inpour/api/create_inpour_order",
                 {{"memberid", memberid}, {"paytype", "3"}, {"productid", productid}}),
         callbacks, [](const Envelope& envelope) { return std::optional(envelope.data["orderid"].text()); });
}

void ZRLiveHttpClient::getBuyIdenter(const QString& productIdentifier, const QString& receipt, const QString& orderid,
                                     const QString& memberid, const Callbacks<ReceiptReply>& callbacks) {
    // These two fields are sent on every call; the other three depend on what the caller has.
    wire::Fields fields{{"transaction", productIdentifier}, {"paytype", "3"}};
    // An empty value leaves its key out of the request altogether instead of sending it blank.
    // With only a receipt given, the fields are transaction, paytype and receipt.
    for (const auto& [name, value] : {std::pair{"receipt", receipt}, {"orderid", orderid}, {"memberid", memberid}})
        if (!value.isEmpty())
            fields[name] = value;
    call(payment("/third/api/receive", fields), callbacks, [](const Envelope& envelope) {
        const JsonView data = envelope.data;
        // Price and goldcoin are reported as a pair or not at all. A reply with a price but no
        // goldcoin gives two empty numbers, so a caller never shows half a result.
        const bool both = data.isDictionary() && !data["price"].isAbsent() && !data["goldcoin"].isAbsent();
        return std::optional(ReceiptReply{.status = envelope.status.integer(),
                                          .price = both ? data["price"].optionalNumber() : std::nullopt,
                                          .goldcoin = both ? data["goldcoin"].optionalNumber() : std::nullopt});
    });
}

void ZRLiveHttpClient::payAtStore(const QString& productIdentifier, const QString& orderid,
                                  const QString& transactionId, const Callbacks<QString>& callbacks) {
    call(payment("/store/api/pay",
                 {{"productid", productIdentifier}, {"orderid", orderid}, {"transactionid", transactionId}}),
         callbacks, [](const Envelope& envelope) -> std::optional<QString> {
             // An empty receipt makes the parser return nothing, so the success callback cannot
             // receive one. The lambda spells out its return type because its two return
             // statements have different types.
             QString receipt = envelope.data["receipt"].text();
             if (receipt.isEmpty())
                 return std::nullopt;
             return receipt;
         });
}

void ZRLiveHttpClient::getTopupHistory(const QString& memberid, int page, int size,
                                       const Callbacks<QList<ZRLiveTopupModel>>& callbacks) {
    // Wire fields are texts, hence the conversion of both numbers. Neither is checked here, so
    // page and size go out exactly as the caller gave them.
    call(payment("/outpour/api/get_exchange_history",
                 {{"memberid", memberid}, {"page", QString::number(page)}, {"size", QString::number(size)}}),
         callbacks,
         [](const Envelope& envelope) { return std::optional(recordsOf<ZRLiveTopupModel>(envelope.data["list"])); });
}

void ZRLiveHttpClient::getMyWallet(const QString& memberid, const Callbacks<WalletSummary>& callbacks) {
    call(payment("/wallet/api/get_simple_wallet", {{"memberid", memberid}}), callbacks, [](const Envelope& envelope) {
        // Each amount stays empty when it is missing, so a wallet without a diamond value differs
        // from one holding 0 diamonds.
        const JsonView data = envelope.data;
        return std::optional(WalletSummary{.goldcoin = data["goldcoin"].optionalNumber(),
                                           .diamondmonth = data["diamondmonth"].optionalNumber(),
                                           .diamond = data["diamond"].optionalNumber(),
                                           .totalcash = data["totalcash"].optionalNumber(),
                                           .overallcash = data["overallcash"].optionalNumber(),
                                           .isopen = data["isopen"].text(),
                                           .exchangeday = data["exchangeday"].text(),
                                           .payurl = data["payurl"].text()});
    });
}

void ZRLiveHttpClient::getExchangeList(const QString& memberid, const Callbacks<ExchangeList>& callbacks) {
    // payment() has no parameter for alsoPlain, so the flag is set on its result before the call
    // is made.
    ApiRequest request = payment("/exchange/api/get_exchange_list", {{"memberid", memberid}});
    request.alsoPlain = true;
    call(request, callbacks, [](const Envelope& envelope) {
        return std::optional(ExchangeList{.diamondsum = envelope.data["diamondsum"].text(),
                                          .list = recordsOf<ZRPayProductModel>(envelope.data["list"])});
    });
}

void ZRLiveHttpClient::getExchangeGoldcoin(const QString& memberid, qint64 exchangeid, const QString& updateip,
                                           const Callbacks<ExchangeReply>& callbacks) {
    ApiRequest request =
        payment("/exchange/api/exchange_goldcoin",
                {{"memberid", memberid}, {"exchangeid", QString::number(exchangeid)}, {"updateip", updateip}});
    // Switches off what payment() turned on; this request carries the updateip given by the caller
    // as an ordinary field.
    request.withDeviceAddress = false;
    call(request, callbacks, [](const Envelope& envelope) {
        return std::optional(ExchangeReply{.status = envelope.status.integer(),
                                           .diamond = envelope.data["diamond"].text(),
                                           .notes = envelope.data["notes"].text(),
                                           .msg = envelope.data["msg"].text()});
    });
}

void ZRLiveHttpClient::getCreateOutpourOrder(const QString& memberid, const OutpourOrder& order,
                                             const Callbacks<QString>& callbacks) {
    // All eight fields are sent even when empty, unlike the optional ones in getBuyIdenter. The
    // text delivered is the msg inside data, not the one of the envelope around it.
    call(payment("/outpour/api/create_outpour_order", {{"memberid", memberid},
                                                       {"account", order.account},
                                                       {"openid", order.openid},
                                                       {"outtype", order.outtype},
                                                       {"outmoney", order.outmoney},
                                                       {"realname", order.realname},
                                                       {"mobile", order.mobile},
                                                       {"checkcode", order.checkcode}}),
         callbacks, [](const Envelope& envelope) { return std::optional(envelope.data["msg"].text()); });
}

// Delegates to the transport, which keys the session parameter by member id as decimal text, so
// 1001 is passed as "1001".
QString ZRLiveHttpClient::secdataFor(qint64 memberid) const {
    return http_.sessionParameter(QString::number(memberid));
}
