/*
 * Builds one profile's services from a set of roots and switches, which `forProfile` takes from
 * the desktop's standard folders and `standIns` from a single folder. Members are constructed in
 * the order the struct declares them: `permissions` comes before `photos`, which keeps a reference
 * to it. The constructor's body runs once they all exist, and fetches or creates the device
 * identifier before handing it on as the outside services' account.
 */
#include "platform/Platform.h"

#include <QStandardPaths>
#include <QUuid>

namespace {

QString deviceIdentifier() {
    const QString key = "deviceIdentifier";
    if (!ZRUserDefaultTool::getObjectFor(key).isValid())
        ZRUserDefaultTool::addObject(QUuid::createUuid().toString(QUuid::WithoutBraces), key);
    return ZRUserDefaultTool::getObjectFor(key).toString();
}

} // namespace

Platform::Options Platform::Options::forProfile(const QString& name) {
    const QString below = "/chengyutai/profiles/" + name;
    // The generic locations carry no application name, so `below` adds it. Without a session bus
    // the keyring entry stays empty and the secrets go to a file.
    return {.dataRoot = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + below,
            .cacheRoot = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + below,
            .picturesRoot = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
            .keyringEntry = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") ? name : QString(),
            .useDesktop = true};
}

Platform::Options Platform::Options::standIns(const QString& folder, Clock::Mode clockMode) {
    return {.dataRoot = folder + "/data",
            .cacheRoot = folder + "/cache",
            .picturesRoot = folder + "/pictures",
            .clockMode = clockMode};
}

Platform::Platform(const Options& options)
    : options(options), clock(options.clockMode), paths(options.dataRoot, options.cacheRoot, options.picturesRoot),
      userDefaults(options.dataRoot + "/defaults.ini"),
      secrets(options.dataRoot + "/secrets.json", options.keyringEntry), photos(options.picturesRoot, permissions),
      captureDevices(options.useDesktop), links(options.useDesktop), store(options.dataRoot + "/store/queue.json") {
    device.identifier = deviceIdentifier();
    outside.setAccount(device.identifier);
    if (options.useDesktop)
        events.followDesktop();
}
