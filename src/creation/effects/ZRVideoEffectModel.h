#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

/// One effect theme: a folder named after the theme inside a themes folder, described by a JSON file of the same
/// name (plain or scrambled). It answers the theme's effect entries, music, extra sounds, icon and folder.
class ZRVideoEffectModel {
public:
    /// The user-defaults key of the music picked for each theme: theme name to an index, -1 for "pick at random".
    static constexpr auto kRandomMusicKey = "kZRVideoKitRandomMusicDic";

    ZRVideoEffectModel() = default;
    ZRVideoEffectModel(const QString& name, const QString& themePath) { refreshWithName(name, themePath); }

    /// The empty theme: "无", named "none", with the logo and the kit's "noEffect.png".
    static ZRVideoEffectModel buildNoneModel();

    /// Switches the model to a theme and reads its description; an unreadable one leaves the other fields as they
    /// were.
    void refreshWithName(const QString& name, const QString& themePath);
    /// Reads a description given as UTF-8 JSON; every description field is overwritten, also by invalid JSON.
    void applyConfigData(const QByteArray& data);

    QJsonArray getEffectArray() const { return videoEffectArray; }
    /// The folder in which the theme's entries name their files.
    QString getEffectDirPath() const { return themePath + '/' + effectName; }
    /// The music: the kit bundle's "mp3/NAME.mp3", else the theme folder's NAME.mp3; nothing when neither exists.
    QString getEffectMusicPath() const;
    /// A sound: the theme folder first, then the kit bundle's "mp3/" folder; nothing when neither has it.
    QString getSoundPath(const QString& name) const;
    QString getExtraSoundPath() const { return getSoundPath(extraSound); }
    QString getBGEffectPath() const { return getSoundPath(bgEffectPath); }
    /// The set icon, else icon-NAME@2x.png or icon-NAME.png in the theme folder.
    QString getEffectIconPath() const;
    void setEffectIconPath(const QString& path) { effectIconPath_ = path; }
    /// A file of the appointed bundle when one is named, else of the kit bundle.
    QString getFileFromSDKBundle(const QString& name) const;

    QString effectName;
    QString effectDisplayName;
    bool needVideoLogo = false;
    bool isFormNet = false;
    bool hasDownload = false;
    QString effectDownloadPath;
    QString effectDemoPath;
    QString effectCoverPath;
    QString effectDesc;
    QString effectFolderName;
    QString effectStrID;
    QString topic;
    QJsonObject photoTimeConfig;
    /// A music file the caller chose.
    QString customAudioPath;
    /// Filter entries callers add after the built configuration.
    QJsonArray customEffectArray;
    QString userAppointBundleName;
    QString effectPresetName;
    quint64 effectMusicType = 0;
    QString sthid;
    /// The themes folder.
    QString themePath;
    QString mp3Name;
    QString mp3Category;
    QJsonArray mp3Array;
    QString extraSound;
    QString bgEffectPath;
    QJsonArray videoEffectArray;

private:
    void pickMusic();

    QString effectIconPath_;
};
