#include "backend/streams/StreamService.h"

#include "tests/support/Waiting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace backend;
using namespace std::chrono_literals;

namespace {

/// What ffprobe finds at an address: the codec names of its streams, empty when it cannot read it.
QStringList probe(const QString& address) {
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-rw_timeout", "10000000", "-show_entries", "stream=codec_name", "-of",
                              "json", address});
    // The event loop runs meanwhile: the HTTP-FLV server accepts on this thread.
    if (!waitUntil([&] { return ffprobe.state() == QProcess::NotRunning; }, 30s) || ffprobe.exitCode() != 0)
        return {};
    QStringList codecs;
    for (const auto stream : QJsonDocument::fromJson(ffprobe.readAllStandardOutput())["streams"].toArray())
        codecs << stream.toObject()["codec_name"].toString();
    codecs.sort();
    return codecs;
}

/// Publishes a moving picture with sound for the given time, in real time.
class Publisher {
public:
    Publisher(const QString& address, int seconds) {
        ffmpeg_.start("ffmpeg", {"-v",
                                 "error",
                                 "-re",
                                 "-f",
                                 "lavfi",
                                 "-i",
                                 QStringLiteral("testsrc2=s=368x640:r=25:d=%1").arg(seconds),
                                 "-f",
                                 "lavfi",
                                 "-i",
                                 QStringLiteral("sine=f=440:d=%1").arg(seconds),
                                 "-c:v",
                                 "libx264",
                                 "-preset",
                                 "ultrafast",
                                 "-g",
                                 "25",
                                 "-c:a",
                                 "aac",
                                 "-profile:a",
                                 "aac_low",
                                 "-f",
                                 "flv",
                                 address});
    }
    ~Publisher() {
        ffmpeg_.kill();
        ffmpeg_.waitForFinished();
    }
    /// The event loop runs meanwhile, for the hooks nginx calls.
    bool waitForEnd() {
        return waitUntil([this] { return ffmpeg_.state() == QProcess::NotRunning; }, 60s) && ffmpeg_.exitCode() == 0;
    }

private:
    QProcess ffmpeg_;
};

bool isGone(qint64 pid) {
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
}

class StreamServiceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.start()) << service.error().toStdString(); }

    QTemporaryDir data;
    StreamService service{{.dataFolder = data.path()}};
};

} // namespace

// A stream is played over RTMP, HLS and HTTP-FLV, also through the address a CDN rewrote; a stream nobody publishes
// is not found.
TEST_F(StreamServiceTest, playsAStreamOverEveryKindOfAddress) {
    const auto addresses = service.addressesFor("demo-1", StreamService::Kind::Demo);
    Publisher publisher(addresses.rtmpurl, 30);
    const QStringList both{"aac", "h264"};
    ASSERT_TRUE(waitUntil([&] { return probe(addresses.rtmpPlayUrl) == both; }, 30s));
    EXPECT_EQ(probe(addresses.playurl), both);

    // A CDN's client moves the host into the path and plays from the host scheduling gave it.
    const QString ip = QStringLiteral("127.0.0.1:%1").arg(service.flvPort());
    QString rewritten = addresses.playurl;
    rewritten.replace("http://", QStringLiteral("http://%1/").arg(ip));
    EXPECT_EQ(probe(rewritten), both);

    ASSERT_TRUE(waitUntil([&] { return QFile::exists(data.path() + "/streams/hls/demo/demo-1.m3u8"); }, 30s));
    EXPECT_EQ(probe(addresses.hlsUrl), both);

    QProcess missingProbe;
    const auto missing = service.addressesFor("nobody").playurl;
    missingProbe.start("ffprobe", {"-v", "error", missing});
    ASSERT_TRUE(waitUntil([&] { return missingProbe.state() == QProcess::NotRunning; }, 30s));
    EXPECT_NE(missingProbe.exitCode(), 0);
    EXPECT_TRUE(missingProbe.readAllStandardError().contains("404"));
}

// A recorded live becomes a replay that plays as VOD HLS, with the events it had; the anchor publishes at the
// second address that scheduling gives.
TEST_F(StreamServiceTest, keepsAnEndedLiveAsAReplay) {
    const auto addresses = service.addressesFor("live-7");
    EXPECT_TRUE(addresses.m3u8url.isEmpty());
    QSignalSpy started(&service, &StreamService::publishStarted);
    QSignalSpy ready(&service, &StreamService::replayReady);
    {
        QString backup = addresses.rtmpurl;
        backup.replace(service.publishHosts().value(0), service.publishHosts().value(1));
        Publisher publisher(backup, 4);
        ASSERT_TRUE(waitUntil([&] { return started.size() == 1; }, 30s));
        EXPECT_GT(service.recordEvent("live-7", {{"type", 0}, {"content", "你好"}}), 0);
        EXPECT_TRUE(service.endLive("live-7")) << "while it still publishes";
        ASSERT_TRUE(publisher.waitForEnd());
    }
    ASSERT_TRUE(waitUntil([&] { return ready.size() == 1; }, 30s));
    EXPECT_TRUE(service.hasReplay("live-7"));
    const QString m3u8url = service.addressesFor("live-7").m3u8url;
    EXPECT_EQ(ready[0][1].toString(), m3u8url);
    EXPECT_EQ(probe(m3u8url), (QStringList{"aac", "h264"}));
    EXPECT_GT(service.replaySeconds("live-7"), 2.0);
    QFile playlist(service.replaysFolder() + "/live-7.m3u8");
    ASSERT_TRUE(playlist.open(QIODevice::ReadOnly));
    EXPECT_TRUE(playlist.readAll().contains("#EXT-X-ENDLIST"));
    EXPECT_FALSE(QFile::exists(data.path() + "/streams/records/live-7.flv"));
    EXPECT_EQ(service.eventWindow("live-7", 0).size(), 1);
    EXPECT_TRUE(service.endLive("live-7")) << "asked again, it still has its replay";

    // A deleted live leaves nothing behind.
    service.removeLive("live-7");
    EXPECT_FALSE(service.hasReplay("live-7"));
    EXPECT_TRUE(service.eventWindow("live-7", 0).isEmpty());
    EXPECT_TRUE(QDir(service.replaysFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    EXPECT_FALSE(service.endLive("live-8")) << "its anchor never published";
    EXPECT_FALSE(service.hasReplay("live-8"));
}

// A user's PATH leaves out the system's program folders, where Debian puts nginx.
TEST(NginxProgram, IsFoundOutsideAUsersPath) {
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/usr/local/bin:/usr/bin:/bin");
    const QString program = nginxProgram();
    qputenv("PATH", path);
    EXPECT_TRUE(program.endsWith("/nginx")) << program.toStdString();
}

// An nginx that dies is started again on its ports: the live it cut has ended, and its anchor publishes again.
TEST_F(StreamServiceTest, startsARelayThatDiedAgainOnItsPorts) {
    const auto addresses = service.addressesFor("live-8");
    QSignalSpy started(&service, &StreamService::publishStarted);
    QSignalSpy ended(&service, &StreamService::publishEnded);
    {
        Publisher publisher(addresses.rtmpurl, 60);
        ASSERT_TRUE(waitUntil([&] { return started.size() == 1; }, 30s));
        const qint64 first = service.relayProcessId();
        ASSERT_EQ(::kill(static_cast<pid_t>(first), SIGKILL), 0);
        ASSERT_TRUE(waitUntil([&] { return ended.size() == 1; }, 30s));
        EXPECT_EQ(ended[0][0].toString(), "live-8");
        ASSERT_TRUE(waitUntil([&] { return service.isRunning() && service.relayProcessId() != first; }, 30s));
    }
    Publisher again(addresses.rtmpurl, 30);
    ASSERT_TRUE(waitUntil([&] { return started.size() == 2; }, 30s));
    EXPECT_EQ(probe(addresses.rtmpPlayUrl), (QStringList{"aac", "h264"}));
}

// nginx asks before anything is published, and a name that could leave the relay's folders is refused.
TEST_F(StreamServiceTest, refusesToPublishUnderOtherNames) {
    QSignalSpy started(&service, &StreamService::publishStarted);
    QSignalSpy ready(&service, &StreamService::replayReady);
    Publisher refused(QStringLiteral("rtmp://127.0.0.1:%1/live/..%2Fa.b").arg(service.rtmpPort()), 2);
    EXPECT_FALSE(refused.waitForEnd());
    Publisher accepted(service.addressesFor("live_1").rtmpurl, 2);
    ASSERT_TRUE(accepted.waitForEnd());
    ASSERT_TRUE(waitUntil([&] { return started.size() == 1; }));
    EXPECT_EQ(started[0][0].toString(), "live_1");

    // The live did not end, yet what it recorded can already be replayed, and its recording goes on.
    ASSERT_TRUE(waitUntil([&] { return ready.size() == 1; }));
    EXPECT_TRUE(service.hasReplay("live_1"));
    const QString record = data.path() + "/streams/records/live_1.flv";
    EXPECT_TRUE(QFile::exists(record));

    // It ends while the relay is down; the next run makes its replay whole and deletes the recording.
    service.stop();
    QFile::remove(service.replaysFolder() + "/live_1.m3u8");
    StreamService next({.dataFolder = data.path()});
    ASSERT_TRUE(next.start());
    QSignalSpy remade(&next, &StreamService::replayReady);
    EXPECT_TRUE(next.endLive("live_1"));
    ASSERT_TRUE(waitUntil([&] { return remade.size() == 1; }, 30s));
    EXPECT_TRUE(next.hasReplay("live_1"));
    EXPECT_FALSE(QFile::exists(record));
}

// A recording stops growing at its limit while the live goes on.
TEST(StreamServiceLimits, boundsARecording) {
    QTemporaryDir data;
    constexpr qint64 kLimit = 64 * 1024;
    StreamService service({.dataFolder = data.path(), .recordLimitBytes = kLimit});
    ASSERT_TRUE(service.start()) << service.error().toStdString();
    QSignalSpy started(&service, &StreamService::publishStarted);
    Publisher publisher(service.addressesFor("live-2").rtmpurl, 4);
    ASSERT_TRUE(publisher.waitForEnd()) << "publishing goes on past the limit";
    const QFileInfo record(data.path() + "/streams/records/live-2.flv");
    ASSERT_TRUE(record.exists());
    EXPECT_LE(record.size(), kLimit + 128 * 1024) << "at most a frame beyond the limit";
}

// The addresses name the streams by live id, only ids that are stream names.
TEST_F(StreamServiceTest, namesStreamsByLiveId) {
    const auto addresses = service.addressesFor("live-3");
    EXPECT_EQ(addresses.rtmpurl, service.publishBase() + "/live-3");
    EXPECT_EQ(addresses.playurl, service.playBase() + "/live-3.flv");
    EXPECT_EQ(service.publishHosts(), (QStringList{QStringLiteral("127.0.0.1:%1").arg(service.rtmpPort()),
                                                   QStringLiteral("127.0.0.1:%1").arg(service.backupRtmpPort())}));
    for (const QString& bad : QStringList{"../x", "a.b", "", QString(65, 'a'), "a/b"})
        EXPECT_TRUE(service.addressesFor(bad).rtmpurl.isEmpty()) << bad.toStdString();
}

// nginx goes with the service, whether it is stopped, destroyed or its process dies.
TEST(StreamServiceOwner, takesNginxDownWithIt) {
    QTemporaryDir data;
    qint64 pid = 0;
    {
        StreamService service({.dataFolder = data.path()});
        ASSERT_TRUE(service.start()) << service.error().toStdString();
        pid = service.relayProcessId();
        service.stop();
        EXPECT_TRUE(isGone(pid));
        ASSERT_TRUE(service.start());
        pid = service.relayProcessId();
        EXPECT_FALSE(isGone(pid));
    }
    EXPECT_TRUE(isGone(pid));

    QProcess owner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("STREAMS_OWNER_FOLDER", data.path());
    owner.setProcessEnvironment(environment);
    owner.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=StreamServiceOwner.diesWithNginxRunning"});
    ASSERT_TRUE(owner.waitForFinished(30000));
    QFile file(data.path() + "/nginx.pid.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << owner.readAll().toStdString();
    pid = file.readAll().toLongLong();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(waitUntil([&] { return isGone(pid); }, 10s));
}

// The owner of the test above, in a process of its own: it starts the streams and dies without stopping them.
TEST(StreamServiceOwner, diesWithNginxRunning) {
    const QString folder = qEnvironmentVariable("STREAMS_OWNER_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by takesNginxDownWithIt";
    auto* service = new StreamService({.dataFolder = folder + "/owner"});
    if (!service->start())
        std::_Exit(2);
    QFile file(folder + "/nginx.pid.txt");
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::number(service->relayProcessId()));
    file.close();
    std::_Exit(0);
}

// Whatever comes to the HTTP-FLV port gets an answer, and the server goes on serving the next one.
TEST_F(StreamServiceTest, answersMalformedRequests) {
    const struct {
        QByteArray request;
        QByteArray status;
    } cases[] = {
        {"garbage\r\n\r\n", "400"},
        {"GET /live/a.flv\r\n\r\n", "400"},
        {"GET /" + QByteArray(9000, 'a') + " HTTP/1.1\r\n", "400"},
        {"POST /hooks/publish HTTP/1.1\r\nContent-Length: 99999\r\n\r\n", "400"},
        {"POST /hooks/publish HTTP/1.1\r\nContent-Length: 25\r\n\r\napp=live&name=..%2Fetc%2Fx", "403"},
        {"POST /hooks/publish HTTP/1.1\r\nContent-Length: 20\r\n\r\napp=other&name=x12345", "403"},
        {"GET /live/..%2Fx.flv HTTP/1.1\r\n\r\n", "404"},
        {"GET /other/x.flv HTTP/1.1\r\n\r\n", "404"},
        {"GET / HTTP/1.1\r\n\r\n", "404"},
        {"DELETE /live/x.flv HTTP/1.1\r\n\r\n", "405"},
    };
    for (const auto& [request, status] : cases) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, service.flvPort());
        ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
        socket.write(request);
        EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 30s));
        EXPECT_TRUE(socket.readAll().startsWith("HTTP/1.1 " + status)) << request.left(60).toStdString();
    }
}
