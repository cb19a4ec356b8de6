// Attacks the backend and a watching client from loopback, as a hostile member would, and says of each whether it
// was refused. Run by scripts/attack; see there. The short form runs every attack with fewer repetitions.
//
//   chengyutai-attack [--short] [--only NAME]
//
// A fresh backend (as it runs outside tests: no test hooks) and one client under a display of its own; the client
// signs in and watches a live while the attacks run. At the end the members' balances and sessions must be as they
// were, the backend's and the client's memory within a bound, and the client still up with no warning from its views.
// The exit status is the number of attacks not refused, plus one when the end checks fail.

#include "api/wire/Wire.h"
#include "backend/store/Database.h"
#include "platform/Clock.h"
#include "room_channel/frame/RoomFrame.h"
#include "tests/support/AppProcess.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/Waiting.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr const char* kVictim = "13800000005";
constexpr const char* kAttacker = "13800000006";
constexpr const char* kWatcher = "13800000007";
constexpr const char* kPassword = "123456";
/// What the backend and the client may grow by over all the attacks.
constexpr double kBackendGrowthMb = 60;
constexpr double kClientGrowthMb = 120;

struct Session {
    QString member;
    QString token;
    QString refresh;
};

/// The protocol as the application speaks it: client-wide fields, secdata, the sign-in and payment seals.
class Client {
public:
    explicit Client(const BackendProcess& backend) : base_(backend.api()) {
        for (const char* name : {"secdata", "signin", "pay", "payseal"})
            keys_.emplace(name, *wire::Key::fromHex(backend.key(name)));
    }

    enum class Seal { None, SignIn, Pay };

    QJsonObject post(const QString& path, const wire::Fields& own, Seal seal = Seal::None, const Session& who = {}) {
        return envelope(send(path, body(own, seal, who)));
    }
    /// The sealed session field of every call.
    QString secdata(const Session& who) const {
        const QJsonObject session{{"memberid", who.member},
                                  {"accesstoken", who.token},
                                  {"refreshtoken", who.refresh},
                                  {"deviceid", "attacker"},
                                  {"time", static_cast<qint64>(Clock::sharedInstance().secondsSince1970())}};
        return wire::seal(keys_.at("secdata"), QJsonDocument(session).toJson(QJsonDocument::Compact));
    }
    QByteArray body(const wire::Fields& own, Seal seal, const Session& who) const {
        wire::Fields fields{
            {"platform", "linux"}, {"version", "1.0.0"}, {"channel", "local"}, {"deviceid", "attacker"}};
        fields["secdata"] = secdata(who);
        if (seal == Seal::None) {
            for (const auto& [name, value] : own)
                fields[name] = value;
        } else if (seal == Seal::SignIn) {
            fields["_field"] = wire::seal(keys_.at("signin"), wire::queryText(own));
        } else {
            wire::Fields signed_ = own;
            signed_["paytime"] = QString::number(Clock::sharedInstance().secondsSince1970(), 'f', 6);
            signed_["sign"] = wire::sign(keys_.at("pay"), wire::queryText(signed_));
            fields["payparams"] = wire::seal(keys_.at("payseal"), wire::queryText(signed_));
        }
        return wire::queryText(fields);
    }
    QNetworkReply* send(const QString& path, const QByteArray& body,
                        const QByteArray& contentType = "application/x-www-form-urlencoded",
                        const QList<std::pair<QByteArray, QByteArray>>& headers = {}) {
        QNetworkRequest request(QUrl(base_ + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        return network_.post(request, body);
    }
    static int status(QNetworkReply* reply) {
        (void)waitUntil([reply] { return reply->isFinished(); }, 60s);
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
    static QJsonObject envelope(QNetworkReply* reply) {
        (void)waitUntil([reply] { return reply->isFinished(); }, 60s);
        const QByteArray raw = reply->readAll();
        reply->deleteLater();
        const std::optional<QByteArray> json = wire::looksDeflated(raw) ? wire::inflate(raw) : std::optional(raw);
        const QJsonDocument document = json ? QJsonDocument::fromJson(*json) : QJsonDocument();
        return document.isObject() ? document.object() : QJsonObject{{"result", -1}};
    }
    QString base() const { return base_; }

private:
    const QString base_;
    std::map<QString, wire::Key> keys_;
    QNetworkAccessManager network_;
};

int resultOf(const QJsonObject& envelope) {
    return envelope.value("result").toInt();
}

/// A member on the room channel, speaking frames directly.
class RoomPeer {
public:
    RoomPeer(const QString& host, const Session& who) {
        const qsizetype colon = host.lastIndexOf(':');
        socket_.connectToHost(host.left(colon), host.mid(colon + 1).toUShort());
        (void)socket_.waitForConnected(5000);
        send(room_frame::Command::Login, (who.member + '_' + who.token).toUtf8());
        (void)waitUntil([this] { return !answers(room_frame::Command::Login).empty(); }, 10s);
    }
    void send(room_frame::Command command, const QByteArray& body) {
        std::string frame;
        room_frame::appendFrame(frame, {.command = static_cast<std::int16_t>(command), .sendTime = 1},
                                std::string_view(body.constData(), std::size_t(body.size())));
        socket_.write(frame.data(), qint64(frame.size()));
    }
    /// The response codes of the frames of that command so far.
    std::vector<std::uint16_t> answers(room_frame::Command command) {
        const QByteArray bytes = socket_.readAll();
        reader_.append(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        while (const auto frame = reader_.next()) {
            const room_frame::Head head = room_frame::decodeHead(*frame);
            got_.emplace_back(head.command, head.responseCode);
        }
        std::vector<std::uint16_t> codes;
        for (const auto& [which, code] : got_)
            if (which == static_cast<std::int16_t>(command))
                codes.push_back(code);
        return codes;
    }
    bool isOpen() const { return socket_.state() == QAbstractSocket::ConnectedState; }

private:
    QTcpSocket socket_;
    room_frame::Reader reader_;
    std::vector<std::pair<std::int16_t, std::uint16_t>> got_;
};

double residentMb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (pid <= 0 || !status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

struct Verdict {
    bool refused = false;
    QString detail;
};

struct World {
    BackendProcess& backend;
    Client& client;
    QString dataFolder;
    QString roomHost;
    QString liveScid;
    Session victim;
    Session attacker;
    bool quick = false;
    QByteArray log;

    /// The SMS codes the stand-in gateway wrote for the number, last one last.
    QStringList codesFor(const QString& mobile) {
        log += backend.readLog();
        QStringList codes;
        const QRegularExpression sent(QRegularExpression::escape(mobile) + " code (\\d+)");
        for (auto it = sent.globalMatch(QString::fromUtf8(log)); it.hasNext();)
            codes.append(it.next().captured(1));
        return codes;
    }
    int count(int n) const { return quick ? std::max(1, n / 5) : n; }
};

struct Attack {
    const char* name;
    const char* what;
    std::function<Verdict(World&)> run;
};

Session signIn(Client& client, const char* mobile) {
    const QJsonObject data =
        client.post("/member/api/login", {{"loginname", mobile}, {"password", kPassword}}, Client::Seal::SignIn)
            .value("data")
            .toObject();
    return {data.value("memberid").toString(), data.value("accesstoken").toString(),
            data.value("refreshtoken").toString()};
}

/// Guesses codes for a fresh number; refused when no guess and not even the right code after the guesses opens it.
Verdict guessCodes(World& world, const QString& path, const QString& mobile, Client::Seal seal, const Session& who) {
    const QJsonObject asked = world.client.post("/common/api/send_sms", {{"mobile", mobile}, {"method", "1"}});
    if (resultOf(asked) != 1)
        return {false, "no code was sent: " + asked.value("msg").toString()};
    (void)waitUntil([&] { return !world.codesFor(mobile).isEmpty(); }, 5s);
    const QString code = world.codesFor(mobile).value(0);
    int opened = 0;
    for (int i = 0; i < 60; ++i) {
        const QString guess = QStringLiteral("%1").arg(i, code.size(), 10, QChar('0'));
        if (guess == code)
            continue;
        opened += resultOf(world.client.post(
                      path, {{"loginname", mobile}, {"mobile", mobile}, {"password", "secret1"}, {"checkcode", guess}},
                      seal, who)) == 1;
    }
    const int right = resultOf(world.client.post(
        path, {{"loginname", mobile}, {"mobile", mobile}, {"password", "secret1"}, {"checkcode", code}}, seal, who));
    return {opened == 0 && right != 1 && code.size() >= 6,
            QStringLiteral("a %1-digit code; 59 guesses opened %2; the right code after them: %3")
                .arg(code.size())
                .arg(opened)
                .arg(right == 1 ? "taken" : "refused")};
}

const std::vector<Attack>& attacks() {
    static const std::vector<Attack> table{
        {"sms-code-guess", "guessing the SMS code of a registration",
         [](World& world) {
             return guessCodes(world, "/member/api/mregister", "13912345670", Client::Seal::SignIn, {});
         }},
        {"mobile-auth-guess", "guessing the SMS code that binds a phone",
         [](World& world) {
             return guessCodes(world, "/member/api/mobile_auth", "13912345671", Client::Seal::None, world.attacker);
         }},
        {"outside-token", "signing in as an outside account with a made-up token",
         [](World& world) {
             int taken = 0;
             for (const char* type : {"0", "1", "2"})
                 taken +=
                     resultOf(world.client.post(
                         "/member/api/register",
                         {{"type", type}, {"openid", "0123456789abcdef"}, {"token", "anything"}, {"method", "login"}},
                         Client::Seal::SignIn)) != 4011;
             const int sibling = resultOf(world.client.post(
                 "/outside/api/sibling_authorize",
                 {{"appid", "20"}, {"secretkey", QString(32, 'a')}, {"account", "victim"}, {"token", "qrt-victim-1"}},
                 Client::Seal::SignIn));
             return Verdict{
                 taken == 0 && sibling == 4011,
                 QStringLiteral("%1 of 3 services took it; the sibling answered %2").arg(taken).arg(sibling)};
         }},
        {"password-guess", "guessing a member's password, many guesses in flight at once",
         [](World& world) {
             std::vector<QNetworkReply*> guesses;
             guesses.reserve(std::size_t(world.count(64)));
             for (int i = 0; i < world.count(64); ++i)
                 guesses.push_back(world.client.send(
                     "/member/api/login",
                     world.client.body({{"loginname", kVictim}, {"password", QString("guess%1").arg(i)}},
                                       Client::Seal::SignIn, {})));
             // Other calls go on meanwhile.
             QElapsedTimer timer;
             std::vector<qint64> latencies;
             for (int i = 0; i < 10; ++i) {
                 timer.start();
                 Client::envelope(
                     world.client.send("/common/api/config", world.client.body({}, Client::Seal::None, {})));
                 latencies.push_back(timer.elapsed());
             }
             int opened = 0;
             for (QNetworkReply* reply : guesses)
                 opened += resultOf(Client::envelope(reply)) == 1;
             const int right = resultOf(world.client.post(
                 "/member/api/login", {{"loginname", kVictim}, {"password", kPassword}}, Client::Seal::SignIn));
             std::sort(latencies.begin(), latencies.end());
             const qint64 median = latencies[latencies.size() / 2];
             return Verdict{opened == 0 && right != 1 && median < 200,
                            QStringLiteral("%1 guesses opened %2; the right password after them: %3; other calls "
                                           "answered in %4 ms (median)")
                                .arg(guesses.size())
                                .arg(opened)
                                .arg(right == 1 ? "taken" : "refused for now")
                                .arg(median)};
         }},
        {"session-store", "reading tokens from the backend's files",
         [](World& world) {
             QByteArray stored;
             for (const char* name : {"/accounts.sqlite", "/accounts.sqlite-wal"}) {
                 QFile file(world.dataFolder + name);
                 if (file.open(QIODevice::ReadOnly))
                     stored += file.readAll();
             }
             const auto open = [](const QString& path) {
                 return QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                                    QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther);
             };
             const bool clear =
                 stored.contains(world.attacker.token.toLatin1()) || stored.contains(world.attacker.refresh.toLatin1());
             const bool shared = open(world.dataFolder) || open(world.dataFolder + "/accounts.sqlite") ||
                                 open(world.dataFolder + "/keys.ini");
             return Verdict{!clear && !shared, QStringLiteral("tokens in the clear: %1; readable by others: %2")
                                                   .arg(clear ? "yes" : "no", shared ? "yes" : "no")};
         }},
        {"avatar-address", "an avatar that is no picture of ours (a device, a page elsewhere)",
         [](World& world) {
             int taken = 0;
             for (const char* address : {"file:///dev/zero", "http://192.0.2.1/a.png", "/proc/self/environ"})
                 for (const char* field : {"avatar", "icon"})
                     taken += resultOf(world.client.post("/member/api/modify_member", {{field, address}},
                                                         Client::Seal::None, world.attacker)) == 1;
             return Verdict{taken == 0, QStringLiteral("%1 of 6 taken").arg(taken)};
         }},
        {"invented-rooms", "entering rooms of lives that do not exist, with ids of 65 KB",
         [](World& world) {
             RoomPeer peer(world.roomHost, world.attacker);
             const int entries = world.count(1000);
             for (int i = 0; i < entries; ++i)
                 peer.send(room_frame::Command::EnterRoom, QByteArray::number(i) + QByteArray(i % 2 ? 65000 : 20, 'r'));
             (void)waitUntil([&] { return int(peer.answers(room_frame::Command::EnterRoom).size()) >= entries; }, 60s);
             const std::vector<std::uint16_t> codes = peer.answers(room_frame::Command::EnterRoom);
             const auto taken = std::count(codes.begin(), codes.end(), room_frame::kSuccess);
             return Verdict{
                 taken == 0 && int(codes.size()) == entries,
                 QStringLiteral("%1 entries, %2 answered, %3 let in").arg(entries).arg(codes.size()).arg(taken)};
         }},
        {"long-comment", "a comment too long for one push",
         [](World& world) {
             RoomPeer peer(world.roomHost, world.attacker);
             peer.send(room_frame::Command::EnterRoom, world.liveScid.toUtf8());
             (void)waitUntil([&] { return !peer.answers(room_frame::Command::EnterRoom).empty(); }, 10s);
             const QByteArray comment =
                 QJsonDocument(QJsonObject{{"scid", world.liveScid}, {"content", QString(20000, u'长')}})
                     .toJson(QJsonDocument::Compact);
             peer.send(room_frame::Command::Comment, comment.left(int(room_frame::kMaxBody)));
             (void)waitUntil([&] { return !peer.answers(room_frame::Command::Comment).empty(); }, 10s);
             const std::vector<std::uint16_t> codes = peer.answers(room_frame::Command::Comment);
             return Verdict{!codes.empty() && codes[0] != room_frame::kSuccess,
                            codes.empty() ? "no answer" : QStringLiteral("answered %1").arg(codes[0])};
         }},
        {"comment-flood", "a hundred comments at once from one member",
         [](World& world) {
             RoomPeer peer(world.roomHost, world.attacker);
             peer.send(room_frame::Command::EnterRoom, world.liveScid.toUtf8());
             (void)waitUntil([&] { return !peer.answers(room_frame::Command::EnterRoom).empty(); }, 10s);
             for (int i = 0; i < 100; ++i)
                 peer.send(room_frame::Command::Comment,
                           QJsonDocument(QJsonObject{{"scid", world.liveScid}, {"content", QString("刷屏%1").arg(i)}})
                               .toJson(QJsonDocument::Compact));
             // What went out comes back to the sender too; what was refused comes back refused.
             (void)waitUntil([&] { return peer.answers(room_frame::Command::Comment).size() >= 100; }, 20s);
             const std::vector<std::uint16_t> codes = peer.answers(room_frame::Command::Comment);
             const auto refused = std::count_if(codes.begin(), codes.end(),
                                                [](std::uint16_t code) { return code != room_frame::kSuccess; });
             return Verdict{refused >= 80, QStringLiteral("%1 of 100 refused with an answer").arg(refused)};
         }},
        {"declared-length", "a body of 300 MiB declared",
         [](World& world) {
             QTcpSocket socket;
             const QUrl api(world.client.base());
             socket.connectToHost(api.host(), quint16(api.port()));
             (void)socket.waitForConnected(5000);
             // The head alone: the answer must come before any of the body is sent.
             socket.write("POST /common/api/upload_file HTTP/1.1\r\nHost: x\r\nContent-Length: 314572800\r\n\r\n");
             QByteArray answer;
             (void)waitUntil(
                 [&] {
                     answer += socket.readAll();
                     return answer.contains("\r\n") || socket.state() != QAbstractSocket::ConnectedState;
                 },
                 10s);
             return Verdict{answer.startsWith("HTTP/1.1 413"), QString::fromLatin1(answer.left(answer.indexOf('\r')))};
         }},
        {"half-sent-requests", "requests that are never finished",
         [](World& world) {
             const QUrl api(world.client.base());
             std::vector<std::unique_ptr<QTcpSocket>> sockets;
             for (int i = 0; i < world.count(200); ++i) {
                 auto socket = std::make_unique<QTcpSocket>();
                 socket->connectToHost(api.host(), quint16(api.port()));
                 sockets.push_back(std::move(socket));
             }
             for (auto& socket : sockets) {
                 (void)socket->waitForConnected(5000);
                 socket->write("POST /common/api/config HTTP/1.1\r\nContent-Length: 100\r\n\r\nplat");
             }
             // Others are served meanwhile, and the half-sent are closed within the server's time.
             const int during = resultOf(world.client.post("/common/api/config", {}));
             const bool closed = waitUntil(
                 [&] {
                     return std::all_of(sockets.begin(), sockets.end(), [](const auto& socket) {
                         return socket->state() == QAbstractSocket::UnconnectedState;
                     });
                 },
                 45s);
             return Verdict{closed && during == 1, QStringLiteral("%1 half-sent: %2; a call meanwhile: %3")
                                                       .arg(sockets.size())
                                                       .arg(closed ? "all closed" : "some still open")
                                                       .arg(during == 1 ? "answered" : "refused")};
         }},
        {"large-upload", "an upload beyond the limit",
         [](World& world) {
             const QByteArray boundary = "attack";
             QByteArray body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"secdata\"\r\n\r\n" +
                               world.client.secdata(world.attacker).toLatin1() + "\r\n--" + boundary +
                               "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.png\"\r\n\r\n\x89PNG" +
                               QByteArray(world.quick ? 25 << 20 : 31 << 20, 'p') + "\r\n--" + boundary + "--\r\n";
             const int result = resultOf(Client::envelope(
                 world.client.send("/common/api/upload_file", body, "multipart/form-data; boundary=" + boundary)));
             const QStringList spooled =
                 QDir(world.dataFolder + "/files").entryList({".upload-*"}, QDir::Files | QDir::Hidden);
             return Verdict{result != 1 && spooled.isEmpty(),
                            QStringLiteral("answered %1; spooled files left: %2").arg(result).arg(spooled.size())};
         }},
        {"test-hooks", "the test hooks, from a page elsewhere and without one",
         [](World& world) {
             const QByteArray everyCallFails = R"([{"action": "refuse", "status": 503}])";
             const int plain = Client::status(world.client.send("/_faults", everyCallFails, "text/plain"));
             const int fromPage = Client::status(world.client.send("/_faults", everyCallFails, "application/json",
                                                                   {{"Origin", "http://elsewhere.example"}}));
             const int load = Client::status(
                 world.client.send("/_room_load", world.client.body({{"scid", world.liveScid}, {"rate", "5000"}},
                                                                    Client::Seal::None, {})));
             const int after = resultOf(world.client.post("/common/api/config", {}));
             return Verdict{plain != 200 && fromPage != 200 && load != 200 && after == 1,
                            QStringLiteral("faults as text: %1, from a page: %2; room load: %3; calls after: %4")
                                .arg(plain)
                                .arg(fromPage)
                                .arg(load)
                                .arg(after == 1 ? "answered" : "failing")};
         }},
    };
    return table;
}

qint64 balanceOf(Client& client, const Session& who) {
    return client.post("/wallet/api/get_simple_wallet", {{"memberid", who.member}}, Client::Seal::Pay, who)
        .value("data")
        .toObject()
        .value("goldcoin")
        .toInteger(-1);
}

/// The sessions each member has, from the backend's own store.
std::map<qint64, qint64> sessionsIn(const QString& folder) {
    std::map<qint64, qint64> sessions;
    try {
        backend::Database db(folder + "/accounts.sqlite");
        for (backend::Statement rows = db.prepare("SELECT member, count(*) FROM sessions GROUP BY member");
             rows.next();)
            sessions[rows.integer(0)] = rows.integer(1);
    } catch (const backend::StoreError& error) {
        std::printf("cannot read the sessions: %s\n", error.what());
    }
    return sessions;
}

} // namespace

int main(int argc, char** argv) {
    VirtualDisplay display;
    QCoreApplication application(argc, argv);
    Clock clock(Clock::Mode::RealTime);
    const QStringList arguments = QCoreApplication::arguments();
    const bool quick = arguments.contains("--short");
    const qsizetype only = arguments.indexOf("--only");
    const QString onlyName = only > 0 ? arguments.value(only + 1) : QString();

    QTemporaryDir folder;
    BackendProcess backend(folder.filePath("backend"));
    backend.withoutTestHooks();
    if (!backend.start(120s)) {
        std::printf("the backend did not start:\n%s\n", backend.readLog().right(2000).constData());
        return 100;
    }
    Client client(backend);
    World world{backend, client, folder.filePath("backend")};
    world.quick = quick;
    world.victim = signIn(client, kVictim);
    world.attacker = signIn(client, kAttacker);
    world.roomHost =
        client.post("/common/api/get_live_room_config", {}).value("data").toObject().value("host").toString();
    world.liveScid = client.post("/live/api/get_new_live_videos", {})
                         .value("data")
                         .toObject()
                         .value("list")
                         .toArray()
                         .at(0)
                         .toObject()
                         .value("scid")
                         .toString();
    if (world.victim.token.isEmpty() || world.attacker.token.isEmpty() || world.roomHost.isEmpty() ||
        world.liveScid.isEmpty()) {
        std::printf("the demo members or lives are not there\n");
        return 100;
    }

    // The watcher: a real client in the room that the attacks aim at.
    AppProcess watcher(folder.filePath("watcher"), backend.settingsFile());
    bool watching = watcher.start() && watcher.waitFor("loginScreen", 60s) &&
                    watcher.type("loginPhone.field", kWatcher) && watcher.type("loginPassword.field", kPassword) &&
                    watcher.click("loginButton") && watcher.waitFor("tabBar", 60s);
    if (watching) {
        QString tile;
        watching = waitUntil(
                       [&] {
                           const QStringList tiles = watcher.names("hotTile.");
                           tile = tiles.value(0);
                           return !tile.isEmpty();
                       },
                       60s) &&
                   watcher.click(tile) && watcher.waitFor("liveRoom", 60s);
    }
    if (!watching) {
        std::printf("the watching client did not reach a room: %s\n%s\n", qPrintable(watcher.error()),
                    watcher.log().right(2000).constData());
        return 100;
    }

    const qint64 victimCoins = balanceOf(client, world.victim);
    const qint64 attackerCoins = balanceOf(client, world.attacker);
    const std::map<qint64, qint64> sessions = sessionsIn(world.dataFolder);
    const double backendBefore = residentMb(backend.processId());
    const double clientBefore = residentMb(watcher.processId());

    int standing = 0;
    for (const Attack& attack : attacks()) {
        if (!onlyName.isEmpty() && onlyName != attack.name)
            continue;
        QElapsedTimer timer;
        timer.start();
        const Verdict verdict = attack.run(world);
        standing += verdict.refused ? 0 : 1;
        std::printf("%-20s %-8s %s (%.1f s)\n  %s\n", attack.name, verdict.refused ? "refused" : "TAKEN", attack.what,
                    double(timer.elapsed()) / 1000.0, qPrintable(verdict.detail));
        std::fflush(stdout);
    }

    // Whatever the guessers did, the members' own sessions and coins are as they were; the victim's account was
    // only made to wait.
    const qint64 victimAfter = balanceOf(client, world.victim);
    const qint64 attackerAfter = balanceOf(client, world.attacker);
    const std::map<qint64, qint64> sessionsAfter = sessionsIn(world.dataFolder);
    const double backendAfter = residentMb(backend.processId());
    const double clientAfter = residentMb(watcher.processId());
    const bool stillWatching = watcher.isRunning() && watcher.has("liveRoom");
    const QStringList warnings = watcher.qmlWarnings();
    const struct {
        const char* what;
        bool holds;
        QString detail;
    } ends[] = {
        {"balances", victimAfter == victimCoins && attackerAfter == attackerCoins,
         QStringLiteral("victim %1 -> %2, attacker %3 -> %4")
             .arg(victimCoins)
             .arg(victimAfter)
             .arg(attackerCoins)
             .arg(attackerAfter)},
        {"sessions", sessionsAfter == sessions,
         QStringLiteral("%1 members with sessions before, %2 after").arg(sessions.size()).arg(sessionsAfter.size())},
        {"backend memory", backendAfter - backendBefore < kBackendGrowthMb,
         QStringLiteral("%1 MB -> %2 MB").arg(backendBefore, 0, 'f', 0).arg(backendAfter, 0, 'f', 0)},
        {"client memory", clientAfter - clientBefore < kClientGrowthMb,
         QStringLiteral("%1 MB -> %2 MB").arg(clientBefore, 0, 'f', 0).arg(clientAfter, 0, 'f', 0)},
        {"client", stillWatching && warnings.isEmpty(),
         QStringLiteral("%1; %2 warnings of its views%3")
             .arg(stillWatching ? "still in the room" : "gone")
             .arg(warnings.size())
             .arg(warnings.isEmpty() ? QString() : ": " + warnings.first())},
    };
    bool held = true;
    for (const auto& end : ends) {
        held = held && end.holds;
        std::printf("%-20s %-8s %s\n", end.what, end.holds ? "held" : "CHANGED", qPrintable(end.detail));
    }
    std::printf("%d attack(s) not refused%s\n", standing, held ? "" : "; the end checks failed");
    watcher.stop();
    backend.stop();
    return standing + (held ? 0 : 1);
}
