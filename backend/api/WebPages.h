#pragma once

#include "backend/api/Areas.h"
#include "backend/http/ApiServer.h"
#include "backend/store/Database.h"

namespace backend {

/// The product's web site (web.sqlite): the service agreement and the rules, the talent and anchor certification
/// forms with what they submit, and the web sign-in by a code that the phone scans and confirms. Pages of the site
/// know the member by the sealed session they receive as "secdata".
class WebPages {
public:
    WebPages(const QString& folder, Areas& areas);

    void addRoutes(ApiServer& server);

    /// The anchor certification page, which member records name as `auth_url`.
    QString certificationUrl() const;
    /// -1 not submitted, 0 submitted and under review.
    int certificationProgress(qint64 member);
    /// -1 never applied, 1 under review.
    int talentProgress(qint64 member);

    /// How long a web sign-in code may wait for its confirmation.
    static constexpr qint64 kCodeLifeSeconds = 300;

private:
    ApiServer::Page signInPage(const ApiServer::PageRequest& request);
    QJsonObject signInState(const QString& code);

    Areas& areas_;
    Database db_;
};

} // namespace backend
