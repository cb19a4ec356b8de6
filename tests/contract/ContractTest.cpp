/*
 * Launches the backend as a child process and takes the client through one long session with it,
 * over real HTTP, sockets and media streams. The fixture's constructor starts the process, SetUp
 * waits until it reports itself ready and then builds the environment and the client, and the
 * destructor stops it. The test body is a sequence: later steps use the configuration, the
 * signed-in user and the live that earlier steps obtained, so they cannot be reordered freely.
 */
#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "room_channel/ZRLiveChatManager.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/ApiAnswers.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/Probe.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>

using namespace std::chrono_literals;

namespace {

/// Whether the address plays H.264 with AAC sound.
bool playable(const QString& address) {
    // The whole list is compared, in this order, so a picture without sound or a further codec
    // counts as not playable.
    return probeCodecs(address) == QStringList{"aac", "h264"};
}

/// The application's real client against the real backend process: the backend on free ports in a folder of the
/// test's own, and the client's settings as the backend writes them.
class ContractTest : public PlatformTest {
public:
    ~ContractTest() override {
        // terminate() merely asks the process to end, so the wait shows whether it obeyed within
        // ten seconds. The members are still alive while this body runs.
        backend_.terminate();
        EXPECT_TRUE(backend_.waitForFinished(10000));
    }

protected:
    ContractTest() : PlatformTest(Clock::Mode::RealTime) {
        backend_.setProgram(QCoreApplication::applicationDirPath() + "/chengyutai-backend");
        // These paths are used again elsewhere: SetUp loads the settings folder, and the
        // publishing step takes its clip from below the data folder. Change them together.
        backend_.setArguments(QStringList{"--data", folder.path() + "/backend", "--client-settings",
                                          folder.path() + "/settings/release.ini"} +
                              demoMediaArguments());
        // The backend's errors go straight to the test's own error output, while its standard
        // output stays readable here; SetUp needs it to see the ready line.
        backend_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Returns before the process is up. Success is judged in SetUp, where a fatal assertion
        // can keep the test body from running.
        backend_.start();
    }

    void SetUp() override {
        QByteArray out;
        // The first start makes the demo's media, which takes a while.
        ASSERT_TRUE(waitUntil(
            [&] {
                // Output may arrive in pieces, so it is gathered: "rea" followed by "dy\n" still
                // ends in the awaited line.
                out += backend_.readAllStandardOutput();
                // A backend that exits or fails to start ends the wait at once instead of using up
                // the 90 seconds.
                return out.endsWith("ready\n") || backend_.state() == QProcess::NotRunning;
            },
            90s));
        // The wait also ends when the process has died, so the text is checked again, and a
        // failure shows what was printed.
        ASSERT_TRUE(out.endsWith("ready\n")) << out.toStdString();
        QString error;
        std::optional<SettingsByMode> settings = loadSettingsFolder(folder.path() + "/settings", &error);
        ASSERT_TRUE(settings) << error.toStdString();
        environment.emplace(std::move(*settings), "1.0.0");
        client.emplace(*environment, platform.paths.cachesPath() + "/api");
    }

    /// A call of the client's own kind whose reply's `data` is read by `parse`.
    template <typename T, typename Parse>
    std::optional<T> call(const ApiRequest& request, Parse parse) {
        // T has to be named by the caller, since it appears only in the result and in
        // Callbacks<T>; the type of parse is deduced.
        return answer<T>([&](const Callbacks<T>& callbacks) { client->call(request, callbacks, parse); });
    }

    std::optional<QList<ZRLiveModel>> lives(const char* path) {
        return call<QList<ZRLiveModel>>(ApiRequest{.path = path, .fields = {{"page", "1"}}},
                                        [](const Envelope& envelope) -> std::optional<QList<ZRLiveModel>> {
                                            // An answer without a list gives no value, which keeps
                                            // it apart from a list that is there but empty.
                                            if (!envelope.data["list"].isList())
                                                return std::nullopt;
                                            QList<ZRLiveModel> lives;
                                            for (qsizetype i = 0; i < envelope.data["list"].size(); ++i)
                                                lives << ZRLiveModel::fromJson(envelope.data["list"][i]);
                                            return lives;
                                        });
    }

    QProcess backend_;
    // It is not handed to the client, yet the test learns from its signal that a play base request
    // has been answered.
    ZRLiveNotificationCenter centre;
    // Both stay empty until SetUp has the settings. Declared in this order, the client is
    // destroyed before the environment it was built from.
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> client;
};

// ASSERT guards values that later lines dereference or index; EXPECT covers the rest, so that one
// wrong value does not hide the results after it.
TEST_F(ContractTest, TheClientSpeaksWithTheBackend) {
    // Start-up: the configuration with its play bases, and the room server, which takes a connection.
    const std::optional<ServerConfiguration> configuration =
        answer<ServerConfiguration>([&](const auto& callbacks) { client->getServerConfig(callbacks); });
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->isOnline, true);
    EXPECT_EQ(configuration->readMessageInterval, 20s);
    EXPECT_TRUE(configuration->bulletOn);
    EXPECT_EQ(configuration->bulletInterval, 3s);
    EXPECT_FALSE(configuration->shareTitle.isEmpty());
    EXPECT_TRUE(configuration->livePlayUrl.contains("{scid}"));
    ASSERT_FALSE(configuration->playBases.isEmpty());
    // The replay step reads the first of these bases, which needs a list that is not empty.
    ASSERT_FALSE(configuration->playbackBases.isEmpty());
    environment->applyConfiguration(*configuration);

    const std::optional<QJsonObject> room =
        answer<QJsonObject>([&](const auto& callbacks) { client->requestChatHost(callbacks); });
    ASSERT_TRUE(room);
    const std::optional<ZRChatConfig> chat = ZRChatConfig::fromJson(*room);
    ASSERT_TRUE(chat && chat->host);
    // A missing interval becomes 0 and fails just as a zero one does.
    EXPECT_GT(chat->heartbeatInterval.value_or(0), 0);
    QTcpSocket socket;
    const QStringList hostAndPort = chat->host->split(':');
    // "localhost:7000" gives two parts, a name and a port. Both are indexed next, so any other
    // shape must stop the test here.
    ASSERT_EQ(hostAndPort.size(), 2);
    socket.connectToHost(hostAndPort[0], hostAndPort[1].toUShort());
    EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));

    // Signing in with a demo account, sealed; then a payment call carries the session.
    const std::optional<ZRLiveLoginUser> user = call<ZRLiveLoginUser>(
        ApiRequest{.path = "/member/api/login",
                   .fields = {{"loginname", "13800000005"}, {"password", "123456"}},
                   .seal = ApiRequest::Seal::SignIn},
        [](const Envelope& envelope) { return std::optional(ZRLiveLoginUser::fromJson(envelope.data)); });
    ASSERT_TRUE(user);
    EXPECT_EQ(user->nickname, "橘子汽水");
    EXPECT_FALSE(user->accesstoken.isEmpty());
    // The login call above only turned the answer into a user; signing in is a step of its own and
    // comes before the payment call.
    ASSERT_TRUE(ZRLiveLoginUser::signIn(*user));
    const std::optional<qint64> coins =
        call<qint64>(ApiRequest{.base = ApiRequest::Base::Pay,
                                .path = "/wallet/api/get_simple_wallet",
                                .fields = {{"memberid", user->memberid}},
                                .seal = ApiRequest::Seal::Payment},
                     [](const Envelope& envelope) { return std::optional(envelope.data["goldcoin"].integer()); });
    // An empty optional equals no number, so a failed call fails here too, without being
    // dereferenced.
    EXPECT_EQ(coins, 100000);
    const std::optional<ZRLivePage> followed =
        answer<ZRLivePage>([&](const auto& callbacks) { client->getAttentionList(1, user->memberid, callbacks); });
    ASSERT_TRUE(followed);
    EXPECT_FALSE(followed->list.isEmpty()) << "the demo viewer follows anchors";
    EXPECT_EQ(followed->count, followed->list.size());

    // The hot list's first live plays, by its own address and by the address the delivery network gives for it.
    const std::optional<ZRLivePage> hot =
        answer<ZRLivePage>([&](const auto& callbacks) { client->getRankLiveList(1, "", callbacks); });
    ASSERT_TRUE(hot && !hot->list.isEmpty());
    EXPECT_EQ(hot->page, 1);
    EXPECT_EQ(hot->count, hot->list.size());
    EXPECT_GT(hot->expire, 0);
    ASSERT_TRUE(hot->hasSliders);
    EXPECT_EQ(hot->sliders[0].linkType, 7);
    EXPECT_EQ(hot->sliders[0].linkTopic, "海边日落");
    const ZRLiveModel first = hot->list.first();
    EXPECT_FALSE(first.isReplay());
    EXPECT_TRUE(waitUntil([&] { return playable(first.playurl); }, 60s)) << first.playurl.toStdString();
    // The spy must be listening before the request goes out, or the signal could be missed.
    QSignalSpy scheduled(&centre, &ZRLiveNotificationCenter::playBaseIPRequested);
    client->requestPlayBaseIPWithTargetBase(first.playurl);
    ASSERT_TRUE(waitUntil([&] { return !scheduled.isEmpty(); }));
    const QString base = scheduled[0][0].toString();
    ASSERT_TRUE(first.playurl.startsWith(base));
    const QStringList hosts = ZRLiveHttpClient::playBaseIPs(base);
    ASSERT_FALSE(hosts.isEmpty());
    QString viaNetwork = first.playurl;
    viaNetwork.replace("http://", "http://" + hosts.first() + "/");
    EXPECT_TRUE(playable(viaNetwork)) << viaNetwork.toStdString();

    // A replay plays as HLS.
    const std::optional<QList<ZRLiveModel>> latest = lives("/live/api/get_new_live_videos");
    ASSERT_TRUE(latest);
    const auto replay = std::find_if(latest->begin(), latest->end(), [](const auto& live) { return live.isReplay(); });
    ASSERT_NE(replay, latest->end());
    EXPECT_TRUE(playable(replay->m3u8url)) << replay->m3u8url.toStdString();
    EXPECT_TRUE(replay->m3u8url.startsWith(configuration->playbackBases.first()));

    // Going live: the new live's publish address has hosts to publish to, and a stranger's address has none.
    const std::optional<ZRLiveModel> mine =
        call<ZRLiveModel>(ApiRequest{.path = "/live/api/create_live_video", .fields = {{"title", "#海边日落# 约定"}}},
                          [](const Envelope& envelope) { return std::optional(ZRLiveModel::fromJson(envelope.data)); });
    ASSERT_TRUE(mine);
    // The title carries the topic between two # marks; the topic comes back without them and
    // without the words that follow.
    EXPECT_EQ(mine->topic, "海边日落");
    ASSERT_FALSE(mine->rtmpurl.isEmpty());
    const std::optional<QStringList> publishHosts =
        answer<QStringList>([&](const auto& callbacks) { client->schedulePublishAddresses(mine->rtmpurl, callbacks); });
    ASSERT_TRUE(publishHosts);
    EXPECT_EQ(publishHosts->size(), 2);
    const std::optional<QStringList> none = answer<QStringList>(
        [&](const auto& callbacks) { client->schedulePublishAddresses("rtmp://elsewhere/live/1", callbacks); });
    // This asks for an answer that holds an empty list. A failed call would leave the optional
    // itself empty, which is not equal.
    EXPECT_EQ(none, QStringList{});

    // Publishing there as the client would, praise meanwhile, and the ended live plays as a replay with it.
    QProcess publisher;
    publisher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -re the clip is sent at its natural speed, so five seconds of it take about five
    // seconds and leave time to probe and praise the live; otherwise it would be sent as fast as
    // possible. With -c copy nothing is encoded again, so the clip's own codecs must satisfy
    // playable().
    publisher.start("ffmpeg", {"-nostdin", "-v", "error", "-re", "-t", "5", "-i",
                               folder.path() + "/backend/demo/clips/sunset.flv", "-c", "copy", "-f", "flv",
                               "rtmp://" + publishHosts->first() + "/live/" + mine->scid});
    EXPECT_TRUE(waitUntil([&] { return playable(mine->playurl); }, 30s)) << mine->playurl.toStdString();
    EXPECT_TRUE(
        call<Done>(ApiRequest{.path = "/praise/api/add_praise", .fields = {{"scid", mine->scid}, {"praises", "3"}}},
                   [](const Envelope&) { return std::optional(Done{}); }));
    // ffmpeg stops by itself after its five seconds. Waiting for that keeps the live from being
    // finished under a running publisher.
    ASSERT_TRUE(waitUntil([&] { return publisher.state() == QProcess::NotRunning; }, 30s));
    EXPECT_TRUE(answer<Done>([&](const auto& callbacks) { client->finishLiveWithScid(mine->scid, callbacks); }));
    // Asks the server afresh each time. A failed call yields a blank model, whose empty address
    // simply lets the wait below go on.
    const auto ended = [&] {
        return call<ZRLiveModel>(
                   ApiRequest{.path = "/live/api/get_live_video", .fields = {{"scid", mine->scid}}},
                   [](const Envelope& envelope) { return std::optional(ZRLiveModel::fromJson(envelope.data)); })
            .value_or(ZRLiveModel{});
    };
    ASSERT_TRUE(waitUntil([&] { return !ended().m3u8url.isEmpty(); }, 30s));
    const ZRLiveModel replayed = ended();
    EXPECT_TRUE(replayed.isReplay());
    EXPECT_TRUE(playable(replayed.m3u8url)) << replayed.m3u8url.toStdString();
    int praised = 0;
    // The praise falls at no fixed moment of the recording, so the events of both requests are
    // added up: 1 + 0 or 0 + 1 passes, while an event returned by both would give 2.
    for (const char* ts : {"0", "5000"})
        praised += *call<int>(ApiRequest{.base = ApiRequest::Base::Playback,
                                         .path = "/live/api/get_playback_event",
                                         .fields = {{"scid", mine->scid}, {"ts", ts}}},
                              [](const Envelope& envelope) -> std::optional<int> {
                                  int count = 0;
                                  for (qsizetype i = 0; i < envelope.data["list"].size(); ++i)
                                      count += envelope.data["list"][i]["type"].integer() == 1 &&
                                               envelope.data["list"][i]["nickname"].text() == "橘子汽水";
                                  return count;
                              });
    EXPECT_EQ(praised, 1) << "the praise is kept at its time in the replay";

    // An upload is stored and served.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
    const std::optional<QString> stored = answer<QString>([&](const auto& callbacks) {
        client->uploadFile(ZRLiveHttpClient::Upload::File, png, "temp.jpg", "image/jpg,audio/x-wav", callbacks);
    });
    ASSERT_TRUE(stored);
    const std::optional<QString> avatar = answer<QString>([&](const auto& callbacks) {
        client->uploadFile(ZRLiveHttpClient::Upload::Avatar, png, "temp.jpg", "image/jpg,audio/x-wav", callbacks);
    });
    // The file was sent under the name temp.jpg but holds PNG data, and the stored name has to
    // follow the data.
    EXPECT_TRUE(avatar && avatar->endsWith(".png"));
    QNetworkAccessManager network;
    QNetworkReply* fetched = network.get(QNetworkRequest(QUrl(*stored)));
    ASSERT_TRUE(waitUntil([&] { return fetched->isFinished(); }));
    // Fetched without the client, the bytes must match exactly; an error page would differ.
    EXPECT_EQ(fetched->readAll(), png);
    fetched->deleteLater();
}

} // namespace
