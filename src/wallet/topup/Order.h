#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <random>
#include <utility>

/// A payment order as the payment service's application takes it: each field that is set (an empty text counts)
/// written as its key, "=" and its value in double quotes, joined by "&", in a fixed order.
struct Order {
    std::optional<QString> partner;
    std::optional<QString> seller;             ///< seller_id
    std::optional<QString> tradeNO;            ///< out_trade_no
    std::optional<QString> productName;        ///< subject
    std::optional<QString> productDescription; ///< body
    std::optional<QString> amount;             ///< total_fee
    std::optional<QString> notifyURL;          ///< notify_url
    std::optional<QString> service;
    std::optional<QString> paymentType;  ///< payment_type
    std::optional<QString> inputCharset; ///< _input_charset
    std::optional<QString> itBPay;       ///< it_b_pay
    std::optional<QString> rsaDate;      ///< sign_date
    std::optional<QString> appID;        ///< app_id
    /// Further fields, in their order; none unless given.
    std::optional<QList<std::pair<QString, QString>>> extraParams;

    /// The order text. Every pair but `partner`'s is preceded by "&", so a text without a partner begins with one.
    QString description() const;
    /// The order text with its signature and "sign_type" "RSA" appended.
    static QString signedText(const QString& orderText, const QString& signature);
};

/// Signs order texts with RSA over SHA-1, with a private key given as PEM text.
class OrderSigner {
public:
    explicit OrderSigner(QByteArray privateKeyPem) : pem_(std::move(privateKeyPem)) {}
    /// The signature in Base64, percent-encoded; nothing when the key does not sign (an empty one never does).
    std::optional<QString> sign(const QString& text) const;

private:
    const QByteArray pem_;
};

/// Fifteen characters of 0-9 and A-Z, from a generator of its own that is seeded once, so that two numbers made in
/// the same second differ.
class TradeNumbers {
public:
    TradeNumbers();
    QString next();

private:
    std::mt19937_64 generator_;
};
