#pragma once

#include <string>

/// FFmpeg reports why a call failed only in its log. The hook keeps the last line each thread was told, so a
/// thread can read the reason for the call it just made.
namespace ffmpeg_log {

/// Installs the hook once; harmless again.
void install();
/// The last message FFmpeg logged on this thread at or below its current level; empty after clear().
std::string lastMessage();
void clear();

} // namespace ffmpeg_log
