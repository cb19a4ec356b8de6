/*
 * Turns an order into the text the payment service takes, signs that text through OpenSSL and
 * makes trade numbers. The three calls follow one another: Order::description gives the text,
 * OrderSigner::sign the signature over its UTF-8 bytes, and Order::signedText joins the two. The
 * signature covers the exact text, so nothing in it may change between signing and joining.
 */
#include "wallet/topup/Order.h"

#include <QUrl>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

QString Order::description() const {
    // The table holds pointers to the members, and its order is the order of the output.
    const std::pair<const char*, const std::optional<QString>*> fields[] = {{"partner", &partner},
                                                                            {"seller_id", &seller},
                                                                            {"out_trade_no", &tradeNO},
                                                                            {"subject", &productName},
                                                                            {"body", &productDescription},
                                                                            {"total_fee", &amount},
                                                                            {"notify_url", &notifyURL},
                                                                            {"service", &service},
                                                                            {"payment_type", &paymentType},
                                                                            {"_input_charset", &inputCharset},
                                                                            {"it_b_pay", &itBPay},
                                                                            {"sign_date", &rsaDate},
                                                                            {"app_id", &appID}};
    QString text;
    for (const auto& [key, value] : fields) {
        // Asks whether the field is set, not whether it has text: with partner and seller both set
        // to empty texts the result is partner=""&seller_id="".
        if (!value->has_value())
            continue;
        if (std::string_view(key) != "partner")
            text += '&';
        // Both arguments are filled in by one call, so a "%2" inside a value is left as it is.
        text += QStringLiteral("%1=\"%2\"").arg(QLatin1String(key), **value);
    }
    if (extraParams)
        for (const auto& [key, value] : *extraParams)
            text += QStringLiteral("&%1=\"%2\"").arg(key, value);
    return text;
}

// The signature is inserted as given, so it has to be percent-encoded already, as sign returns it.
QString Order::signedText(const QString& orderText, const QString& signature) {
    return orderText + QStringLiteral("&sign=\"%1\"&sign_type=\"RSA\"").arg(signature);
}

std::optional<QString> OrderSigner::sign(const QString& text) const {
    if (pem_.isEmpty())
        return std::nullopt;
    // The BIO reads the key's bytes in place without copying them; pem_ lives as long as the
    // signer and so outlasts it.
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(pem_.constData(), static_cast<int>(pem_.size())), BIO_free);
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // A text that is not a readable private key gives a null key and ends here, before OpenSSL is
    // asked to sign with it.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1)
        return std::nullopt;
    const QByteArray message = text.toUtf8();
    size_t size = 0;
    // With no buffer the call only reports the largest size the signature can have; the second
    // call below writes it.
    if (EVP_DigestSign(context.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(message.constData()),
                       static_cast<size_t>(message.size())) != 1)
        return std::nullopt;
    QByteArray signature(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(message.constData()),
                       static_cast<size_t>(message.size())) != 1)
        return std::nullopt;
    // The second call sets the size really written. A 2048-bit key gives 256 bytes, which are 344
    // Base64 characters ending in "==", and each "=" becomes "%3D".
    signature.resize(static_cast<qsizetype>(size));
    // Of a Base64 text only "+", "/" and "=" change.
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(signature.toBase64())));
}

TradeNumbers::TradeNumbers() : generator_(std::random_device{}()) {}

QString TradeNumbers::next() {
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Both ends are included: 0 to 35 are the 36 characters, and the terminating zero at index 36
    // is never picked.
    std::uniform_int_distribution<int> pick(0, 35);
    QString number;
    for (int i = 0; i < 15; ++i)
        number += QLatin1Char(kAlphabet[pick(generator_)]);
    return number;
}
