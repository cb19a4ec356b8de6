/*
 * Takes the first IPv4 address that is not loopback, in the order Qt lists them.
 */
#include "platform/DeviceFacts.h"

#include <QNetworkInterface>

QString DeviceFacts::ipAddress() {
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    }
    return "unknown";
}
