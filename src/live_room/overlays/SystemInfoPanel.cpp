/*
 * Unpacks a server message into the fields the panel shows and settles, while filling it, whether
 * the button has an address to post to. confirm() relies on that decision and does not check the
 * host again.
 */
#include "live_room/overlays/SystemInfoPanel.h"

#include "api/Json.h"
#include "api/ZRLiveHttpClient.h"
#include "room_channel/RoomEvents.h"
#include "shell/ServerSettings.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSystemInfo, "chengyutai.room.systeminfo")

SystemInfoPanel::SystemInfoPanel(ZRLiveHttpClient& http, QStringList productHosts, QObject* parent)
    : QObject(parent), http_(http), hosts_(std::move(productHosts)) {}

QStringList SystemInfoPanel::productHosts(const ServerSettings& settings) {
    return settings.productHosts();
}

bool SystemInfoPanel::isProductAddress(const QUrl& address, const QStringList& hosts) {
    return ServerSettings::isProductAddress(address, hosts);
}

void SystemInfoPanel::show(const RoomSystemMessage& message) {
    const JsonView record(message.record);
    picture_ = record["preffix"].text();
    message_ = record["message"].text();
    buttonTitle_ = record["button"].text();
    // Emptied first, so that a refill without a usable suffix does not leave the button with the
    // address of the message before it.
    address_.clear();
    const QString suffix = record["suffix"].text();
    if (suffix.startsWith(QStringLiteral("http"))) {
        const QUrl address(suffix, QUrl::StrictMode);
        // The post carries the viewer's session: it goes to the product's own servers or nowhere.
        if (isProductAddress(address, hosts_))
            address_ = address;
        else
            qCWarning(lcSystemInfo) << "not posting to a host outside the product:" << address.host();
    }
    up_ = true;
    emit changed();
    emit presented();
}

void SystemInfoPanel::confirm() {
    if (!up_)
        return;
    if (!address_.isEmpty())
        http_.postAbsolute(address_, {.context = this});
    // The panel closes without waiting for the reply. A second press then finds it down and
    // returns above, so one message is posted at most once.
    up_ = false;
    emit changed();
}
