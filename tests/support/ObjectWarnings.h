#pragma once

#include <QStringList>
#include <QtGlobal>

/// While it lives, keeps what the object system warns of (a connection or disconnection that names no object, say),
/// besides passing every message on. Such a warning is a fault of the caller even where no test fails on it.
class ObjectWarnings {
public:
    ObjectWarnings();
    ~ObjectWarnings();
    ObjectWarnings(const ObjectWarnings&) = delete;
    ObjectWarnings& operator=(const ObjectWarnings&) = delete;

    const QStringList& heard() const { return heard_; }

private:
    static void listen(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList heard_;
    QtMessageHandler previous_ = nullptr;
    ObjectWarnings* outer_ = nullptr;
};
