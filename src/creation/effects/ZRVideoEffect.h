#pragma once

#include "creation/effects/ZREffectLabelTexts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

/// What the configuration builder reads of a clip editor. The short-video kit's editor answers it; the live camera
/// has none.
class ZRVideoEffectEditor {
public:
    virtual ~ZRVideoEffectEditor() = default;
    virtual int clipCount() const = 0;
    /// Seconds of all clips together, before the play rate.
    virtual double totalDurationForClips() const = 0;
    virtual double playRate() const = 0;
    /// The original file of the first clip; empty without clips.
    virtual QString firstClipPath() const = 0;
    /// Empties the editor's time-jump list.
    virtual void clearTimeJumps() = 0;
    /// Arranges the clips of a "ClipJump" entry (the kit's clip-jump arrangement).
    virtual void arrangeClipJump(const QJsonArray& clips) { (void)clips; }
};

/// Turns a theme's effect entries into the configuration the video engine plays, previews or exports: every
/// resource name becomes a full path, the pseudo entries ("ClipJump", "meibai", "meibai2", "tail", "shortTail",
/// "logo") are consumed and their built-in entries appended in a fixed order, photo slots take the user's photos and
/// labels get their texts.
class ZRVideoEffect {
public:
    ZRVideoEffect() = default;
    explicit ZRVideoEffect(ZRVideoEffectEditor* editor) { refreshEditor(editor); }

    /// Takes the editor (not owned) and its clip length and first clip.
    void refreshEditor(ZRVideoEffectEditor* editor);
    QString getFirstClipPath() const;

    /// Empties and refills the builder's configuration and returns it. Photos are file paths; a null path is a
    /// photo without a file and takes no slot.
    const QJsonArray& applyEffectByConfig(const QJsonArray& entries, const QString& dir,
                                          const QStringList& photos = {});
    const QJsonArray& effectArray() const { return effectArray_; }

    QJsonObject getPathForDictionary(const QJsonObject& given, const QString& dir) const;
    QJsonArray getPathForArray(const QJsonArray& array, const QString& dir) const;
    /// The members of a filter group, resolved by the group rules.
    QJsonArray readConfigArray(const QJsonArray& members, const QString& dir) const;
    /// The full path of a resource file: beside the theme, else in the asset folder (unchecked), else in the
    /// application's resources, else the value as a path; the empty text when none is found.
    QString getFileUnderDir(const QString& dir, const QString& file) const;

    QJsonObject getMeiBaiConfig() const;
    QJsonObject getMeiBaiConfigVer2() const;
    QJsonObject getTailConfig() const;
    QJsonObject getShortTailConfig() const { return getTailConfig(); }
    QJsonObject getLogoConfig() const;
    static QJsonArray getPhotoMVDefaultConfig();
    static QJsonArray getPhotoMVProjectorNew();

    /// The element at the index of a valid array; nothing outside it.
    static QJsonValue getValidObjectFromArray(const QJsonArray& array, qsizetype index);
    /// Reads an effect file, plain or scrambled.
    static QString decodeAtPath(const QString& path);

    bool needVideoLogo = false;
    /// Build even when the editor has no clips (the live camera has no editor).
    bool discardClips = false;
    /// Leaves the tails out.
    bool isNeedBigger = false;
    QString assetFolder;
    ZREffectLabelTexts labels;
    /// Where photos of a photo show are kept; the profile's "Documents/photo" unless set.
    QString photoFolder;

    ZRVideoEffectEditor* editor() const { return editor_; }
    double clipsDuration() const { return clipsDuration_; }
    const QString& aClipPath() const { return aClipPath_; }
    const QStringList& photos() const { return photos_; }

private:
    QJsonObject fillPhotoSlots(const QJsonObject& filter, const QStringList& photos) const;
    QString photoFolderPath() const;

    ZRVideoEffectEditor* editor_ = nullptr;
    QJsonArray effectArray_;
    double clipsDuration_ = 0;
    QString aClipPath_;
    QStringList photos_;
};
