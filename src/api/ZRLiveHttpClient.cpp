/*
 * Keeps the transport's session identity current and makes the calls for configuration, ending a
 * live, delivery hosts and file uploads. JSON calls go through the header's `call()`, which first
 * settles the `_readmessage` field, then sends over `http_` and hands the reply to a small parser;
 * a parser that answers nothing turns the reply into a BadReply failure. Uploads go straight to
 * `http_.upload` and do their own check of the reply. Signals flow back the other way: a refused
 * session signs the user out, and message counters go to the environment before listeners are
 * told. The notification centre has to exist before the client is built, or later account changes
 * will not refresh the identity.
 */
#include "api/ZRLiveHttpClient.h"

#include "api/ZRLiveLoginUser.h"
#include "platform/Clock.h"
#include "platform/DeviceFacts.h"
#include "platform/ZRUserDefaultTool.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"

#include <QUrl>

namespace {

BaseHttpClient::Keys keysOf(const ServerSettings::Keys& hex) {
    // The settings were checked when they were read, so every key is well formed.
    const auto key = [](const QByteArray& digits) { return *wire::Key::fromHex(digits); };
    // The keys are passed by position, so this order has to match what BaseHttpClient::Keys
    // expects; two swapped keys would still compile.
    return {key(hex.secdata), key(hex.signin), key(hex.pay), key(hex.payseal), key(hex.redpacket)};
}

// Despite its text, the value stored under this name is a date and time: when the counters were
// last asked for.
constexpr auto kReadMessageDate = "ReadMessageInterval";

} // namespace

ZRLiveHttpClient::ZRLiveHttpClient(ZRLiveAppEnvironment& environment, const QString& cacheFolder)
    : environment_(environment), http_(
                                     [&environment](ApiRequest::Base base) {
                                         // The lambda holds a reference to the environment and
                                         // reads the settings at each lookup, so the environment
                                         // must outlive the client. The keys, in contrast, are
                                         // converted once, at construction.
                                         const ServerSettings& settings = environment.settings();
                                         switch (base) {
                                         case ApiRequest::Base::Api:
                                             return settings.api;
                                         case ApiRequest::Base::Pay:
                                             return settings.pay;
                                         case ApiRequest::Base::Upload:
                                             return settings.upload;
                                         case ApiRequest::Base::Playback:
                                             return settings.playback;
                                         case ApiRequest::Base::Cdn:
                                             return settings.cdn;
                                         }
                                         return settings.api;
                                     },
                                     keysOf(environment.settings().keys), cacheFolder) {
    // The signal goes out before signOut() runs, so directly connected listeners are told of the
    // forced sign-out first.
    connect(&http_, &BaseHttpClient::sessionRefused, this, [] {
        if (ZRLiveNotificationCenter::hasSharedInstance())
            emit ZRLiveNotificationCenter::sharedInstance().forcedSignOut();
        ZRLiveLoginUser::signOut();
    });
    connect(&http_, &BaseHttpClient::messageCounters, this, &ZRLiveHttpClient::takeMessageCounters);
    if (ZRLiveNotificationCenter::hasSharedInstance()) {
        auto& centre = ZRLiveNotificationCenter::sharedInstance();
        connect(&centre, &ZRLiveNotificationCenter::signedOut, this, &ZRLiveHttpClient::setPublicConfig);
        connect(&centre, &ZRLiveNotificationCenter::userInfoDidChange, this, &ZRLiveHttpClient::setPublicConfig);
    }
    // The signals above report only later changes, so the first identity has to be set here.
    setPublicConfig();
}

void ZRLiveHttpClient::setPublicConfig() {
    const auto user = ZRLiveLoginUser::loginUser();
    // Without a signed-in user the member id is empty, while both tokens still come from the
    // environment.
    http_.setIdentity({.memberid = user ? user->memberid : QString(),
                       .accessToken = environment_.accessToken(),
                       .refreshToken = environment_.refreshToken(),
                       .deviceid = DeviceFacts::sharedInstance().identifier,
                       .version = environment_.bundleVersion()});
}

void ZRLiveHttpClient::refreshReadMessageField() {
    const QDateTime last = ZRUserDefaultTool::getObjectFor(kReadMessageDate).toDateTime();
    const QDateTime now = Clock::sharedInstance().now();
    // With an interval of 60, a call 59 s after the last asking clears the field and one at 60 s
    // sets it. A stored date in the future, as after the clock was set back, also counts as due;
    // otherwise the counters would not be asked for until the clock caught up.
    if (!last.isValid() || last.secsTo(now) >= environment_.config_readmsg_interval().count() || last > now) {
        http_.setClientField("_readmessage", "1");
        // The date is that of the asking, not of the reply, so a request that fails uses up the
        // interval too.
        ZRUserDefaultTool::addObject(now, kReadMessageDate);
    } else {
        // The field belongs to the client and not to one request, so the "1" of an earlier call
        // has to be taken back.
        http_.setClientField("_readmessage", {});
    }
}

void ZRLiveHttpClient::takeMessageCounters(const JsonView& counters) {
    const auto count = [&](const char* key) { return static_cast<int>(counters[key].integer()); };
    const MessageCounters taken{.total = count("total"),
                                .system = count("sys_count"),
                                .fans = count("fans_count"),
                                .comments = count("comment_count"),
                                .praises = count("praise_count"),
                                .treatises = count("treatise_count"),
                                .mentions = count("at_count")};
    // Stored before the signal, so that a listener reading the environment finds the new figures.
    // A total of 0 is stored as well but raises no signal.
    environment_.setReadMessageInfo(taken);
    if (taken.total > 0 && ZRLiveNotificationCenter::hasSharedInstance())
        emit ZRLiveNotificationCenter::sharedInstance().headNewMessages();
}

void ZRLiveHttpClient::getServerConfig(const Callbacks<ServerConfiguration>& callbacks) {
    call(ApiRequest{.path = "/common/api/config", .cacheFirst = true}, callbacks,
         [](const Envelope& envelope) -> std::optional<ServerConfiguration> {
             // Refusing anything but an object keeps a malformed reply from passing as a
             // configuration made of defaults. For a stored answer the refusal is silent; for the
             // live one it reaches `failure`.
             if (!envelope.data.isObject())
                 return std::nullopt;
             return serverConfigurationFromJson(envelope.data);
         });
}

// Data that is no object becomes an empty QJsonObject and still counts as success, so the receiver
// has to check for the keys it needs.
void ZRLiveHttpClient::requestChatHost(const Callbacks<QJsonObject>& callbacks) {
    call(ApiRequest{.path = "/common/api/get_live_room_config"}, callbacks,
         [](const Envelope& envelope) { return std::optional(envelope.data.raw().toObject()); });
}

void ZRLiveHttpClient::finishLiveWithScid(const QString& scid, const Callbacks<Done>& callbacks) {
    call(ApiRequest{.path = "/live/api/finish_live_video", .fields = {{"scid", scid}}}, callbacks,
         [](const Envelope&) { return std::optional(Done{}); });
}

QStringList ZRLiveHttpClient::playBaseIPs(const QString& base) {
    return ZRUserDefaultTool::getObjectFor(base).toStringList();
}

void ZRLiveHttpClient::requestPlayBaseIPWithTargetBase(const QString& target) {
    // One request goes out per base. With two bases and a target that starts with the second, both
    // lists are stored but only the second raises the signal; an empty target refreshes the lists
    // without any signal.
    for (const QString& base : environment_.configuration().playBases) {
        scheduleAddresses("play", base,
                          {.context = this, .success = [base, target](const QStringList& addresses) {
                               // An empty answer leaves the addresses stored earlier in place.
                               if (addresses.isEmpty())
                                   return;
                               ZRUserDefaultTool::addObject(addresses, base);
                               if (!target.isEmpty() && target.startsWith(base) &&
                                   ZRLiveNotificationCenter::hasSharedInstance())
                                   emit ZRLiveNotificationCenter::sharedInstance().playBaseIPRequested(base);
                           }});
    }
}

void ZRLiveHttpClient::schedulePublishAddresses(const QString& rtmpUrl, const Callbacks<QStringList>& callbacks) {
    // Uptime is used rather than the date, so changing the device's clock neither prolongs nor
    // ends an entry's life. An entry aged 599 s is still used; at 600 s the scheduler is asked
    // again.
    const auto now = Clock::sharedInstance().uptime();
    if (const auto found = publishAddresses_.find(rtmpUrl);
        found != publishAddresses_.end() && now - found->second.at < kCdnLife) {
        // Queued so that `success` runs after this method has returned, as it does for a network
        // answer, and is dropped if the context object is destroyed first.
        QMetaObject::invokeMethod(
            callbacks.context ? callbacks.context : this,
            [success = callbacks.success, addresses = found->second.addresses] {
                if (success)
                    success(addresses);
            },
            Qt::QueuedConnection);
        return;
    }
    Callbacks<QStringList> keep = callbacks;
    // The wrapper changes only `success`; context and failure stay the caller's. An entry's age
    // counts from the arrival of the reply, and a new reply overwrites the expired entry for the
    // same URL.
    keep.success = [this, rtmpUrl, success = callbacks.success](const QStringList& addresses) {
        publishAddresses_[rtmpUrl] = {addresses, Clock::sharedInstance().uptime()};
        if (success)
            success(addresses);
    };
    scheduleAddresses("publish", rtmpUrl, keep);
}

void ZRLiveHttpClient::scheduleAddresses(const QString& kind, const QString& base,
                                         const Callbacks<QStringList>& callbacks) {
    call(ApiRequest{.base = ApiRequest::Base::Cdn,
                    .path = "/cdn/api/schedule",
                    .fields = {{"kind", kind}, {"base", base}}},
         callbacks, [](const Envelope& envelope) -> std::optional<QStringList> {
             const JsonView list = envelope.data["list"];
             // A missing list is a failure, whereas a list with no usable host is a success with
             // an empty result.
             if (!list.isList())
                 return std::nullopt;
             QStringList hosts;
             for (qsizetype i = 0; i < list.size(); ++i) {
                 const QString host = list[i].text().trimmed();
                 // Only host names, IP addresses and ports: the host becomes part of a stream address.
                 static const QRegularExpression valid("^[A-Za-z0-9.-]+(:[0-9]{1,5})?$");
                 // Unfit entries are skipped one by one and the server's order is kept: from
                 // "a:1935", "b/live" and "c" the result is "a:1935", "c".
                 if (valid.match(host).hasMatch())
                     hosts << host;
             }
             return hosts;
         });
}

void ZRLiveHttpClient::uploadFile(Upload kind, const QByteArray& content, const QString& fileName,
                                  const QString& mimeType, const Callbacks<QString>& callbacks,
                                  std::function<void(qint64, qint64)> progress) {
    Callbacks<Envelope> raw{.context = callbacks.context, .failure = callbacks.failure};
    // This repeats for uploads what `call()` does for JSON calls: a reply that arrived but lacks
    // the address ends in `failure`, so the caller hears one outcome and never gets an empty
    // address.
    raw.success = [success = callbacks.success, failure = callbacks.failure](const Envelope& envelope) {
        const QString url = envelope.data["url"].text();
        if (!url.isEmpty()) {
            if (success)
                success(url);
        } else if (failure) {
            failure({.kind = ApiError::Kind::BadReply, .detail = "the upload's reply has no address"});
        }
    };
    const bool avatar = kind == Upload::Avatar;
    // The path and the form field's name change together: "headface" belongs to the avatar path
    // and "file" to the general one.
    http_.upload(avatar ? "/common/api/upload_headface" : "/common/api/upload_file", avatar ? "headface" : "file",
                 content, fileName, mimeType, raw, std::move(progress));
}
