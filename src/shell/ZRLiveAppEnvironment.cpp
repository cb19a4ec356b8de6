#include "shell/ZRLiveAppEnvironment.h"

#include "platform/DeviceFacts.h"
#include "platform/Location.h"
#include "platform/Permissions.h"
#include "platform/SecretStore.h"
#include "platform/ZRUserDefaultTool.h"
#include "shell/ZRLiveNotificationCenter.h"

namespace {

constexpr auto kAccessToken = "kAccessToken";
constexpr auto kRefreshToken = "kRefreshToken";
constexpr auto kCustomAppMode = "kCustomAppMode";

} // namespace

ZRLiveAppEnvironment::ZRLiveAppEnvironment(SettingsByMode settings, QString version)
    : settings_(std::move(settings)), version_(std::move(version)), publicTest_(version_.endsWith("999")),
      lowDevice_(DeviceFacts::sharedInstance().lowEnd) {
    Q_ASSERT(settings_.contains(BuildMode::Release));
}

BuildMode ZRLiveAppEnvironment::buildMode() const {
    if (!publicTest_)
        return BuildMode::Release;
    const auto chosen = buildModeFromText(ZRUserDefaultTool::getObjectFor(kCustomAppMode).toString());
    return chosen && settings_.contains(*chosen) ? *chosen : BuildMode::Release;
}

const ServerSettings& ZRLiveAppEnvironment::settings() const {
    return settings_.at(buildMode());
}

QString ZRLiveAppEnvironment::accessToken() const {
    return SecretStore::sharedInstance().value(kAccessToken);
}

QString ZRLiveAppEnvironment::refreshToken() const {
    return SecretStore::sharedInstance().value(kRefreshToken);
}

bool ZRLiveAppEnvironment::saveAccessToken(const QString& accessToken, const QString& refreshToken) {
    auto& secrets = SecretStore::sharedInstance();
    const bool access = secrets.setValue(kAccessToken, accessToken);
    return secrets.setValue(kRefreshToken, refreshToken) && access;
}

void ZRLiveAppEnvironment::applyConfiguration(const ServerConfiguration& configuration) {
    configuration_ = configuration;
    if (configuration.isOnline) {
        ZRUserDefaultTool::setKeyOn(QString("kAppVersion%1Online").arg(version_), *configuration.isOnline);
        if (*configuration.isOnline)
            emit ZRLiveNotificationCenter::sharedInstance().appOnline();
    }
    emit ZRLiveNotificationCenter::sharedInstance().configurationUpdated();
}

bool ZRLiveAppEnvironment::isAppVersionOnline() const {
    const QString key = QString("kAppVersion%1Online").arg(version_);
    if (ZRUserDefaultTool::getObjectFor(key).isValid())
        return ZRUserDefaultTool::isKeyOn(key);
    return configuration_.isOnline.value_or(false);
}

QString ZRLiveAppEnvironment::getH5UrlWithScid(const QString& scid, int kind) const {
    if (scid.isEmpty())
        return {};
    QString page = kind == 0 ? configuration_.livePlayUrl : configuration_.livePictureUrl;
    return page.replace("{scid}", scid);
}

void ZRLiveAppEnvironment::setLocation(const QString& address, const QString& longitude, const QString& latitude) {
    address_ = address;
    longitude_ = longitude;
    latitude_ = latitude;
    emit locationChanged();
}

void ZRLiveAppEnvironment::startLocationFix() {
    if (!Location::hasSharedInstance() || !Permissions::hasSharedInstance())
        return;
    const int serial = ++locationFix_;
    Permissions::sharedInstance().request(Permissions::Kind::Location, this, [this, serial](bool granted) {
        if (!granted || serial != locationFix_)
            return;
        Location::sharedInstance().requestFix(this, [this, serial](const Location::Fix& fix) {
            if (serial != locationFix_)
                return;
            longitude_ = QString::asprintf("%f", fix.longitude);
            latitude_ = QString::asprintf("%f", fix.latitude);
            emit locationChanged();
            Location::sharedInstance().reverseGeocode(
                fix, this, [this, serial](const std::optional<QList<Location::Place>>& places) {
                    if (serial != locationFix_ || !places || places->isEmpty())
                        return;
                    const Location::Place& place = places->first();
                    address_ = place.locality.isEmpty() ? place.administrativeArea : place.locality;
                    emit locationChanged();
                });
        });
    });
}

void ZRLiveAppEnvironment::switchRootViewController(bool main) {
    if (navigation_)
        navigation_->switchRootViewController(main);
}

void ZRLiveAppEnvironment::selectTabBarViewController(int index, bool popToRoot, bool animated) {
    if (navigation_)
        navigation_->selectTabBarViewController(index, popToRoot, animated);
}

void ZRLiveAppEnvironment::open(const Route& route) {
    if (navigation_)
        navigation_->open(route);
}
