/*
 * Runs ffprobe as a child process and turns its CSV output into lists; failure and no streams both
 * give an empty list.
 */
#include "tests/support/Probe.h"

#include "tests/support/Waiting.h"

#include <QProcess>

using namespace std::chrono_literals;

QStringList probeStreams(const QString& address, const QString& entries) {
    QProcess ffprobe;
    // The timeout is in microseconds: 10 s, so a silent server ends ffprobe before the 30 s wait
    // does.
    ffprobe.start("ffprobe", {"-v", "error", "-rw_timeout", "10000000", "-show_entries", "stream=" + entries, "-of",
                              "csv=p=0", address});
    if (!waitUntil([&] { return ffprobe.state() == QProcess::NotRunning; }, 30s) || ffprobe.exitStatus() != 0 ||
        ffprobe.exitCode() != 0)
        return {};
    QStringList streams = QString::fromUtf8(ffprobe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (QString& stream : streams)
        stream = stream.trimmed();
    return streams;
}

QStringList probeCodecs(const QString& address) {
    QStringList codecs = probeStreams(address, "codec_name");
    // Commas go before sorting, so that "h264," and "h264" count as one codec.
    for (QString& codec : codecs)
        codec.remove(',');
    codecs.sort();
    // A playlist lists its streams once more under its program.
    codecs.removeDuplicates();
    return codecs;
}
