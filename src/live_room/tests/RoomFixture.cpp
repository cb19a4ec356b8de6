/*
 * Builds the world a live room test runs in: an RTMP relay, a backend with its own keys and data
 * folder, and the application's environment and HTTP client pointed at that backend. The
 * constructor brings up the servers, signInAndStart then stores a user and creates the room
 * services and the channel, and the remaining helpers list lives, publish streams, fetch gifts or
 * record a replay. The signed-in session in self is shared state: the channel reads it through
 * ChannelSession, runningLive uses it to leave out the user's own live, and recordedReplay
 * dereferences it, so signing in comes first.
 */
#include "live_room/tests/RoomFixture.h"

#include "media_kit/tests/StreamFeeds.h"
#include "platform/media/Speaker.h"
#include "tests/support/ApiAnswers.h"

#include <QProcess>

namespace {

// Repeats one digit 64 times, so '1' gives 64 ones. Different digits keep the five keys distinct,
// and a key used in another's place does not match.
QByteArray hexKey(char digit) {
    return QByteArray(64, digit);
}

} // namespace

// The order matters: the relay must be running before its address is asked for, and keys.ini must
// be written and closed before the backend is given its path. The settings come last because they
// need the backend's base address.
RoomFixture::RoomFixture() {
    EXPECT_TRUE(relay.start()) << relay.error().toStdString();
    const QString keys = folder.filePath("keys.ini");
    QFile file(keys);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[keys]\nsecdata=" + hexKey('1') + "\nsignin=" + hexKey('2') + "\npay=" + hexKey('3') +
               "\npayseal=" + hexKey('4') + "\nredpacket=" + hexKey('5') + "\n");
    file.close();
    // The relay is asked for a stream called "x" and the last path segment is cut off again, which
    // leaves the base without a trailing slash. RelayStreams puts the slash and the real stream
    // name back.
    const QString rtmp = relay.rtmpUrl("x");
    backend.emplace(backend::Backend::Options{.dataFolder = folder.filePath("backend"), .keysFile = keys},
                    std::make_unique<RelayStreams>(folder.filePath("backend"), rtmp.left(rtmp.lastIndexOf('/'))));
    QString error;
    EXPECT_TRUE(backend->start(&error)) << error.toStdString();

    ServerSettings settings;
    settings.api = settings.pay = settings.upload = settings.playback = settings.cdn = QUrl(backend->api().base());
    // The same five keys, in the same order, as written to keys.ini above. Client and backend have
    // to agree on them, so change both places together.
    settings.keys = {hexKey('1'), hexKey('2'), hexKey('3'), hexKey('4'), hexKey('5')};
    environment.emplace(SettingsByMode{{BuildMode::Release, settings}}, "1.0.0");
    http.emplace(*environment, platform.paths.cachesPath() + "/api");
}

// Publishers stop first, then the channel, then the room services, all while the backend, the HTTP
// client and the session they were given still exist. The body also has to stand here, where
// Publisher is a complete type; the header only declares it.
RoomFixture::~RoomFixture() {
    publishers.clear();
    chat.reset();
    rooms.reset();
}

// Reads self at the time of the call, so the channel sees no user until signInAndStart has stored
// one.
std::optional<ChatSession::Login> RoomFixture::ChannelSession::signedInUser() const {
    if (!fixture.self)
        return std::nullopt;
    return Login{.memberId = fixture.self->memberId, .accessToken = fixture.self->token};
}

void RoomFixture::ChannelSession::requestChatHost(QObject*, std::function<void(const QJsonObject&)> success,
                                                  std::function<void()>) {
    // Answers at once, inside the call, and leaves the failure callback unused. The interval of 10
    // is what the keep-alive test's ten-second clock steps match.
    success({{"host", fixture.roomHost()}, {"sdkcode", 1}, {"heartbeat_interval", 10}, {"read_timeout", 15}});
}

std::optional<RoomFixture::Session> RoomFixture::login(const QString& phone) {
    const ApiAnswer<Session> got = awaitAnswer<Session>([&](const auto& callbacks) {
        http->call(ApiRequest{.path = "/member/api/login",
                              .fields = {{"loginname", phone}, {"password", "123456"}},
                              .seal = ApiRequest::Seal::SignIn},
                   callbacks, [](const Envelope& envelope) -> std::optional<Session> {
                       return Session{envelope.data["memberid"].integer(), envelope.data["accesstoken"].text()};
                   });
    });
    // Checks only that some answer came. A refused login is a valid outcome and comes back as
    // nothing, which callers test for.
    EXPECT_TRUE(got.value || got.error);
    return got.value;
}

// An ASSERT here leaves this function but not the test that called it. The user record and token
// are stored before the services are created, and rooms comes before chat, the reverse of the
// teardown.
void RoomFixture::signInAndStart(const QString& phone) {
    self = login(phone);
    ASSERT_TRUE(self);
    const auto user = ZRLiveLoginUser::fromJson(JsonView(QJsonObject{{"memberid", QString::number(self->memberId)}}));
    ASSERT_TRUE(user.archiver());
    ASSERT_TRUE(environment->saveAccessToken(self->token, "refresh"));
    http->setPublicConfig();
    rooms.emplace(std::make_unique<ClockedSpeaker>(), &*http);
    // One ChannelSession object serves both parameters: who is signed in, and where the room
    // server is.
    chat.emplace(session, session);
}

QList<ZRLiveModel> RoomFixture::runningLives() {
    const ApiAnswer<QList<ZRLiveModel>> got =
        awaitAnswer<QList<ZRLiveModel>>([&](const auto& callbacks) { http->getRecommendLivesWithScid({}, callbacks); });
    EXPECT_TRUE(got.value || got.error);
    return got.value.value_or(QList<ZRLiveModel>{});
}

ZRLiveModel RoomFixture::runningLive(int which, bool publishIt) {
    QList<ZRLiveModel> lives = runningLives();
    // The index counts the lives left after the user's own is taken out. With lives A, B (own) and
    // C, which = 1 gives C.
    lives.removeIf([&](const ZRLiveModel& live) { return self && live.memberid.toLongLong() == self->memberId; });
    EXPECT_GT(lives.size(), which);
    // EXPECT_GT does not stop the run, so this guard keeps the index in range. The caller then
    // gets a default model.
    if (lives.size() <= which)
        return {};
    if (publishIt)
        publish(lives[which]);
    return lives[which];
}

bool RoomFixture::fetchCatalogue() {
    // An optional tells "no answer yet" from "answered, but without items"; a plain bool would
    // merge the two.
    std::optional<bool> fetched;
    GiftCatalogue::sharedInstance().forceGetGiftTypeFromNet(GiftCatalogue::Kind::Room,
                                                            [&](bool haveItems) { fetched = haveItems; });
    EXPECT_TRUE(waitUntil([&] { return fetched.has_value(); }));
    return fetched.value_or(false);
}

std::optional<ZRGiftTypeModel> RoomFixture::catalogueGift(qint64 animationType) {
    if (!fetchCatalogue())
        return std::nullopt;
    for (const ZRGiftTypeModel& gift : GiftCatalogue::sharedInstance().getGiftTypeFromLocal(GiftCatalogue::Kind::Room))
        if (gift.animationtype == animationType)
            return gift;
    return std::nullopt;
}

void RoomFixture::publish(const ZRLiveModel& live) {
    // The vector keeps the publisher, and with it the stream, going after this call until the
    // fixture's destructor clears it.
    publishers.push_back(std::make_unique<Publisher>());
    publishers.back()->start(live.playurl);
}

ZRLiveModel RoomFixture::recordedReplay() {
    using namespace std::chrono_literals;
    // Needs a signed-in user, who becomes the anchor. The live is written straight into the
    // backend's store, and the clock steps between the events set their offsets: 0 s, then 2 s,
    // then 2 + 1 = 3 s.
    backend::Lives& lives = *backend->areas().lives;
    const QString scid = lives.create({.anchor = self->memberId,
                                       .title = QStringLiteral("#回放#昨天的海"),
                                       .status = backend::Lives::Running,
                                       .startTime = qint64(Clock::sharedInstance().secondsSince1970())});
    backend->areas().streams->liveStarted(scid);
    lives.addEvent(scid, "bullet", {{"memberid", "7"}, {"nickname", "阿紫"}, {"content", "第一条"}, {"iscontrol", 1}});
    advance(2s);
    lives.addEvent(scid, "praise", {{"memberid", "7"}, {"nickname", "阿紫"}});
    advance(1s);
    lives.addEvent(scid, "gift", {{"memberid", "7"}, {"nickname", "阿紫"}, {"name", "海星"}});
    bool finished = false;
    http->finishLiveWithScid(scid, {.context = &owner, .success = [&](const Done&) { finished = true; }});
    EXPECT_TRUE(waitUntil([&] { return finished; }));

    // A moving test picture, so that a screenshot shows whether the video is there.
    const QString file = backend->areas().filesFolder + "/replay-test.mp4";
    QStringList arguments{"-hide_banner", "-loglevel", "error", "-nostdin",
                          "-f",           "lavfi",     "-i",    "testsrc2=s=368x640:r=25",
                          "-f",           "lavfi",     "-i",    "sine=frequency=440:sample_rate=44100"};
    // Both lavfi sources run without end, so "-t 8" is what lets ffmpeg finish. "-y" overwrites
    // without asking, as there is no standard input to answer on.
    arguments << "-t"
              << "8"
              << "-c:v"
              << "libx264"
              << "-preset"
              << "ultrafast"
              << "-c:a"
              << "aac"
              << "-movflags"
              << "+faststart"
              << "-y" << file;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", arguments);
    EXPECT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();

    std::optional<ZRLiveModel> live;
    http->getLiveVideo(scid, {.context = &owner, .success = [&](const ZRLiveModel& record) { live = record; }});
    EXPECT_TRUE(waitUntil([&] { return live.has_value(); }));
    if (!live)
        return {};
    EXPECT_TRUE(live->isReplay());
    // Replaced after the replay check, so that the room plays the file just generated in the
    // backend's files folder.
    live->m3u8url = backend->api().base() + "/files/replay-test.mp4";
    return *live;
}
