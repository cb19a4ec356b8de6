/*
 * Runs the real program as a child process in its own folder and drives it over a local socket,
 * one JSON object per line each way. `start` must succeed first, since `ask` answers "not
 * connected" without a socket. Every query and gesture ends in `ask`, which reports failure as an
 * object with `ok` false, so callers only look at `ok` or at the field they want. Gestures such as
 * `click` and `drag` first wait through `holdsStill`. `log_` and `diagnosis_` gather text for
 * explaining a failure afterwards.
 */
#include "tests/support/AppProcess.h"

#include "tests/support/Waiting.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTime>

using namespace std::chrono_literals;

namespace {

// One answer may carry a photograph of the whole window.
constexpr auto kAnswerLimit = 20s;
// Polls, a few milliseconds apart, that must find an item in the same place before it is clicked: a frame or more.
constexpr int kStillPolls = 6;

} // namespace

// The settings folder has to exist before `setSettings`, because opening a QFile does not create
// directories.
AppProcess::AppProcess(QString folder, const QByteArray& settings) : folder_(std::move(folder)) {
    QDir().mkpath(folder_ + "/settings");
    setSettings(settings);
}

// Empty when no queue.json is found below the folder or it cannot be opened. A file without a
// `queue` array, or one that does not parse, counts as 0, because Qt's JSON accessors fall back to
// empty values.
std::optional<qsizetype> AppProcess::queuedPayments() const {
    QDirIterator found(folder_, {"queue.json"}, QDir::Files, QDirIterator::Subdirectories);
    if (!found.hasNext())
        return std::nullopt;
    QFile file(found.next());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QJsonDocument::fromJson(file.readAll()).object().value("queue").toArray().size();
}

void AppProcess::setSettings(const QByteArray& settings) {
    QFile file(folder_ + "/settings/release.ini");
    if (file.open(QIODevice::WriteOnly))
        file.write(settings);
}

// Touches neither the settings nor the data already in the folder, so a start after `stop` or
// `kill` finds what the previous run left there.
bool AppProcess::start() {
    stacksTaken_ = false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString path = folder_ + "/home/" + QString::fromLatin1(variable).toLower();
        QDir().mkpath(path);
        environment.insert(variable, path);
    }
    // The photo library, which is the user's pictures folder, is the test's own too.
    // Written out before the program starts, which reads it once.
    if (QFile dirs(folder_ + "/home/xdg_config_home/user-dirs.dirs"); dirs.open(QIODevice::WriteOnly))
        dirs.write("XDG_PICTURES_DIR=\"" + (folder_ + "/home/pictures").toUtf8() + "\"\n");
    const QString socket = folder_ + "/hand.sock";
    environment.insert("CHENGYUTAI_AUTOMATION", socket);
    // The test's own choice of platform plugin must not be inherited by the program.
    environment.remove("QT_QPA_PLATFORM");
    process_.setProcessEnvironment(environment);
    process_.setProgram(QCoreApplication::applicationDirPath() + "/chengyutai");
    process_.setArguments({"--settings", folder_ + "/settings"});
    process_.start();
    if (!process_.waitForStarted()) {
        error_ = process_.errorString();
        return false;
    }
    // The socket appears some time after the process does, so connecting is retried for up to 30
    // s. A program that exits early ends the wait at once, also with true, which is why the
    // socket's state is checked again below.
    const bool connected = waitUntil(
        [&] {
            if (process_.state() == QProcess::NotRunning)
                return true;
            socket_.connectToServer(socket);
            return socket_.waitForConnected(200);
        },
        30s);
    if (!connected || socket_.state() != QLocalSocket::ConnectedState) {
        error_ = "the program did not open its automation socket: " + QString::fromUtf8(log());
        return false;
    }
    return true;
}

// Asks the program to end, and kills it when it is still running after 10 s.
void AppProcess::stop() {
    socket_.abort();
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(10000))
        kill();
}

void AppProcess::kill() {
    socket_.abort();
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    process_.waitForFinished(10000);
}

// Reading takes the text out of the process's buffer, so it is appended to `log_`, which keeps
// growing across restarts.
QByteArray AppProcess::log() {
    log_ += process_.readAllStandardError();
    return log_;
}

// Lines are matched one at a time, so `^` means the start of a line. For example, "Main.qml:12:5:
// " matches with its column and "Main.qml:12: " without it.
QStringList AppProcess::qmlWarnings() {
    // What the engine writes names the view's file and line, or is a script's error.
    static const QRegularExpression warning(
        QStringLiteral("\\.qml:\\d+(:\\d+)?: |TypeError|ReferenceError|^QQmlComponent: "));
    QStringList found;
    for (const QByteArray& line : log().split('\n'))
        if (const QString text = QString::fromUtf8(line); warning.match(text).hasMatch())
            found.append(text);
    return found;
}

// Sends one command and waits for its answer, running the log into `log_` on the way. The `id` is
// taken off again, so the caller sees only the program's own fields.
QJsonObject AppProcess::ask(const QJsonObject& command) {
    log();
    if (socket_.state() != QLocalSocket::ConnectedState)
        return {{"ok", false}, {"error", "not connected"}};
    // Numbered, so that the late answer to a command given up on is not taken for the answer to this one.
    QJsonObject numbered = command;
    numbered.insert("id", ++asked_);
    socket_.write(QJsonDocument(numbered).toJson(QJsonDocument::Compact) + '\n');
    QJsonObject reply;
    const bool answered = waitUntil(
        [&] {
            // If command 7 timed out and command 8 is waiting, a line with id 7 is read and
            // dropped here, and the loop goes on to the line with id 8.
            while (socket_.canReadLine()) {
                QJsonObject line = QJsonDocument::fromJson(socket_.readLine()).object();
                if (line.value("id").toInteger() == asked_) {
                    line.remove("id");
                    reply = line;
                    return true;
                }
            }
            // A lost connection ends the wait early with `reply` still empty, which the check
            // below turns into "no answer".
            return socket_.state() != QLocalSocket::ConnectedState;
        },
        kAnswerLimit);
    if (!answered || reply.isEmpty()) {
        // Only a program that is still connected has stalled; one that has gone has no threads to
        // look at.
        if (socket_.state() == QLocalSocket::ConnectedState)
            noteStall(command);
        return {{"ok", false}, {"error", "no answer"}};
    }
    return reply;
}

// Adds the unanswered command to `diagnosis_`, and the stacks once per `start`, which resets
// `stacksTaken_`. Waiting for the debugger can take up to a minute more.
void AppProcess::noteStall(const QJsonObject& command) {
    diagnosis_ += QTime::currentTime().toString("HH:mm:ss.zzz") + ": no answer within " +
                  QString::number(std::chrono::seconds(kAnswerLimit).count()) + " s to " +
                  QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact)) + "\n";
    // Where each of its threads stands, the first time only: a debugger stops the program while it looks.
    if (stacksTaken_ || process_.state() != QProcess::Running)
        return;
    stacksTaken_ = true;
    QProcess debugger;
    debugger.setProcessChannelMode(QProcess::MergedChannels);
    debugger.start("gdb",
                   {"-p", QString::number(process_.processId()), "-batch", "-nx", "-ex", "thread apply all bt 30"});
    if (debugger.waitForStarted() && debugger.waitForFinished(60000))
        diagnosis_ += QString::fromUtf8(debugger.readAll());
    else
        diagnosis_ += "(no stacks: " + debugger.errorString() + ")\n";
}

bool AppProcess::has(const QString& name, const QString& below) {
    return ask({{"op", "find"}, {"name", name}, {"below", below}}).value("ok").toBool();
}

bool AppProcess::waitFor(const QString& name, std::chrono::milliseconds limit, const QString& below) {
    // A program that was killed meanwhile shows nothing more: no use waiting for it.
    bool shown = false;
    (void)waitUntil([&] { return (shown = has(name, below)) || socket_.state() != QLocalSocket::ConnectedState; },
                    limit);
    // The wait's own result would not do, as it is also true when the connection was lost.
    return shown;
}

bool AppProcess::click(const QString& name, const QString& below) {
    return clickAt(name, below, {0.5, 0.5});
}

bool AppProcess::clickAt(const QString& name, QPointF share) {
    return clickAt(name, {}, share);
}

// Also true when the connection drops during the polling; the command the caller sends next then
// fails in `ask`, so the gesture still reports false.
bool AppProcess::holdsStill(const QString& name, const QString& below) {
    if (!waitFor(name, 30s, below))
        return false;
    // Screens slide in and positioners lay out on the next frame: the item is clicked once it holds still. A
    // navigation's slide moves what the item lies on without moving the item, and takes no tap until it is over.
    QJsonObject last;
    int sameTimes = 0;
    return waitUntil([&] {
        QJsonObject now = ask({{"op", "find"}, {"name", name}, {"below", below}});
        const bool resting = now.value("ok").toBool() && !now.value("moving").toBool();
        // The whole answer is compared, so any changed field starts the count again. The first
        // resting answer differs from the empty `last` and counts 0, so with `kStillPolls` at 6 it
        // takes seven equal answers in a row.
        sameTimes = resting && now == last ? sameTimes + 1 : 0;
        last = now;
        return sameTimes >= kStillPolls || socket_.state() != QLocalSocket::ConnectedState;
    });
}

bool AppProcess::clickAt(const QString& name, const QString& below, QPointF share) {
    return holdsStill(name, below) &&
           ask({{"op", "click"}, {"name", name}, {"below", below}, {"x", share.x()}, {"y", share.y()}})
               .value("ok")
               .toBool();
}

bool AppProcess::drag(const QString& name, QPointF share, QPointF by, const QString& below) {
    return holdsStill(name, below) && ask({{"op", "drag"},
                                           {"name", name},
                                           {"below", below},
                                           {"x", share.x()},
                                           {"y", share.y()},
                                           {"dx", by.x()},
                                           {"dy", by.y()}})
                                          .value("ok")
                                          .toBool();
}

// Clicks again when a click brought nothing up within 2 s. Looking for `shows` first keeps a late
// result from being clicked a second time.
bool AppProcess::clickFor(const QString& name, const QString& shows, std::chrono::milliseconds limit) {
    return waitUntil(
        [&] {
            if (has(shows))
                return true;
            return has(name) && click(name) && waitFor(shows, 2s);
        },
        limit);
}

// The text is sent only after the click on the item was answered with ok.
bool AppProcess::type(const QString& name, const QString& text) {
    return click(name) && ask({{"op", "type"}, {"name", name}, {"text", text}}).value("ok").toBool();
}

// Undefined marks a failed read, which keeps it apart from a property whose value is null.
QJsonValue AppProcess::read(const QString& name, const QString& property, const QString& below) {
    const QJsonObject answer = ask({{"op", "read"}, {"name", name}, {"property", property}, {"below", below}});
    return answer.value("ok").toBool() ? answer.value("value") : QJsonValue(QJsonValue::Undefined);
}

// A failed command gives an empty list, the same as no matching name.
QStringList AppProcess::names(const QString& prefix) {
    QStringList names;
    for (const auto& name : ask({{"op", "names"}, {"prefix", prefix}}).value("names").toArray())
        names << name.toString();
    return names;
}

QStringList AppProcess::texts(const QString& name) {
    QStringList texts;
    for (const auto& text : ask({{"op", "texts"}, {"name", name}}).value("texts").toArray())
        texts << text.toString();
    return texts;
}

// Waits for the item to be there but, unlike `click`, not for it to hold still.
bool AppProcess::press(const QString& name) {
    return waitFor(name) && ask({{"op", "press"}, {"name", name}}).value("ok").toBool();
}

bool AppProcess::release(const QString& over) {
    return ask({{"op", "release"}, {"name", over}}).value("ok").toBool();
}

// The picture travels as base64 PNG, since the protocol is JSON text. A null image is sent as an
// empty `png` string.
bool AppProcess::showCamera(const QImage& picture) {
    QByteArray png;
    if (!picture.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    return ask({{"op", "camera"}, {"png", QString::fromLatin1(png.toBase64())}}).value("ok").toBool();
}

bool AppProcess::key(const QString& key) {
    return ask({{"op", "key"}, {"key", key}}).value("ok").toBool();
}

// A null image when the command fails or the returned data is not a readable PNG.
QImage AppProcess::grab(const QString& name) {
    const QJsonObject answer = ask({{"op", "grab"}, {"name", name}});
    if (!answer.value("ok").toBool())
        return {};
    return QImage::fromData(QByteArray::fromBase64(answer.value("png").toString().toLatin1()), "PNG");
}
