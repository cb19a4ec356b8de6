/*
 * Records each valid address, then opens it only when useDesktop_ is set.
 */
#include "platform/LinkOpener.h"

#include <QDesktopServices>

bool LinkOpener::open(const QUrl& url) {
    if (!url.isValid())
        return false;
    opened_.append(url);
    return !useDesktop_ || QDesktopServices::openUrl(url);
}
