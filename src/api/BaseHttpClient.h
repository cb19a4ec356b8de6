#pragma once

#include "api/ApiError.h"
#include "api/Json.h"
#include "api/wire/Wire.h"
#include "platform/ZRLiveTimer.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

/// The reply envelope {"result", "msg", "data", "ext"} of a call that succeeded.
struct Envelope {
    int result = 0;
    QString msg;
    JsonView data;
    JsonView ext;
    /// `status` beside `data`, which purchases answer.
    JsonView status;
};

/// One call to the servers.
struct ApiRequest {
    enum class Base { Api, Pay, Upload, Playback, Cdn };
    /// How the caller's fields travel (docs/protocol.md).
    enum class Seal { None, SignIn, Payment, RedPacket };

    Base base = Base::Api;
    QString path;
    wire::Fields fields;
    Seal seal = Seal::None;
    /// A stored answer younger than the cache's life is delivered first; a successful one is stored.
    bool cacheFirst = false;
    /// Payment calls that say so carry the device's address as `updateip`.
    bool withDeviceAddress = false;
    /// An address the server named, used in place of base and path.
    QUrl absolute;
    /// A payment call whose signed fields also travel plainly beside the seal, as the exchange list's do.
    bool alsoPlain = false;
};

/// What a call gives back. `context` owns the call: when it dies, nothing more is delivered. Callbacks run on the
/// main thread.
template <typename T>
struct Callbacks {
    QObject* context = nullptr;
    std::function<void(const T&)> success;
    std::function<void(const ApiError&)> failure;
    /// A stored answer, before the server's.
    std::function<void(const T&)> cached;
};

/// What is sent with every call and which keys seal it; rebuilt when the session changes.
struct ClientIdentity {
    QString memberid;
    QString accessToken;
    QString refreshToken;
    QString deviceid;
    QString version;
    QString channel = "local";
};

/// The transport under the endpoint methods: form posts with the client-wide fields, seals, the 8 s time-out,
/// inflating, the envelope, the response cache and forced sign-out on 4003.
class BaseHttpClient : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kTimeout{8};
    static constexpr std::chrono::seconds kCacheLife{604800};

    struct Keys {
        wire::Key secdata, signin, pay, payseal, redpacket;
    };
    using Bases = std::function<QUrl(ApiRequest::Base)>;

    BaseHttpClient(Bases bases, Keys keys, QString cacheFolder);
    ~BaseHttpClient() override;

    void setIdentity(ClientIdentity identity);
    const ClientIdentity& identity() const { return identity_; }
    /// The sealed session parameter `secdata` as it would travel for the member, percent-encoded for an address.
    QString sessionParameter(const QString& memberid) const;
    /// A client-wide field besides those of the identity ("_readmessage"); an empty value removes it.
    void setClientField(const QString& name, const QString& value);

    /// The session sealed for a web page of the product: the member, the access token, the device and the time.
    QString webSessionParameter(const QString& memberid) const;

    /// Sends the call. Envelopes whose result is 1 reach `success`; all else reaches `failure`.
    void send(const ApiRequest& request, const Callbacks<Envelope>& callbacks);

    /// Posts a file as the named part to the upload base. `progress` gets bytes sent and the total.
    void upload(const QString& path, const QString& part, const QByteArray& content, const QString& fileName,
                const QString& mimeType, const Callbacks<Envelope>& callbacks,
                std::function<void(qint64, qint64)> progress = {});

    /// The body as the server meant it: inflated when it is a zlib stream, checked and parsed.
    static std::optional<Envelope> parseReply(const QByteArray& body, bool saysDeflated, ApiError* error);

    QNetworkAccessManager& network() { return network_; }
    QUrl baseUrl(ApiRequest::Base base) const { return bases_(base); }

signals:
    /// The server refused the session (4003). Emitted once, until a new session is set.
    void sessionRefused();
    /// A reply's "ext" carried message counters.
    void messageCounters(const JsonView& counters);

private:
    struct Pending;

    wire::Fields clientFields() const;
    QByteArray body(const ApiRequest& request) const;
    QString cacheKey(const ApiRequest& request) const;
    std::optional<Envelope> cachedEnvelope(const QString& key) const;
    void store(const QString& key, const QByteArray& json) const;
    void start(QNetworkReply* reply, const Callbacks<Envelope>& callbacks, const QString& cacheKey, bool idleTimeout);
    void finish(Pending* pending, QNetworkReply* reply);
    void deliver(const Callbacks<Envelope>& callbacks, const std::optional<Envelope>& envelope, const ApiError& error);

    const Bases bases_;
    const Keys keys_;
    const QString cacheFolder_;
    ClientIdentity identity_;
    wire::Fields extraFields_;
    bool sessionRefused_ = false;
    QNetworkAccessManager network_;
    std::map<QNetworkReply*, std::unique_ptr<Pending>> pending_;
};
