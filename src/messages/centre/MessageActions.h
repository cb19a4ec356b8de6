#pragma once

#include <QString>
#include <QVariantMap>

/// Where the rows of the message centre lead, through the routes of other features.
namespace message_actions {

/// A member's page.
void openUser(const QString& memberid);
/// The post of a praise or comment row. Asked to answer, a comment by someone other than the signed-in member opens
/// the post's page with the answer to him begun; one's own comment is not answered.
void openPost(const QVariantMap& row, bool answer);
/// The link of a system message, given as its JSON text {"t", "d"}; nothing for anything else.
void openLink(const QString& linkurl);

} // namespace message_actions
