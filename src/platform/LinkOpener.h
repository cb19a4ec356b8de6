#pragma once

#include "platform/Service.h"

#include <QList>
#include <QUrl>

/// Hands an address to the system, which opens it in the browser or in the application its scheme names. The
/// stand-in opens nothing and keeps the addresses, for tests.
class LinkOpener : public Service<LinkOpener> {
public:
    explicit LinkOpener(bool useDesktop = false) : useDesktop_(useDesktop) {}

    /// False when nothing could open it.
    bool open(const QUrl& url);
    const QList<QUrl>& opened() const { return opened_; }

private:
    const bool useDesktop_;
    QList<QUrl> opened_;
};
