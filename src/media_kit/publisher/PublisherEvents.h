#pragma once

/// What a publishing run reports to its owner, with a fixed text each.
enum class PublisherEvent {
    StartOpen = 2000,         ///< An attempt begins.
    StartPublish = 2001,      ///< The stream header is written; publishing.
    NetStreamError = 2002,    ///< The connection could not be made, or the header not written; retried.
    PublishOver = 2004,       ///< The run has ended.
    NetworkDisconnect = 2005, ///< Writing a packet failed; retried.
    NotPermitted = 2006,      ///< The server refused the stream; retried.
    SetUpError = 2007,        ///< The output, an encoder or a stream could not be set up; the run ends.
};
