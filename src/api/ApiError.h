#pragma once

#include <QString>

/// Why a call failed. `text()` is what a screen shows; `detail` says what went wrong for the log.
struct ApiError {
    enum class Kind {
        Server,    ///< The server answered with a `result` other than 1.
        Transport, ///< No answer: no connection, an HTTP error or the time-out.
        BadReply,  ///< An answer that is cut, not deflated, not JSON, of the wrong types or too large.
    };
    /// The codes that callers act on.
    enum Code { SessionInvalid = 4003, EmptyList = 4006, BadSeal = 4010 };

    Kind kind = Kind::Transport;
    int code = 0; ///< `result` for a server failure, 0 otherwise.
    QString message;
    QString detail;
    /// The reply's `status` beside `result`, which some refusals carry to say what kind they are; 0 when absent.
    qint64 status = 0;

    /// The server's text, or "未知错误".
    QString text() const { return message.isEmpty() ? QStringLiteral("未知错误") : message; }
};
