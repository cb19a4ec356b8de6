#pragma once

#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>

#include <chrono>
#include <optional>

/// How long the anchor has been live, as "00:00:00" ticking once a second. Until the stream goes out it says
/// "准备中..."; while the network is poor it says "网络不佳" and stands still, and on the way back it shows the true
/// time since the start again.
class LiveClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the room")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    enum class Mode { Preparing = 0, Running = 1, PoorNetwork = 2 };

    using QObject::QObject;

    /// The first Running starts the clock from now.
    void setMode(Mode mode);
    QString text() const { return text_; }
    std::chrono::seconds elapsed() const;

    static QString timeText(std::chrono::seconds elapsed);

signals:
    void textChanged();

private:
    void tick();
    void show(const QString& text);

    std::optional<std::chrono::milliseconds> start_;
    Mode mode_ = Mode::Preparing;
    QString text_ = QStringLiteral("准备中...");
    ZRLiveTimer timer_;
};
