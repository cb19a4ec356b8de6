/*
 * Builds clip names and paths, measures clips and asks for the microphone. A time string serves as
 * the clip name, and the path functions turn it into files inside one folder. Lengths are rounded
 * the same way whether they come from a running sample count or a stored WAV file.
 */
#include "messages/voice/FrostelPublicMethod.h"

#include "messages/voice/AmrCodec.h"
#include "platform/Files.h"
#include "platform/Permissions.h"
#include "platform/QNTFilePath.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>

QString FrostelPublicMethod::getPathByFileName(const QString& name, const QString& extension) {
    static const QRegularExpression plain("^[0-9A-Za-z]{1,64}$");
    // Separators and dots fail the match, so "../x" gives an empty path. amrPathOf adds its
    // 8-letter suffix before this test, which leaves 56 characters for the name itself.
    if (!plain.match(name).hasMatch() || !QNTFilePath::hasSharedInstance())
        return {};
    const QString folder = QNTFilePath::sharedInstance().documentsPath() + '/' + kFolder;
    QDir().mkpath(folder);
    return folder + '/' + name + '.' + extension;
}

bool FrostelPublicMethod::deleteFileAtPath(const QString& path) {
    return !path.isEmpty() && QFile::remove(path);
}

QString FrostelPublicMethod::getCurrentTimeString(const QDateTime& now) {
    return now.toLocalTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

int FrostelPublicMethod::secondsOf(qint64 samples) {
    return int(std::lround(double(samples) / amr::kSampleRate));
}

int FrostelPublicMethod::getVideoLength(const QString& name) {
    const auto content = files::read(wavPathOf(name));
    const auto wav = content ? amr::readWav(*content) : std::nullopt;
    if (!wav || wav->sampleRate <= 0 || wav->channels <= 0)
        return 0;
    // Samples of several channels are interleaved: 32000 samples in stereo at 8000 Hz are 2 s.
    return int(std::lround(double(wav->samples.size()) / wav->channels / wav->sampleRate));
}

bool FrostelPublicMethod::checkRecordPermission(QObject* context, std::function<void()> granted) {
    if (!Permissions::hasSharedInstance()) {
        granted();
        return true;
    }
    Permissions& permissions = Permissions::sharedInstance();
    switch (permissions.status(Permissions::Kind::Microphone)) {
    case Permissions::Status::Granted:
        granted();
        return true;
    case Permissions::Status::Denied:
        Alerts::showAlertWithMessage(kMicrophoneRefused, {}, {QStringLiteral("知道了")});
        return false;
    case Permissions::Status::NotDetermined:
        // The answer comes later through the callback, so the true returned below means that the
        // user was asked, not that recording is allowed.
        permissions.request(Permissions::Kind::Microphone, context, [granted = std::move(granted)](bool allowed) {
            if (allowed)
                granted();
            else
                Alerts::showAlertWithMessage(kMicrophoneRefused, {}, {QStringLiteral("知道了")});
        });
        return true;
    }
    return false;
}
