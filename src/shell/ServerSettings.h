#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <map>
#include <optional>

enum class BuildMode { Release, Dev, Test };

/// "release", "dev" or "test"; nothing for any other text.
std::optional<BuildMode> buildModeFromText(QStringView text);
QString buildModeText(BuildMode mode);

/// What the settings file of a build mode holds: the server addresses and the deployment's secrets. A secret key is
/// kept as its 64 hexadecimal digits; only the wire code turns it into a key.
struct ServerSettings {
    QUrl api;
    QUrl pay;
    QUrl upload;
    QUrl playback;
    QUrl cdn;

    struct Keys {
        QByteArray secdata;
        QByteArray signin;
        QByteArray pay;
        QByteArray payseal;
        QByteArray redpacket;
    } keys;

    /// The sibling application's authorisation secret: 32 lower-case hexadecimal digits.
    QString qrtAuthSecret;
    /// The analytics service's key for this application: 24 lower-case hexadecimal digits.
    QString analyticsKey;
    /// Schemes of applications that links may open besides web addresses.
    QStringList applicationSchemes;
    /// The hosts of the product's web pages ("links/webhosts"; the API's host when none is named): only pages there
    /// receive the member's session, and only their sign-in codes are scanned.
    QStringList webHosts;

    /// The outside services' application ids and secrets (group "outside"); all empty when the file has none.
    struct Outside {
        QString weiboKey;     ///< 9 digits
        QString wechatId;     ///< "wx" and 16 lower-case hexadecimal digits
        QString wechatSecret; ///< 32 lower-case hexadecimal digits
        QString wechatPayId;  ///< the withdrawal binding's pair, of the same forms
        QString wechatPaySecret;
        QString qqId; ///< 10 digits
    } outside;
    /// The PEM file of the private key that signs payment orders (group "payments", "alipaykey"); empty when the
    /// file names none, and then no order is signed.
    QString orderKeyFile;

    /// The hosts of the servers named here: the product's own.
    QStringList productHosts() const;
    /// An http or https address on one of the hosts, compared as parsed hosts, not as text.
    static bool isProductAddress(const QUrl& address, const QStringList& hosts);

    /// Reads an INI file (groups "servers", "keys", "analytics", "links"). Nothing, and one line in `error`, when the
    /// file is unreadable or a value is missing or malformed.
    static std::optional<ServerSettings> load(const QString& path, QString* error);
};

using SettingsByMode = std::map<BuildMode, ServerSettings>;

/// The files "release.ini", "dev.ini" and "test.ini" of a folder; only the first must exist. Nothing, and one line in
/// `error`, when one that exists is bad or the release file is missing.
std::optional<SettingsByMode> loadSettingsFolder(const QString& folder, QString* error);
