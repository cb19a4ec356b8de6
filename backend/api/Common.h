#pragma once

#include "backend/api/Areas.h"
#include "backend/http/ApiServer.h"

#include <chrono>

namespace backend {

/// Start-up configuration, the room server's address, CDN scheduling and uploads. Uploads are files below the
/// files folder under names of the server's own.
class Common {
public:
    /// How often clients are told to read their message counters, unless told otherwise.
    static constexpr std::chrono::seconds kReadMessageInterval{20};

    Common(QString filesFolder, Areas& areas, std::chrono::seconds readMessageInterval = kReadMessageInterval);

    void addRoutes(ApiServer& server);

    /// Stores the bytes under a fresh name with the extension their content calls for; answers "/files/NAME".
    QString store(const QByteArray& bytes);

private:
    QJsonObject upload(const Call& call, const QString& part);

    const QString filesFolder_;
    Areas& areas_;
    const std::chrono::seconds readMessageInterval_;
};

} // namespace backend
