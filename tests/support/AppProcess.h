#pragma once

#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocalSocket>
#include <QPointF>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

/// The real application program (beside the test program) in a process of its own, with its own data, caches and
/// settings below a folder, on the display the test has set. It is driven from here over its automation socket:
/// items are found by object name, read, clicked, typed into and photographed.
class AppProcess {
public:
    /// `folder` holds everything of this application; `settings` is the text of its release.ini.
    AppProcess(QString folder, const QByteArray& settings);
    ~AppProcess() { stop(); }
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    /// Starts the program and connects to it; false (with the reason in error()) when either fails.
    [[nodiscard]] bool start();
    /// Asks it to close and waits; kills it when it does not.
    void stop();
    /// Kills it at once, as a phone does a program that crashed or was swiped away.
    void kill();
    bool isRunning() const { return process_.state() == QProcess::Running; }
    qint64 processId() const { return process_.processId(); }
    /// Replaces the settings file for the next start.
    void setSettings(const QByteArray& settings);

    /// Whether a visible item of that name (below the named item, when given) is on screen.
    bool has(const QString& name, const QString& below = {});
    /// Waits until has(name) holds; false when it does not in time.
    [[nodiscard]] bool waitFor(const QString& name, std::chrono::milliseconds limit = std::chrono::seconds(30),
                               const QString& below = {});
    /// Waits for the item, then clicks its middle.
    [[nodiscard]] bool click(const QString& name, const QString& below = {});
    /// Waits for the item, then clicks it at that share of its width and height ({0.5, 0.1}: near its top middle).
    [[nodiscard]] bool clickAt(const QString& name, QPointF share);
    /// Clicks the item until `shows` is on screen, for taps that a screen still sliding in may not take.
    [[nodiscard]] bool clickFor(const QString& name, const QString& shows,
                                std::chrono::milliseconds limit = std::chrono::seconds(30));
    /// Waits for the item (below the named item, when given) to hold still, then drags from that share of its width
    /// and height by that many points.
    [[nodiscard]] bool drag(const QString& name, QPointF share, QPointF by, const QString& below = {});
    /// Waits for the item, gives it the focus and commits the text as an input method would.
    [[nodiscard]] bool type(const QString& name, const QString& text);
    /// A property of a visible item, along a dotted path ("record.name"); undefined when there is none.
    QJsonValue read(const QString& name, const QString& property, const QString& below = {});
    /// The names of the visible items that start with the prefix, in the order of the item tree.
    QStringList names(const QString& prefix);
    /// The texts that the visible items below the named one show, in the order of the item tree.
    QStringList texts(const QString& name);
    /// Puts the finger down on the item's middle and holds it there until release().
    [[nodiscard]] bool press(const QString& name);
    /// Lifts the held finger where it was put down, or over the named item after sliding there.
    [[nodiscard]] bool release(const QString& over = {});
    /// The still picture that the stand-in cameras show from their next opening; a null one gives back their drawing.
    [[nodiscard]] bool showCamera(const QImage& picture);
    /// A key press, as QKeySequence names it ("Esc").
    bool key(const QString& key);
    /// The item's pixels as the window shows them; null when there is no such item.
    QImage grab(const QString& name);

    /// Everything it has written to its standard error so far.
    QByteArray log();
    /// The lines of the log that are warnings or errors of its views (a binding, a script, a component), which a
    /// test counts as failures as it does its own.
    QStringList qmlWarnings();
    QString error() const { return error_; }
    /// When it went without answering a command for long, with where its threads stood the first time; empty when
    /// it always answered.
    QString diagnosis() const { return diagnosis_; }

    /// How many payments its store's queue file holds that it has not uploaded yet; none when it has no queue file.
    std::optional<qsizetype> queuedPayments() const;

private:
    QJsonObject ask(const QJsonObject& command);
    void noteStall(const QJsonObject& command);
    /// Waits for the item, then until it stays in one place; false when it does neither in time.
    bool holdsStill(const QString& name, const QString& below);
    bool clickAt(const QString& name, const QString& below, QPointF share);

    const QString folder_;
    QProcess process_;
    QLocalSocket socket_;
    QByteArray log_;
    QString error_;
    qint64 asked_ = 0;
    QString diagnosis_;
    bool stacksTaken_ = false;
};
