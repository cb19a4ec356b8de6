#include "shell/WebHosts.h"

#include "shell/ZRLiveAppEnvironment.h"

namespace web_hosts {

bool isWebAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

bool isOwn(const QUrl& url, const QStringList& hosts) {
    if (!isWebAddress(url) || !url.userInfo().isEmpty())
        return false;
    return hosts.contains(url.host().toLower(), Qt::CaseInsensitive);
}

bool isOwn(const QUrl& url) {
    if (!ZRLiveAppEnvironment::hasSharedInstance())
        return false;
    const ServerSettings& settings = ZRLiveAppEnvironment::sharedInstance().settings();
    // Settings made in code may name no web hosts: the API's host serves the pages then, as a file's default says.
    return isOwn(url, settings.webHosts.isEmpty() ? QStringList{settings.api.host()} : settings.webHosts);
}

QString withSession(const QUrl& url, const QString& secdata) {
    return url.toString(QUrl::FullyEncoded) + QStringLiteral("?secdata=") +
           QString::fromLatin1(QUrl::toPercentEncoding(secdata));
}

} // namespace web_hosts
