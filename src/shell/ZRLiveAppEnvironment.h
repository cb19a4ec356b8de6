#pragma once

#include "platform/DeviceFacts.h"
#include "platform/Service.h"
#include "shell/AppNavigation.h"
#include "shell/ServerConfiguration.h"
#include "shell/ServerSettings.h"

#include <QColor>
#include <QDateTime>
#include <QObject>

#include <map>

/// Unread counters of the message centre, from the "ext" of the last reply that carried them.
struct MessageCounters {
    int total = 0;
    int system = 0;
    int fans = 0;
    int comments = 0;
    int praises = 0;
    int treatises = 0;
    int mentions = 0;
    bool operator==(const MessageCounters&) const = default;
};

/// The process's environment: build mode and servers, the session's tokens, server configuration, location and the
/// state of the current live. Navigation requests are forwarded to the application delegate.
class ZRLiveAppEnvironment : public QObject, public Service<ZRLiveAppEnvironment> {
    Q_OBJECT

public:
    /// `settings` must hold the release mode; `version` is the short version ("1.0.0").
    ZRLiveAppEnvironment(SettingsByMode settings, QString version);

    // Build and servers.
    QString bundleVersion() const { return version_; }
    /// Test builds are those whose short version ends in "999".
    bool isPublicTestApp() const { return publicTest_; }
    /// In test builds the developer rows choose it ("kCustomAppMode"); otherwise release.
    BuildMode buildMode() const;
    const ServerSettings& settings() const;
    QUrl getAPIBaseUrl() const { return settings().api; }
    QUrl getPayBaseUrl() const { return settings().pay; }
    QUrl getUploadBaseUrl() const { return settings().upload; }
    QUrl getPlaybackBaseUrl() const { return settings().playback; }
    QUrl getCdnBaseUrl() const { return settings().cdn; }
    QString getQRTAuthSecretkey() const { return settings().qrtAuthSecret; }
    /// The service agreement's page, on the web host that serves the application's pages.
    QUrl getPolicyUrl() const { return getAPIBaseUrl().resolved(QUrl("/www/mobile/agreement")); }
    bool is_Low_DeviceModel() const { return DeviceFacts::sharedInstance().lowEnd; }
    /// The same test, as it stood at start-up.
    bool isDeviceLowModel() const { return lowDevice_; }
    /// A screen at least 568 points high.
    bool is_iphone5_Or_Later() const { return DeviceFacts::sharedInstance().screenSize.height() >= 568; }
    /// The push service's token for this device; empty until it has registered.
    QString pushDeviceToken() const { return pushDeviceToken_; }
    void setPushDeviceToken(const QString& token) { pushDeviceToken_ = token; }

    // The session. Tokens live in the secret store and are never logged.
    QString accessToken() const;
    QString refreshToken() const;
    /// Empty texts clear them. False when the secret store could not keep them.
    bool saveAccessToken(const QString& accessToken, const QString& refreshToken);

    // Server configuration.
    const ServerConfiguration& configuration() const { return configuration_; }
    /// Keeps the values, sets the per-version online switch and tells observers.
    void applyConfiguration(const ServerConfiguration& configuration);
    bool isAppVersionOnline() const;
    std::chrono::seconds config_readmsg_interval() const { return configuration_.readMessageInterval; }
    QString config_downloadUrl() const { return configuration_.downloadUrl; }
    /// The page of a live (kind 0) or photo post (any other kind); empty for an empty id.
    QString getH5UrlWithScid(const QString& scid, int kind) const;

    // Messages.
    const MessageCounters& readMessageInfo() const { return messages_; }
    /// Replies set them all; a list of the message centre clears its own.
    void setReadMessageInfo(const MessageCounters& counters) {
        if (counters == messages_)
            return;
        messages_ = counters;
        emit messageCountersChanged();
    }
    int newMessageTotal() const { return messages_.total; }

    // Location.
    QString address() const { return address_; }
    void setLocation(const QString& address, const QString& longitude, const QString& latitude);
    QString longitude() const { return longitude_; }
    QString latitude() const { return latitude_; }
    /// One position fix, when location may be used: its coordinates, then its city (or province) as the address.
    /// Only the latest fix's answers count; a failed place lookup keeps the last address.
    void startLocationFix();

    // The current live.
    QString currentLiveID() const { return currentLiveId_; }
    void setCurrentLiveID(const QString& scid) { currentLiveId_ = scid; }
    bool inLiveRoom() const { return inLiveRoom_; }
    void setInLiveRoom(bool in) { inLiveRoom_ = in; }
    QString currentLivePlayUrl() const { return currentPlayUrl_; }
    void setCurrentLivePlayUrl(const QString& url) { currentPlayUrl_ = url; }
    bool doNotUseChinaNetIP() const { return doNotUseCdnAddresses_; }
    void setDoNotUseChinaNetIP(bool on) { doNotUseCdnAddresses_ = on; }
    QDateTime giftRequestDate() const { return giftRequestDate_; }
    void setGiftRequestDate(const QDateTime& date) { giftRequestDate_ = date; }
    QDateTime chatGiftRequestDate() const { return chatGiftRequestDate_; }
    void setChatGiftRequestDate(const QDateTime& date) { chatGiftRequestDate_ = date; }

    // Colours that screens share.
    QColor viewBackgroundColor() const { return QColor(0xf7, 0xf7, 0xf7); }
    QColor mainColor() const { return QColor(0xf9, 0x74, 0x3a); }
    QColor hintTextColor() const { return QColor(0x9f, 0x9f, 0x9f); }
    QColor navBackgroundColor() const { return QColor(18, 19, 20); }

    // Forwarded to the application delegate; without one they do nothing.
    void setNavigation(AppNavigation* navigation) { navigation_ = navigation; }
    AppNavigation* navigation() const { return navigation_; }
    void switchRootViewController(bool main);
    void selectTabBarViewController(int index, bool popToRoot, bool animated);
    void open(const Route& route);

signals:
    /// The coordinates or the address have changed.
    void locationChanged();
    /// The unread counters of the message centre changed.
    void messageCountersChanged();

private:
    const SettingsByMode settings_;
    const QString version_;
    const bool publicTest_;
    const bool lowDevice_;
    ServerConfiguration configuration_;
    MessageCounters messages_;
    QString pushDeviceToken_;
    QString address_;
    QString longitude_;
    QString latitude_;
    int locationFix_ = 0;
    QString currentLiveId_;
    bool inLiveRoom_ = false;
    QString currentPlayUrl_;
    bool doNotUseCdnAddresses_ = false;
    QDateTime giftRequestDate_;
    QDateTime chatGiftRequestDate_;
    AppNavigation* navigation_ = nullptr;
};
