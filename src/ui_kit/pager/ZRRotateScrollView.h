#pragma once

#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>
#include <QStringList>

/// The banner strip's state: its pictures, the one on show and the turning on a timer of the platform clock.
class ZRRotateScrollView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList urls READ urls WRITE updateData NOTIFY urlsChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(bool autoScroll READ autoScroll WRITE setAutoScroll NOTIFY timingChanged)
    Q_PROPERTY(double autoTime READ autoTime WRITE setAutoTime NOTIFY timingChanged)
    Q_PROPERTY(bool held READ isHeld WRITE setHeld NOTIFY timingChanged)

public:
    explicit ZRRotateScrollView(QObject* parent = nullptr) : QObject(parent) {}

    QStringList urls() const { return urls_; }
    /// Takes the addresses and starts again at the first.
    void updateData(const QStringList& urls);
    void setUrlArray(const QStringList& urls) { updateData(urls); }
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    bool autoScroll() const { return autoScroll_; }
    void setAutoScroll(bool on);
    /// Seconds between turns; 0 or less means 3.
    double autoTime() const { return seconds_; }
    void setAutoTime(double seconds);
    /// While a finger holds the strip, it does not turn.
    bool isHeld() const { return held_; }
    void setHeld(bool held);

    /// From the view: a tap on the picture at the index.
    Q_INVOKABLE void tap(int index);

signals:
    void urlsChanged();
    void currentIndexChanged();
    void timingChanged();
    /// The delegate's call.
    void clickImgAtIndex(int index);

private:
    void restartTimer();

    QStringList urls_;
    int current_ = 0;
    bool autoScroll_ = false;
    bool held_ = false;
    double seconds_ = 3;
    ZRLiveTimer timer_;
};
