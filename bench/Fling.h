#pragma once

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

/// The frame times of a list flung hard to its end and back, again and again for the seconds given, each fling once
/// the last has come to rest; the pauses between flings are no frames. Shared by the benchmarks that fling a list.
struct FlingFigures {
    std::size_t frames = 0;
    double p50 = 0;
    double p99 = 0;
};

/// A numbered 480 x 480 picture in a colour of its own, as JPEG: the pictures that flung lists show.
inline QByteArray numberedPicture(int index) {
    QImage image(480, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 480, 480);
    gradient.setColorAt(0, QColor::fromHsv((index * 37) % 360, 160, 230));
    gradient.setColorAt(1, QColor::fromHsv((index * 37 + 120) % 360, 200, 120));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    painter.setFont(QFont("Noto Sans CJK SC", 96, QFont::Bold));
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(index));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

inline double percentileOf(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

inline FlingFigures fling(QQuickWindow& window, QQuickItem& list, int seconds) {
    list.setProperty("maximumFlickVelocity", 8000);
    // A frame of the fling is one that carries the scene's new state: the render thread also draws frames of its
    // own for animators (a spinner turning out of sight among them), which show the list where it was and would
    // otherwise count as quick frames of the fling. Both signals come on the render thread.
    std::mutex mutex;
    std::vector<double> frames;
    QElapsedTimer clock;
    clock.start();
    qint64 last = -1;
    bool synced = false;
    const QMetaObject::Connection syncing = QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [&] {
            const std::scoped_lock lock(mutex);
            synced = true;
        },
        Qt::DirectConnection);
    const QMetaObject::Connection swapped = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            const std::scoped_lock lock(mutex);
            if (!std::exchange(synced, false))
                return;
            const qint64 now = clock.nsecsElapsed();
            if (last >= 0)
                frames.push_back(static_cast<double>(now - last) / 1e6);
            last = now;
        },
        Qt::DirectConnection);
    double velocity = -8000;
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < seconds * 1000) {
        if (!list.property("moving").toBool()) {
            if (list.property("atYEnd").toBool())
                velocity = 8000;
            else if (list.property("atYBeginning").toBool())
                velocity = -8000;
            QMetaObject::invokeMethod(&list, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, velocity));
            const std::scoped_lock lock(mutex);
            last = -1; // the pause between flings is not a frame
        }
        QGuiApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QObject::disconnect(swapped);
    QObject::disconnect(syncing);
    const std::scoped_lock lock(mutex);
    return {frames.size(), percentileOf(frames, 0.5), percentileOf(frames, 0.99)};
}
