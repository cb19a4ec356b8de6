#pragma once

#include <QJsonObject>
#include <QLocalServer>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickWindow>

#include <functional>
#include <optional>

class CaptureDevices;
class QLocalSocket;

/// A hand for scenario tests that drive the whole program from another process. On a local socket that only this
/// user may open, it takes one JSON object a line and answers one a line: it finds the window's items by object name,
/// reads their properties, clicks, drags, presses and holds them, types into them and photographs them, and it can
/// give the stand-in cameras a still picture to show (a code to scan). A find also says whether a navigation is moving,
/// when the window takes no tap. The program opens it only when the environment names the socket
/// (`CHENGYUTAI_AUTOMATION`); it never runs a script, opens a file or a route.
class AutomationPort : public QObject {
    Q_OBJECT

public:
    /// The window may change or be gone; it is asked for on every command.
    using WindowSource = std::function<QQuickWindow*()>;

    /// `cameras`, when given, are the devices whose stand-ins the "camera" command sets.
    explicit AutomationPort(WindowSource window, CaptureDevices* cameras = nullptr, QObject* parent = nullptr);

    /// Listens at that socket path, replacing a stale socket file; false with the reason when it cannot.
    [[nodiscard]] bool listen(const QString& path, QString* error);

    /// The answer to one command; exposed for tests that drive it in process.
    QJsonObject answer(const QJsonObject& command);

    /// The environment variable that names the socket.
    static constexpr const char* kVariable = "CHENGYUTAI_AUTOMATION";

private:
    void serve(QLocalSocket* socket);

    WindowSource window_;
    CaptureDevices* cameras_;
    QLocalServer server_;
    /// Where the finger is down between a "press" and its "release", in the window's points.
    std::optional<QPointF> held_;
};
