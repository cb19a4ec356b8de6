/*
 * Puts a hook in place of FFmpeg's log callback that keeps the line in a buffer per thread and
 * still passes it to the default callback.
 */
#include "media_kit/publisher/FFmpegLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace ffmpeg_log {
namespace {

thread_local char last[1024] = {};

void hook(void* object, int level, const char* format, va_list arguments) {
    // Bits above the low byte carry a colour tint, not severity.
    const int shown = level < 0 ? level : level & 0xFF;
    if (shown > av_log_get_level()) {
        last[0] = 0;
        return;
    }
    // Formatting uses up a va_list, and the default callback needs the original.
    va_list copy;
    va_copy(copy, arguments);
    std::vsnprintf(last, sizeof last, format, copy);
    va_end(copy);
    av_log_default_callback(object, level, format, arguments);
}

} // namespace

void install() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(hook); });
}

std::string lastMessage() {
    return last;
}

void clear() {
    last[0] = 0;
}

} // namespace ffmpeg_log
