/*
 * Posts sealed form fields and file uploads to the servers and turns each reply into an `Envelope`
 * or an `ApiError`. `send()` and `upload()` add the client's own fields and pass the reply to
 * `start()`, which keeps it in `pending_` under a time-out and a size limit. When it finishes,
 * `finish()` sorts out why it ended, `parseReply()` checks the content and `deliver()` runs the
 * callbacks. A call marked `cacheFirst` may also be answered from disk before the network replies.
 * The identity from `setIdentity()` goes into every call, so it has to be set before a call that
 * needs the session.
 */
#include "api/BaseHttpClient.h"

#include "platform/Clock.h"
#include "platform/DeviceFacts.h"
#include "platform/Files.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QUuid>

namespace {

Q_LOGGING_CATEGORY(lcHttp, "chengyutai.http")

constexpr qsizetype kMaxCacheEntry = 8 * 1024 * 1024;

ApiError badReply(const QString& detail) {
    return {.kind = ApiError::Kind::BadReply, .detail = detail};
}

QString describe(wire::InflateFailure failure) {
    switch (failure) {
    case wire::InflateFailure::NotDeflated:
        return "the reply says it is deflated but is not a zlib stream";
    case wire::InflateFailure::Cut:
        return "the reply is cut short or has bytes after its end";
    case wire::InflateFailure::TooLarge:
        return "the reply inflates beyond its limit";
    case wire::InflateFailure::None:
        break;
    }
    return {};
}

} // namespace

// One call in flight, owned by `pending_`. The flags are set before an abort, because afterwards
// the reply only says that it was cancelled and `finish()` could not tell the reasons apart.
struct BaseHttpClient::Pending {
    QPointer<QObject> context;
    Callbacks<Envelope> callbacks;
    QString cacheKey;
    ZRLiveTimer timeout;
    bool timedOut = false;
    bool tooLarge = false;
    bool dropped = false;
    QMetaObject::Connection contextDeath;
};

BaseHttpClient::BaseHttpClient(Bases bases, Keys keys, QString cacheFolder)
    : bases_(std::move(bases)), keys_(keys), cacheFolder_(std::move(cacheFolder)) {}

// Disconnecting comes first: `abort()` emits `finished` at once, and its handler would erase from
// `pending_` during the loop. No callback runs for these calls.
BaseHttpClient::~BaseHttpClient() {
    for (auto& [reply, pending] : pending_) {
        pending->dropped = true;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

void BaseHttpClient::setIdentity(ClientIdentity identity) {
    // Compared before the identity is replaced. Only a new, non-empty token lets `sessionRefused`
    // be emitted again; signing out or setting the same token leaves it silent.
    if (identity.accessToken != identity_.accessToken && !identity.accessToken.isEmpty())
        sessionRefused_ = false;
    identity_ = std::move(identity);
}

void BaseHttpClient::setClientField(const QString& name, const QString& value) {
    if (value.isEmpty())
        extraFields_.erase(name);
    else
        extraFields_[name] = value;
}

// The result is already percent-encoded for use in an address; encoding it again would turn each
// "%" into "%25".
QString BaseHttpClient::sessionParameter(const QString& memberid) const {
    const QJsonObject session{{"memberid", memberid},
                              {"accesstoken", identity_.accessToken},
                              {"refreshtoken", identity_.refreshToken},
                              {"deviceid", identity_.deviceid},
                              {"time", static_cast<qint64>(Clock::sharedInstance().secondsSince1970())}};
    return QString::fromLatin1(QUrl::toPercentEncoding(
        QString::fromLatin1(wire::seal(keys_.secdata, QJsonDocument(session).toJson(QJsonDocument::Compact)))));
}

wire::Fields BaseHttpClient::clientFields() const {
    const QJsonObject session{{"memberid", identity_.memberid},
                              {"accesstoken", identity_.accessToken},
                              {"refreshtoken", identity_.refreshToken},
                              {"deviceid", identity_.deviceid},
                              {"time", static_cast<qint64>(Clock::sharedInstance().secondsSince1970())}};
    // The extra fields are copied first, so the names assigned below win over an extra field of
    // the same name.
    wire::Fields fields = extraFields_;
    fields["platform"] = "linux";
    fields["version"] = identity_.version;
    fields["channel"] = identity_.channel;
    fields["deviceid"] = identity_.deviceid;
    fields["secdata"] = wire::seal(keys_.secdata, QJsonDocument(session).toJson(QJsonDocument::Compact));
    return fields;
}

// Unlike `sessionParameter()`, this leaves out the refresh token and returns the sealed text
// without percent-encoding.
QString BaseHttpClient::webSessionParameter(const QString& memberid) const {
    const QJsonObject session{{"memberid", memberid},
                              {"accesstoken", identity_.accessToken},
                              {"deviceid", identity_.deviceid},
                              {"time", static_cast<qint64>(Clock::sharedInstance().secondsSince1970())}};
    return QString::fromLatin1(wire::seal(keys_.secdata, QJsonDocument(session).toJson(QJsonDocument::Compact)));
}

// Starts from the client's fields and adds the request's according to its seal: in the open,
// sealed as one field, or signed and then sealed.
QByteArray BaseHttpClient::body(const ApiRequest& request) const {
    wire::Fields fields = clientFields();
    switch (request.seal) {
    case ApiRequest::Seal::None:
        // The request wins here: a field called "version" replaces the client's.
        for (const auto& [name, value] : request.fields)
            fields[name] = value;
        break;
    case ApiRequest::Seal::SignIn:
        fields["_field"] = wire::seal(keys_.signin, wire::queryText(request.fields));
        break;
    case ApiRequest::Seal::Payment:
    case ApiRequest::Seal::RedPacket: {
        wire::Fields paid = request.fields;
        // A "sign" brought by the caller is dropped, so that the signature is computed over the
        // other fields alone.
        paid.erase("sign");
        // Six decimals, as in "1700000000.250000".
        paid["paytime"] = QString::asprintf("%f", Clock::sharedInstance().secondsSince1970());
        // A call that moves money is taken once: the server refuses the same nonce again.
        paid["nonce"] = QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex());
        if (request.withDeviceAddress)
            paid["updateip"] = DeviceFacts::ipAddress();
        const wire::Key& key = request.seal == ApiRequest::Seal::RedPacket ? keys_.redpacket : keys_.pay;
        // Signing comes after every other field is in place; one added later would not be covered.
        // The two kinds differ in the signing key, while the sealing key below is the same for
        // both.
        paid["sign"] = wire::sign(key, wire::queryText(paid));
        fields["payparams"] = wire::seal(keys_.payseal, wire::queryText(paid));
        // `try_emplace` keeps the client's value when names collide, the opposite of the unsealed
        // case above.
        if (request.alsoPlain)
            for (const auto& [name, value] : paid)
                fields.try_emplace(name, value);
        break;
    }
    }
    return wire::queryText(fields);
}

// The client's fields stay out of the key: their sealed session holds the current time, so a key
// built from them would change from one second to the next and find nothing.
QString BaseHttpClient::cacheKey(const ApiRequest& request) const {
    // The user is part of the key: one user's lists are not another's.
    return baseUrl(request.base).toString() + '|' + request.path + '|' + identity_.memberid + '|' +
           wire::queryText(request.fields);
}

std::optional<Envelope> BaseHttpClient::cachedEnvelope(const QString& key) const {
    const auto stored = files::read(cacheFolder_ + '/' + files::digestName(key));
    if (!stored)
        return std::nullopt;
    const QJsonObject entry = QJsonDocument::fromJson(*stored).object();
    // An entry without a time gets -1e18 and so an enormous age, which makes it expired.
    const double age = Clock::sharedInstance().secondsSince1970() - entry.value("time").toDouble(-1e18);
    // The file name is only a digest, so the full key is compared as well. A negative age means
    // the clock was set back, and the entry is passed over.
    if (entry.value("key").toString() != key || age < 0 || age > kCacheLife.count())
        return std::nullopt;
    ApiError ignored;
    // `store()` keeps the inflated text, hence `false`. An entry that no longer parses is simply a
    // miss.
    return parseReply(entry.value("reply").toString().toUtf8(), false, &ignored);
}

void BaseHttpClient::store(const QString& key, const QByteArray& json) const {
    // A reply over the limit is not stored, and an older entry under the same key stays until it
    // expires.
    if (json.size() > kMaxCacheEntry)
        return;
    const QJsonObject entry{
        {"key", key}, {"time", Clock::sharedInstance().secondsSince1970()}, {"reply", QString::fromUtf8(json)}};
    if (!files::write(cacheFolder_ + '/' + files::digestName(key), QJsonDocument(entry).toJson(QJsonDocument::Compact)))
        qCInfo(lcHttp) << "could not store a reply in the cache";
}

// Returns an envelope for any whole `result`, refusals included; `deliver()` tells success from
// failure. Only a reply that cannot be read sets `error`.
std::optional<Envelope> BaseHttpClient::parseReply(const QByteArray& body, bool saysDeflated, ApiError* error) {
    QByteArray json = body;
    // The content is looked at as well as the header, so a deflated body that was not announced is
    // still inflated.
    if (saysDeflated || wire::looksDeflated(body)) {
        wire::InflateFailure failure = wire::InflateFailure::None;
        auto inflated = wire::inflate(body, wire::kMaxInflatedSize, &failure);
        if (!inflated) {
            *error = badReply(describe(failure));
            return std::nullopt;
        }
        json = std::move(*inflated);
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = badReply("the reply is not JSON: " + parseError.errorString());
        return std::nullopt;
    }
    if (!document.isObject()) {
        *error = badReply("the reply is not a JSON object");
        return std::nullopt;
    }
    const JsonView reply(document.object());
    const auto result = reply["result"].optionalNumber();
    // Refuses a missing result, a fraction such as 1.5 and a number such as 3000000000, which is
    // above `INT_MAX` and would not survive the cast to `int` below.
    if (!result || *result != std::trunc(*result) || std::abs(*result) > INT_MAX) {
        *error = badReply("the reply has no whole number as its result");
        return std::nullopt;
    }
    if (!reply["msg"].isAbsent() && reply["msg"].raw().isObject()) {
        *error = badReply("the reply's msg is not a text");
        return std::nullopt;
    }
    return Envelope{.result = static_cast<int>(*result),
                    .msg = reply["msg"].text(),
                    .data = reply["data"],
                    .ext = reply["ext"].isObject() ? reply["ext"] : JsonView(),
                    .status = reply["status"]};
}

void BaseHttpClient::send(const ApiRequest& request, const Callbacks<Envelope>& callbacks) {
    ApiRequest call = request;
    // Payments go to the payment server whatever base the request names. This comes before the
    // cache key is made, since the base is part of it.
    if (call.seal == ApiRequest::Seal::Payment || call.seal == ApiRequest::Seal::RedPacket)
        call.base = ApiRequest::Base::Pay;

    // Stays empty unless the call is `cacheFirst`, and `finish()` stores nothing under an empty
    // key.
    QString key;
    if (call.cacheFirst) {
        key = cacheKey(call);
        if (callbacks.cached && callbacks.context) {
            // A hit does not replace the call: `cached` gets the stored reply, and the request
            // still goes out and ends in `success` or `failure`.
            if (auto hit = cachedEnvelope(key); hit && hit->result == 1) {
                // Queued on the context, so it runs after `send()` has returned and not at all if
                // the context dies first.
                QMetaObject::invokeMethod(
                    callbacks.context, [cached = callbacks.cached, hit = *hit] { cached(hit); }, Qt::QueuedConnection);
            }
        }
    }

    const QString base = baseUrl(call.base).toString();
    QNetworkRequest http(call.absolute.isEmpty()
                             ? QUrl(base + (call.path.startsWith('/') ? call.path : '/' + call.path))
                             : call.absolute);
    http.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // Asking for the encoding ourselves keeps the inflating, and its bound, in our hands.
    http.setRawHeader("Accept-Encoding", "deflate");
    start(network_.post(http, body(call)), callbacks, key, false);
}

void BaseHttpClient::upload(const QString& path, const QString& part, const QByteArray& content,
                            const QString& fileName, const QString& mimeType, const Callbacks<Envelope>& callbacks,
                            std::function<void(qint64, qint64)> progress) {
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : clientFields()) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, QString("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    QHttpPart file;
    QString safeName = fileName;
    // Quotes, backslashes and line breaks would end or alter the quoted name in the part's header;
    // `a"b.png` becomes `ab.png`.
    safeName.remove(QRegularExpression(R"(["\\\r\n])"));
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QString(R"(form-data; name="%1"; filename="%2")").arg(part, safeName));
    file.setHeader(QNetworkRequest::ContentTypeHeader, mimeType);
    file.setBody(content);
    multipart->append(file);

    QNetworkRequest http(
        QUrl(baseUrl(ApiRequest::Base::Upload).toString() + (path.startsWith('/') ? path : '/' + path)));
    http.setRawHeader("Accept-Encoding", "deflate");
    QNetworkReply* reply = network_.post(http, multipart);
    // The transport reads from the multipart while it sends, so it has to live as long as the
    // reply, which now deletes it.
    multipart->setParent(reply);
    if (progress && callbacks.context) {
        // The transport ends with a report of 0 of 0, which says nothing.
        connect(reply, &QNetworkReply::uploadProgress, callbacks.context,
                [progress = std::move(progress)](qint64 sent, qint64 total) {
                    if (total > 0)
                        progress(sent, total);
                });
    }
    // The empty key keeps upload replies out of the cache.
    start(reply, callbacks, {}, true);
}

void BaseHttpClient::start(QNetworkReply* reply, const Callbacks<Envelope>& callbacks, const QString& cacheKey,
                           bool idleTimeout) {
    auto pending = std::make_unique<Pending>();
    Pending* raw = pending.get();
    // Without a context the client stands in, so such a call is dropped only when the client goes.
    raw->context = callbacks.context ? callbacks.context : this;
    raw->callbacks = callbacks;
    raw->cacheKey = cacheKey;
    const auto expire = [raw, reply] {
        // The flag has to be set before `abort()`, which runs the finished handler before it
        // returns.
        raw->timedOut = true;
        reply->abort();
    };
    raw->timeout.startOnce(kTimeout, expire);
    // A body is never larger than what it may inflate to; a server that sends more is cut off early.
    connect(reply, &QNetworkReply::downloadProgress, this, [raw, reply](qint64 received, qint64) {
        if (received > wire::kMaxInflatedSize && !raw->tooLarge) {
            raw->tooLarge = true;
            reply->abort();
        }
    });
    if (idleTimeout) {
        // An upload may take longer than the time-out as long as it keeps moving.
        connect(reply, &QNetworkReply::uploadProgress, this,
                [raw, expire] { raw->timeout.startOnce(kTimeout, expire); });
    }
    // When the context dies the call is aborted and neither callback runs, as they may refer to
    // the dead object.
    raw->contextDeath = connect(raw->context, &QObject::destroyed, this, [raw, reply] {
        raw->dropped = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        auto found = pending_.find(reply);
        if (found == pending_.end())
            return;
        // Taken out of the map before `finish()`, so callbacks can start new calls while
        // `pending_` no longer holds this one. The local pointer keeps the entry alive until they
        // return.
        std::unique_ptr<Pending> done = std::move(found->second);
        pending_.erase(found);
        reply->deleteLater();
        finish(done.get(), reply);
    });
    // The finished handler ignores a reply it does not find here, so the entry has to be in place
    // before control returns to the event loop.
    pending_.emplace(reply, std::move(pending));
}

void BaseHttpClient::finish(Pending* pending, QNetworkReply* reply) {
    pending->timeout.invalidate();
    // That connection holds a raw pointer to `pending`, which is destroyed after this call, while
    // the context may live on.
    disconnect(pending->contextDeath);
    if (pending->dropped || !pending->context)
        return;

    ApiError error;
    std::optional<Envelope> envelope;
    // The client's own reasons are asked first, because an aborted reply also carries a network
    // error and would otherwise be reported as that.
    if (pending->tooLarge) {
        error = badReply("the reply is larger than any reply may be");
    } else if (pending->timedOut) {
        error = {.kind = ApiError::Kind::Transport, .detail = "no answer within 8 s"};
    } else if (reply->error() != QNetworkReply::NoError) {
        error = {.kind = ApiError::Kind::Transport, .detail = reply->errorString()};
    } else {
        const QByteArray body = reply->readAll();
        const bool saysDeflated = reply->rawHeader("Content-Encoding").trimmed().toLower() == "deflate";
        envelope = parseReply(body, saysDeflated, &error);
        // Only a result of 1 is stored, so a refusal does not replace the last good reply.
        if (envelope && envelope->result == 1 && !pending->cacheKey.isEmpty()) {
            QByteArray json = body;
            if (saysDeflated || wire::looksDeflated(body))
                json = wire::inflate(body).value_or(QByteArray());
            store(pending->cacheKey, json);
        }
    }
    deliver(pending->callbacks, envelope, error);
}

void BaseHttpClient::deliver(const Callbacks<Envelope>& callbacks, const std::optional<Envelope>& envelope,
                             const ApiError& error) {
    if (!envelope) {
        qCInfo(lcHttp) << "call failed:" << error.detail;
        if (callbacks.failure)
            callbacks.failure(error);
        return;
    }
    // Counters are passed on before the result is looked at, so a refused call still updates them.
    if (envelope->ext["message"].isDictionary())
        emit messageCounters(envelope->ext["message"]);
    if (envelope->result == ApiError::SessionInvalid && !sessionRefused_) {
        // Several calls may fail on the same dead token, but the signal goes out once. The flag is
        // set before the signal, so a handler that sets a new token clears it for good. The call's
        // own `failure` still runs below.
        sessionRefused_ = true;
        emit sessionRefused();
    }
    if (envelope->result == 1) {
        if (callbacks.success)
            callbacks.success(*envelope);
    } else if (callbacks.failure) {
        // A `result` of 4006, for example, arrives as kind `Server` with code 4006 and detail
        // "result 4006".
        callbacks.failure({.kind = ApiError::Kind::Server,
                           .code = envelope->result,
                           .message = envelope->msg,
                           .detail = QString("result %1").arg(envelope->result),
                           .status = envelope->status.integer()});
    }
}
