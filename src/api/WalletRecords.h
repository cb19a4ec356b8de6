#pragma once

#include <QList>
#include <QString>

#include <optional>

class JsonView;

/// A number as the server sent it, or nothing for a null or missing one; shown as its shortest text.
using WalletNumber = std::optional<double>;
/// "" for nothing, whole numbers without a decimal point, others with the digits they need.
QString walletNumberText(const WalletNumber& number);

/// One coin product of the store, or one item of the coin exchange. Every field is optional.
struct ZRPayProductModel {
    QString applepaymentid; ///< the store's product identifier
    WalletNumber createtime;
    WalletNumber expiretime;
    WalletNumber goldcoin; ///< coins bought, or given by an exchange
    WalletNumber diamond;  ///< an exchange item's price in diamonds
    QString introduce;
    QString name;
    WalletNumber price; ///< yuan
    QString productid;  ///< the server's id, sent when an order is made
    qint64 status = 0;
    WalletNumber updatetime;
    qint64 order = 0;
    qint64 id = 0; ///< an exchange item's id
    QString paytype;
    qint64 subsidygoldcoin = 0; ///< bonus coins; any other value than 0 shows `saleinfo`
    QString saleinfo;
    QString end;
    QString levelid;
    QString state;
    QString start;
    QString subsidydiamond;
    QString comment;
    QString url;

    bool showsSale() const { return subsidygoldcoin != 0; }
    static ZRPayProductModel fromJson(const JsonView& json);
};

/// One withdrawal of the record list.
struct ZRLiveTopupModel {
    QString date;     ///< as the server words it
    qint64 money = 0; ///< yuan
    QString msg;      ///< the state, as the server words it
    qint64 status = 0;

    static ZRLiveTopupModel fromJson(const JsonView& json);
};

/// The products and the balance of the top-up screen.
struct ProductList {
    QString goldcoin; ///< the balance as text; empty when the reply has none
    QList<ZRPayProductModel> list;
};

/// The wallet's summary, for the income page and the coins.
struct WalletSummary {
    WalletNumber goldcoin;
    WalletNumber diamondmonth;
    WalletNumber diamond;
    WalletNumber totalcash;   ///< yuan
    WalletNumber overallcash; ///< yuan
    QString isopen;           ///< "1" when the cash account is open
    QString exchangeday;      ///< what may be withdrawn today, in yuan, as received
    QString payurl;
};

/// The exchange items and the diamond balance.
struct ExchangeList {
    QString diamondsum;
    QList<ZRPayProductModel> list;
};

/// What an exchange answers: `status` -1 is a refusal, any other value an exchange made.
struct ExchangeReply {
    qint64 status = 0;
    QString diamond; ///< the new balance
    QString notes;   ///< the result's title
    QString msg;     ///< and its text
};

/// What a receipt upload answers: `status` 1 credited, 2 done before, 3 an invalid order.
struct ReceiptReply {
    qint64 status = 0;
    std::optional<double> price; ///< yuan, with `goldcoin` when both came
    std::optional<double> goldcoin;
};
