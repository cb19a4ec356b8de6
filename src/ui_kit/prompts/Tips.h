#pragma once

#include "platform/Service.h"
#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>

#include <chrono>

/// The window's one transient tip: a short text over everything that goes by itself. A new tip replaces the one
/// on show. Screens ask for tips through ZRLiveTool::showTips, which reaches this through the notification centre.
class Tips : public QObject, public Service<Tips> {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)

public:
    /// Listens to the notification centre, which must exist already.
    Tips();

    QString text() const { return text_; }
    bool isShown() const { return !text_.isEmpty(); }
    /// Shows the text for the duration; nothing when there is no text.
    void show(const QString& text, std::chrono::milliseconds duration);
    Q_INVOKABLE void hide();

signals:
    void changed();

private:
    QString text_;
    ZRLiveTimer timer_;
};
