#pragma once

#include "ui_kit/UiKit.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QString>
#include <QUrl>

/// Readies the engine for the kit's views and loads the view file into it: the window that file makes, or null when
/// it makes none (the engine has logged why). The test links the kit; this support module does not.
inline QQuickWindow* loadKitWindow(QQmlApplicationEngine& engine, const QString& file) {
    ui_kit::install(engine);
    engine.load(QUrl::fromLocalFile(file));
    return engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
}
