#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

/// The product's web pages and what may cross to them. A page belongs to the product when its parsed host is one
/// of the product's web hosts; a host name that merely appears somewhere in the address does not count.
namespace web_hosts {

/// An http or https address whose host is one of `hosts`, compared without case.
bool isOwn(const QUrl& url, const QStringList& hosts);
/// The same against the web hosts of the environment's current server set.
bool isOwn(const QUrl& url);
/// The address text with the member's session appended as "?secdata=" after whatever it holds, a query included:
/// the product's pages read the parameter that way.
QString withSession(const QUrl& url, const QString& secdata);
/// An address of the web, which may open in a page: http or https with a host.
bool isWebAddress(const QUrl& url);

} // namespace web_hosts
