#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

/// Where voice clips live and what they are called: the folder "CLChatRecord" of the documents folder holds each
/// clip's recording "<name>.wav" and its upload form "<name>wavToAmr.amr", the name being the start of the
/// recording to the millisecond.
class FrostelPublicMethod {
public:
    static constexpr auto kFolder = "CLChatRecord";
    static constexpr auto kAmrSuffix = "wavToAmr";

    /// The folder's path joined with the name and the extension; the folder is made when missing. Empty for a name
    /// that is not a plain clip name, so nothing from outside reaches beyond the folder.
    static QString getPathByFileName(const QString& name, const QString& extension);
    static QString wavPathOf(const QString& name) { return getPathByFileName(name, "wav"); }
    static QString amrPathOf(const QString& name) { return getPathByFileName(name + kAmrSuffix, "amr"); }
    static bool deleteFileAtPath(const QString& path);
    /// "yyyyMMddHHmmsszzz" of the moment, in the device's zone.
    static QString getCurrentTimeString(const QDateTime& now);
    /// Whole seconds of the clip's recording, halves away from zero; 0 when it cannot be read.
    static int getVideoLength(const QString& name);
    /// Seconds, rounded as the clip's length is, of so many samples at the clips' rate.
    static int secondsOf(qint64 samples);
    /// Runs `granted` once the microphone may be used: at once, or after the user allowed it when asked. Refused,
    /// the user is told where to allow it, and false comes back.
    static bool checkRecordPermission(QObject* context, std::function<void()> granted);
    static inline const QString kMicrophoneRefused =
        QStringLiteral("app需要访问您的麦克风。\n请启用麦克风-设置/隐私/麦克风");
    static bool stringIsClassNull(const QString& text) {
        return text.isEmpty() || text == "<null>" || text == "(null)";
    }
};
