#include "tests/support/Probe.h"

#include "tests/support/Waiting.h"

#include <QProcess>

using namespace std::chrono_literals;

QStringList probeCodecs(const QString& address) {
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-rw_timeout", "10000000", "-show_entries", "stream=codec_name", "-of",
                              "csv=p=0", address});
    if (!waitUntil([&] { return ffprobe.state() == QProcess::NotRunning; }, 30s) || ffprobe.exitStatus() != 0 ||
        ffprobe.exitCode() != 0)
        return {};
    QStringList codecs = QString::fromUtf8(ffprobe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (QString& codec : codecs)
        codec = codec.trimmed().remove(',');
    codecs.sort();
    // A playlist lists its streams once more under its program.
    codecs.removeDuplicates();
    return codecs;
}
