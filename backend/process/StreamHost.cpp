/*
 * Provides the two stream hosts and the demo content they share. RelayStreams starts a
 * StreamService, has the demo media made and loops the demo clips into the relay; NoStreams holds
 * a StreamService it never starts and answers with fixed addresses. Both turn the media catalogue
 * into records through catalogueStreams() and demoContent(). With the relay, start() comes first,
 * startDemo() needs it running, and stop() ends the lives before the service.
 */
#include "backend/process/StreamHost.h"

#include "backend/demo/DemoLives.h"
#include "backend/demo/DemoMedia.h"
#include "backend/streams/StreamService.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStreams, "backend.streams")

namespace backend {

namespace {

/// The clips of the demo catalogue that the four demo anchors stream; the fourth is the landscape one.
constexpr int kAnchorClips[] = {0, 1, 2, 3};

// Data folder plus result is the file itself, which is how the host's test finds it. An empty path
// would become a bare "/files/", so optional files are tested for emptiness before they come here.
QString stored(const QString& relative) {
    return "/files/" + relative;
}

/// The demo anchors' lives, then the replays.
std::vector<DemoStream> catalogueStreams(const demo::DemoCatalogue& catalogue) {
    // The order counts: the four lives take places 0 to 3 and the replays follow. kAnchorClips and
    // replay.clip are indexes into catalogue.lives, so that list must hold at least four clips. A
    // replay has its own name and title but takes its size and cover from its clip.
    std::vector<DemoStream> streams;
    for (const int index : kAnchorClips) {
        const demo::DemoClip& clip = catalogue.lives[index];
        streams.push_back({clip.name, clip.width, clip.height, false, clip.title, stored(clip.cover)});
    }
    for (const demo::DemoReplay& replay : catalogue.replays) {
        const demo::DemoClip& clip = catalogue.lives[replay.clip];
        streams.push_back({replay.scid, clip.width, clip.height, true, replay.title, stored(clip.cover)});
    }
    return streams;
}

QJsonObject giftItem(const demo::DemoGift& gift) {
    // One constant serves both times, so an item depends on its gift alone and comes out the same
    // in each run.
    constexpr qint64 kCatalogueTime = 1767000000;
    QJsonObject item{{"giftid", gift.giftid},
                     {"name", gift.name},
                     {"goldcoin", gift.goldcoin},
                     {"diamond", gift.goldcoin},
                     {"experience", gift.experience},
                     {"popularity", gift.popularity},
                     {"category", 0},
                     {"type", gift.type},
                     {"status", gift.status},
                     {"isbursts", gift.isbursts},
                     {"animationtype", gift.animationtype},
                     {"childtype", gift.childtype},
                     {"isfold", gift.isfold},
                     {"number", gift.number},
                     {"listorder", gift.listorder},
                     {"cover", stored(gift.cover)},
                     {"subName", gift.animationtype == 999 ? gift.name : QString()},
                     {"updatetime", kCatalogueTime},
                     {"createtime", kCatalogueTime}};
    // Without a pack the key is left out rather than set empty, so a reader can ask whether it is
    // there.
    if (!gift.pack.isEmpty())
        item.insert("fileurl", stored(gift.pack));
    // An envelope's packets: the anchor's goes to more people.
    if (gift.animationtype == 6)
        item.insert("count", gift.type == 2 ? 20 : 10);
    return item;
}

class RelayStreams : public StreamHost {
public:
    explicit RelayStreams(const Options& options)
        : service_({.dataFolder = options.dataFolder,
                    .rtmpPort = options.rtmpPort,
                    .httpPort = options.hlsPort,
                    .flvPort = options.flvPort}),
          media_(service_, options.demoMedia), lives_(service_) {
        // There is no receiver object, so the connection lasts as long as service_. As service_ is
        // a member, the captured `this` does not go stale before it. replayLost may be unset and
        // is tested before the call.
        QObject::connect(&service_, &StreamService::replayFailed, [this](const QString& stream) {
            qCWarning(lcStreams) << "the recording of" << stream << "could not become a replay";
            // A replay made earlier in the live still stands.
            if (replayLost && !service_.hasReplay(stream))
                replayLost(stream);
        });
    }

    bool start(QString* error) override {
        if (!service_.start()) {
            *error = "streams: " + service_.error();
            return false;
        }
        if (!media_.preparePictures()) {
            *error = "demo media: " + media_.error();
            // The relay is already running at this point. Stopping it here means that a failed
            // start leaves nothing behind, even if the caller does not go on to call stop().
            service_.stop();
            return false;
        }
        return true;
    }

    // Hands media_ one member id per viewer, matched by position in catalogue.viewers. A nickname
    // missing from the hash gives 0: with only one member named, that viewer gets the id and the
    // others get 0. The media must be complete before the lives start, since they play its clip
    // files.
    bool startDemo(const QHash<QString, qint64>& membersByNickname, QString* error) override {
        const demo::DemoCatalogue catalogue = media_.catalogue();
        QList<qint64> viewers;
        for (const demo::DemoViewer& viewer : catalogue.viewers)
            viewers << membersByNickname.value(viewer.nickname);
        if (!media_.prepare(viewers)) {
            *error = "demo media: " + media_.error();
            return false;
        }
        // They play at the addresses of lives, like any other.
        for (const int index : kAnchorClips)
            lives_.start(catalogue.lives[index].name, catalogue.lives[index].file);
        return true;
    }

    // The lives publish into the relay, so they end first; the other way round they would lose
    // their server while still sending.
    void stop() override {
        lives_.stop();
        service_.stop();
    }

    // The ports are asked of service_ and not read from the options, where 0 merely requests a
    // free one.
    QStringList addresses() const override {
        return {QStringLiteral("rtmp rtmp://127.0.0.1:%1/live").arg(service_.rtmpPort()),
                QStringLiteral("flv http://127.0.0.1:%1").arg(service_.flvPort()),
                QStringLiteral("hls http://127.0.0.1:%1/hls").arg(service_.httpPort())};
    }

    // Needs the catalogue only, so it can be called between start() and startDemo(), before the
    // replays are made.
    DemoContent demo() const override {
        const demo::DemoCatalogue catalogue = media_.catalogue();
        return demoContent(catalogue, catalogueStreams(catalogue));
    }

    StreamAddresses addressesFor(const QString& stream) const override {
        const StreamService::Addresses addresses = service_.addressesFor(stream);
        return {addresses.rtmpurl, addresses.playurl, addresses.m3u8url};
    }

    // Time 0 of a live's events is when its anchor starts publishing, as its recording's is.
    void liveStarted(const QString&) override {}
    bool liveEnded(const QString& stream) override { return service_.endLive(stream); }
    void liveDeleted(const QString& stream) override { service_.removeLive(stream); }
    bool recordEvent(const QString& stream, const QJsonObject& event) override {
        return service_.recordEvent(stream, event) != 0;
    }
    QJsonArray eventWindow(const QString& stream, qint64 ts) override { return service_.eventWindow(stream, ts); }

    // An address counts as the relay's own when it is the publish base, a slash and a valid stream
    // name. The slash matters: without it a path such as "/live2/abc" would pass for one under
    // "/live". An empty list means the address is not served here.
    QStringList publishHosts(const QString& rtmpurl) const override {
        const QString base = service_.publishBase() + "/";
        return rtmpurl.startsWith(base) && isStreamName(rtmpurl.mid(base.size())) ? service_.publishHosts()
                                                                                  : QStringList{};
    }
    QStringList playBases() const override { return {service_.playBase()}; }
    QStringList replayBases() const override { return {service_.replayBase()}; }
    // The base has to match as a whole; the address of a single stream below it gives an empty
    // list.
    QStringList playHosts(const QString& base) const override {
        return base == service_.playBase() ? QStringList{QStringLiteral("127.0.0.1:%1").arg(service_.flvPort())}
                                           : QStringList{};
    }

private:
    // Declared before media_ and lives_ because both are constructed with a reference to it.
    // Members are destroyed in reverse, so it also outlives them.
    StreamService service_;
    demo::DemoMedia media_;
    demo::DemoLives lives_;
};

} // namespace

// Builds the records' content from the catalogue. Avatars and portraits are parallel lists in the
// order of demoMembers(), so each member must add exactly one entry to both.
DemoContent demoContent(const demo::DemoCatalogue& catalogue, std::vector<DemoStream> streams) {
    DemoContent content;
    content.streams = std::move(streams);
    // A member who comments in the replays has the face shown there.
    for (std::size_t i = 0; i < demoMembers().size(); ++i) {
        // Member i starts with avatar i of the catalogue. A viewer of the same nickname overrides
        // it, and if several share the name the last one wins.
        QString avatar = catalogue.avatars.value(static_cast<qsizetype>(i));
        for (const demo::DemoViewer& viewer : catalogue.viewers)
            if (viewer.nickname == QString::fromUtf8(demoMembers()[i].nickname))
                avatar = viewer.avatar;
        content.avatars << stored(avatar);
        // The square picture of the same face.
        const qsizetype face = catalogue.avatars.indexOf(avatar);
        // Portraits are found by the avatar's place: the face at avatars[2] has its square picture
        // at portraits[2]. A viewer's avatar that is not in that list gives -1, and the avatar
        // itself then stands in, which keeps both lists equally long.
        content.portraits << (face >= 0 ? stored(catalogue.portraits.value(face)) : stored(avatar));
    }
    for (const QString& banner : catalogue.banners)
        content.banners << stored(banner);
    for (const QString& photo : catalogue.photos)
        content.photos << stored(photo);
    // A topic without a reward keeps an empty string, so that it does not seem to have a picture.
    for (const demo::DemoTopicPage& topic : catalogue.topics)
        content.topics.push_back(
            {topic.topic, stored(topic.picture), topic.reward.isEmpty() ? QString() : stored(topic.reward)});
    for (const demo::DemoGift& gift : catalogue.gifts)
        content.gifts << giftItem(gift);
    // Private chat sells a few of the room's gifts under ids of its own.
    constexpr qint64 kPrivateIds = 30;
    for (const demo::DemoGift& gift : catalogue.gifts) {
        // Sold privately are gifts of type 0 with status 1, except those of animation types 6 (the
        // envelopes) and 4.
        if (gift.type != 0 || gift.status != 1 || gift.animationtype == 6 || gift.animationtype == 4)
            continue;
        QJsonObject item = giftItem(gift);
        // Replaces the id giftItem() has set and leaves the price and pictures alone: room gift 5
        // becomes private gift 35.
        item.insert("giftid", kPrivateIds + gift.giftid);
        content.privateGifts << item;
    }
    return content;
}

std::unique_ptr<StreamHost> makeStreamHost(const StreamHost::Options& options) {
    return std::make_unique<RelayStreams>(options);
}

// Marking the replays as ended gives them a replay address from the outset, though no live of
// theirs ever ends here.
NoStreams::NoStreams(const QString& dataFolder, const QString& demoMedia)
    : service_({.dataFolder = dataFolder}), media_(service_, demoMedia) {
    // The demo's replays count as made.
    for (const demo::DemoReplay& replay : media_.catalogue().replays)
        ended_.insert(replay.scid);
}

bool NoStreams::start(QString* error) {
    if (media_.preparePictures())
        return true;
    *error = "demo media: " + media_.error();
    return false;
}

DemoContent NoStreams::demo() const {
    const demo::DemoCatalogue catalogue = media_.catalogue();
    return demoContent(catalogue, catalogueStreams(catalogue));
}

// Joins the name to fixed bases, without asking whether such a stream exists. The replay address
// stays empty until the stream is in ended_.
StreamAddresses NoStreams::addressesFor(const QString& stream) const {
    StreamAddresses addresses{.rtmpurl = "rtmp://127.0.0.1:1935/live/" + stream,
                              .playurl = "http://127.0.0.1:8080/live/" + stream + ".flv"};
    if (ended_.contains(stream))
        addresses.m3u8url = "http://127.0.0.1:8080/replays/" + stream + ".m3u8";
    return addresses;
}

// A stream to be refused must be named to neverPublished() before this call. Ending a live twice
// changes nothing, as ended_ is a set.
bool NoStreams::liveEnded(const QString& stream) {
    if (unpublished_.contains(stream))
        return false;
    ended_.insert(stream);
    return true;
}

// The mark goes first, so a callback that asks for the stream's addresses already finds no replay.
void NoStreams::failReplay(const QString& stream) {
    ended_.remove(stream);
    if (replayLost)
        replayLost(stream);
}

// Forgets the replay mark and the service's files, but not a neverPublished() mark: a later live
// of the same name is still refused a replay.
void NoStreams::liveDeleted(const QString& stream) {
    ended_.remove(stream);
    service_.removeLive(stream);
}

// RelayStreams leaves this empty because publishing sets time 0 there. Nothing is published to
// this host, so the service is told here.
void NoStreams::liveStarted(const QString& stream) {
    service_.liveStarted(stream);
}

bool NoStreams::recordEvent(const QString& stream, const QJsonObject& event) {
    return service_.recordEvent(stream, event) != 0;
}

// The prefix must stay the one addressesFor() puts before the name, or the host would disown its
// own addresses.
QStringList NoStreams::publishHosts(const QString& rtmpurl) const {
    return rtmpurl.startsWith("rtmp://127.0.0.1:1935/live/") ? QStringList{"127.0.0.1:1935"} : QStringList{};
}

QStringList NoStreams::playBases() const {
    return {"http://127.0.0.1:8080/live"};
}

QStringList NoStreams::playHosts(const QString& base) const {
    return playBases().contains(base) ? QStringList{"127.0.0.1:8080"} : QStringList{};
}

} // namespace backend
