#pragma once

#include <QString>
#include <QStringList>

/// The codec names of the streams that ffprobe finds at an address, sorted and each once ("aac", "h264"); empty when it
/// cannot read it. The event loop runs meanwhile, so servers of the test's own thread keep answering.
QStringList probeCodecs(const QString& address);
