#pragma once

#include <QLocalServer>
#include <QObject>
#include <QUrl>

/// The addresses other programs open the application with, as a phone hands them to the application that claims
/// their scheme. The first run of a profile listens on a local socket of its own, which only this user may open; a
/// later start with a link on its command line hands the link to that run and ends, so the window already open
/// follows it.
class LinkInbox : public QObject {
    Q_OBJECT

public:
    /// The socket's name for a profile: one per user and profile.
    static QString nameFor(const QString& profile);

    /// Hands the link to the run listening under that name; false when none takes it within the time.
    static bool handOver(const QString& name, const QUrl& link, int waitMs = 2000);

    explicit LinkInbox(QString name, QObject* parent = nullptr);

    /// Starts listening, replacing a socket that no run listens on any more; false with the reason when it cannot.
    [[nodiscard]] bool listen(QString* error);

signals:
    /// A later start handed over a link.
    void linkArrived(const QUrl& link);

private:
    QString name_;
    QLocalServer server_;
};
