/*
 * Pairs numeric codes with the texts that go out with them through the player's event sink. Codes
 * from 1000 cover the connection and codes from 1100 the buffers and the stream, while 3 stands
 * apart. The pairing is not one to one: NetworkError goes out with either of two texts, and the
 * two buffer-full codes share one, so receivers must tell events apart by code.
 */
#pragma once

/// The player's numbered events; their texts are fixed, and the application's wrappers map the codes to statuses.
namespace PlayerEvent {

enum Code {
    BufferTimesExchanged = 3,
    Connecting = 1000,
    Opened = 1001,
    ConnectFailed = 1002,
    Reconnecting = 1003,
    Closed = 1004,
    NetworkError = 1005,
    NoMemory = 1006,
    CannotPlay = 1007,
    BufferEmpty = 1100,
    Buffering = 1101,
    VideoBufferFull = 1102,
    AudioBufferFull = 1103,
    StreamEnd = 1104,
    NotFound = 1105,
};

inline constexpr const char* kBufferTimesExchanged = "bufferTime > maxBufferTime, exchange value.";
// A printf format rather than a finished text: the player fills in the address before it tells the
// event.
inline constexpr const char* kConnectingFormat = "Connecting to live url %s";
inline constexpr const char* kConnectFailed = "NetConnection.Connect.Failed";
inline constexpr const char* kReconnecting = "NetConnection.Connect.Reconnection";
inline constexpr const char* kClosed = "NetConnection.Connect.Closed";
inline constexpr const char* kNetworkError = "Network i/o error!";
inline constexpr const char* kNoVideoMetaInfo = "can't fild video meta info!";
inline constexpr const char* kNoMemory = "init avformat fail,cannot allocate memor.";
inline constexpr const char* kCannotPlay = "init avformat fail,url can't play.";
inline constexpr const char* kBufferEmpty = "NetStream.Buffer.Empty";
inline constexpr const char* kBuffering = "NetStream.Buffer.Buffering";
inline constexpr const char* kBufferFull = "NetStream.Buffer.Full";
inline constexpr const char* kStreamEnd = "Stream EOF";
inline constexpr const char* kNotFound = "HTTP error 404 Not Found";

} // namespace PlayerEvent
