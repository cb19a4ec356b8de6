#include "shell/ServerSettings.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

std::optional<BuildMode> buildModeFromText(QStringView text) {
    if (text == u"release")
        return BuildMode::Release;
    if (text == u"dev")
        return BuildMode::Dev;
    if (text == u"test")
        return BuildMode::Test;
    return std::nullopt;
}

QString buildModeText(BuildMode mode) {
    switch (mode) {
    case BuildMode::Release:
        return "release";
    case BuildMode::Dev:
        return "dev";
    case BuildMode::Test:
        return "test";
    }
    Q_UNREACHABLE();
}

QStringList ServerSettings::productHosts() const {
    QStringList hosts;
    for (const QUrl& base : {api, pay, upload, playback, cdn}) {
        const QString host = base.host().toLower();
        if (!host.isEmpty() && !hosts.contains(host))
            hosts.append(host);
    }
    return hosts;
}

bool ServerSettings::isProductAddress(const QUrl& address, const QStringList& hosts) {
    if (!address.isValid() || (address.scheme() != u"http" && address.scheme() != u"https"))
        return false;
    const QString host = address.host().toLower();
    return !host.isEmpty() && hosts.contains(host);
}

std::optional<ServerSettings> ServerSettings::load(const QString& path, QString* error) {
    QString problem;
    const auto fail = [&](const QString& line) {
        if (problem.isEmpty())
            problem = path + ": " + line;
    };
    if (!QFileInfo(path).isReadable()) {
        *error = path + ": cannot read the settings file";
        return std::nullopt;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        *error = path + ": not a settings file";
        return std::nullopt;
    }

    const auto address = [&](const char* key) {
        const QString name = QStringLiteral("servers/") + key;
        const QUrl url(file.value(name).toString(), QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
            fail(name + " must be an http or https address");
        QUrl base = url;
        QString folder = url.path();
        while (folder.endsWith('/'))
            folder.chop(1);
        base.setPath(folder);
        return base;
    };
    const auto hex = [&](const QString& name, int digits) {
        QString value = file.value(name).toString();
        static const QRegularExpression pattern("^[0-9a-fA-F]*$");
        if (value.size() != digits || !pattern.match(value).hasMatch())
            fail(QStringLiteral("%1 must be %2 hexadecimal digits").arg(name).arg(digits));
        return value;
    };
    const auto key = [&](const char* name) { return hex(QStringLiteral("keys/") + name, 64).toLatin1(); };

    ServerSettings settings;
    settings.api = address("api");
    settings.pay = address("pay");
    settings.upload = address("upload");
    settings.playback = address("playback");
    settings.cdn = address("cdn");
    settings.keys = {key("secdata"), key("signin"), key("pay"), key("payseal"), key("redpacket")};
    settings.qrtAuthSecret = hex("keys/qrtauth", 32).toLower();
    settings.analyticsKey = hex("analytics/appkey", 24).toLower();
    for (const QString& scheme : file.value("links/schemes").toStringList().join(',').split(',', Qt::SkipEmptyParts)) {
        static const QRegularExpression valid("^[a-z][a-z0-9+.-]*$");
        const QString trimmed = scheme.trimmed().toLower();
        if (!valid.match(trimmed).hasMatch() || trimmed == u"http" || trimmed == u"https" || trimmed == u"file")
            fail("links/schemes holds a scheme that cannot be an application's: " + trimmed);
        settings.applicationSchemes << trimmed;
    }
    // The hosts of the product's web pages and of its sibling's, which receive the member's session; the API's own
    // host serves the pages when none is named.
    for (const QString& host : file.value("links/webhosts").toStringList().join(',').split(',', Qt::SkipEmptyParts)) {
        static const QRegularExpression valid("^[a-z0-9]([a-z0-9.-]*[a-z0-9])?$");
        const QString trimmed = host.trimmed().toLower();
        if (!valid.match(trimmed).hasMatch())
            fail("links/webhosts holds something that is not a host name: " + trimmed);
        settings.webHosts << trimmed;
    }
    if (settings.webHosts.isEmpty() && !settings.api.host().isEmpty())
        settings.webHosts << settings.api.host().toLower();
    if (file.childGroups().contains("outside")) {
        const auto form = [&](const char* key, const char* pattern) {
            const QString name = QStringLiteral("outside/") + key;
            QString value = file.value(name).toString();
            if (!QRegularExpression(QStringLiteral("^%1$").arg(pattern)).match(value).hasMatch())
                fail(name + " is not of its service's form");
            return value;
        };
        settings.outside = {form("weibokey", "[0-9]{9}"),
                            form("wechatid", "wx[0-9a-f]{16}"),
                            form("wechatsecret", "[0-9a-f]{32}"),
                            form("wechatpayid", "wx[0-9a-f]{16}"),
                            form("wechatpaysecret", "[0-9a-f]{32}"),
                            form("qqid", "[0-9]{10}")};
    }
    settings.orderKeyFile = file.value("payments/alipaykey").toString();
    if (!problem.isEmpty()) {
        *error = problem;
        return std::nullopt;
    }
    return settings;
}

std::optional<SettingsByMode> loadSettingsFolder(const QString& folder, QString* error) {
    SettingsByMode settings;
    for (const BuildMode mode : {BuildMode::Release, BuildMode::Dev, BuildMode::Test}) {
        const QString path = folder + '/' + buildModeText(mode) + ".ini";
        if (mode != BuildMode::Release && !QFileInfo::exists(path))
            continue;
        auto loaded = ServerSettings::load(path, error);
        if (!loaded)
            return std::nullopt;
        settings.emplace(mode, std::move(*loaded));
    }
    return settings;
}
