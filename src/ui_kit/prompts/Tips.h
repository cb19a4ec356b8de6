#pragma once

#include "platform/Service.h"
#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>

#include <chrono>

/// The window's one transient tip: a short text over everything that goes by itself. A new tip replaces the one
/// on show. Every screen shows its tips through here.
class Tips : public QObject, public Service<Tips> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)

public:
    Tips() = default;
    static Tips* create(QQmlEngine*, QJSEngine*);

    /// Shows the text for the duration; nothing when there is no text.
    static void showTips(const QString& text, std::chrono::milliseconds duration = std::chrono::seconds(1));

    QString text() const { return text_; }
    bool isShown() const { return !text_.isEmpty(); }
    void show(const QString& text, std::chrono::milliseconds duration);
    Q_INVOKABLE void hide();

signals:
    void changed();

private:
    QString text_;
    ZRLiveTimer timer_;
};
