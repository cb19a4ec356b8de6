#pragma once

#include <QString>
#include <QStringList>

/// The codec names of the streams that ffprobe finds at an address, sorted and each once ("aac", "h264"); empty when it
/// cannot read it. The event loop runs meanwhile, so servers of the test's own thread keep answering.
QStringList probeCodecs(const QString& address);
/// One line a stream of the stream `entries` that ffprobe reads at an address, comma-separated in ffprobe's order
/// ("amr_nb,8000,1" for "codec_name,sample_rate,channels"); empty when it cannot read it. The event loop runs
/// meanwhile.
QStringList probeStreams(const QString& address, const QString& entries);
