#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

/// One picture effect of a theme folder: the folder themePath/NAME holds NAME.json (plain or scrambled) with
/// "themeDisplayName", "topic" and "videoEffect", the effect's filter entries. The model resolves every file the
/// entries name to a full path (the effect's folder first, then the kit's shared assets) and builds the
/// configuration the picture engine takes.
class ZRImageEffectModel {
public:
    ZRImageEffectModel() = default;
    ZRImageEffectModel(const QString& name, const QString& themePath) { refreshWithName(name, themePath); }

    /// The model that stands for no effect: "无", named "none", the kit's "noEffect.png", no entries.
    static ZRImageEffectModel buildNoneModel();
    /// The kit bundle's path with the name appended ("Theme", "SharedAsset", "noEffect.png").
    static QString getFileFromSDKBundle(const QString& name);

    /// Sets the name, the theme folder and the shared asset folder, then reads the configuration.
    void refreshWithName(const QString& name, const QString& themePath);
    /// Takes the three fields from JSON data; data that is not a JSON object leaves them empty.
    void applyConfigData(const QByteArray& data);

    /// The set icon, else icon-NAME@2x.png, else icon-NAME.png in the effect's folder; empty when none exists.
    QString effectIconPath() const;
    void setEffectIconPath(const QString& path) { effectIconPath_ = path; }
    /// {"filterInfo": the resolved entries}, or nothing when the configuration has no entry list.
    std::optional<QJsonObject> buildEffectConfig() const;

    QJsonObject getPathForDictionary(const QJsonObject& entry, const QString& dir) const;
    QJsonArray getPathForArray(const QJsonArray& array, const QString& dir) const;
    /// The members of a filter group: every key holding "Path" is resolved there, not only those ending in it.
    QJsonArray readConfigArray(const QJsonArray& members, const QString& dir) const;
    /// The effect's folder first; else, with an asset folder, the file there whether it exists or not; else the
    /// application's resources, the name itself as a path, or the empty text.
    QString getFileUnderDir(const QString& dir, const QString& file) const;

    QString effectName;
    QString themePath;
    QString effectDisplayName;
    QString topic;
    QJsonArray imageEffectArray;
    /// The configuration has a "videoEffect" list, even an empty one.
    bool hasImageEffectArray = false;
    QString assetFolder;

private:
    QString effectIconPath_;
};
