/*
 * Looks up the phone number and the withdrawal openid kept on a member's row; an id with no row
 * gives a null string.
 */
#include "backend/api/Accounts.h"

namespace backend {

QString Accounts::mobileOf(qint64 memberId) {
    Statement query = db_.prepare("SELECT coalesce(mobile, '') FROM members WHERE id = ?1");
    return query.bind(memberId).next() ? query.text(0) : QString();
}

QString Accounts::withdrawalOpenId(qint64 memberId) {
    Statement query = db_.prepare("SELECT wechat_openid FROM members WHERE id = ?1");
    return query.bind(memberId).next() ? query.text(0) : QString();
}

} // namespace backend
