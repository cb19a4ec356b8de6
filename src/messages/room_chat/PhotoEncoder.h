#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

/// Prepares chat photos off the main thread: each is scaled to at most 600 points wide, kept as the local copy
/// (PNG bytes under the ".jpg" name the chat has always used) and encoded as the JPEG to upload. At most nine
/// wait at once; the result comes back on the thread of the context given. Files are read on the worker too.
class PhotoEncoder {
public:
    static constexpr int kWidest = 600;
    static constexpr std::size_t kMaxWaiting = 9;
    static constexpr int kUploadQuality = 60;

    struct Result {
        QImage scaled;
        QString stem;    ///< the local copy's name, without ".jpg"
        QByteArray jpeg; ///< empty when the picture could not be encoded
    };

    PhotoEncoder();
    ~PhotoEncoder();

    /// False when nine are already waiting. `done` runs on `context`'s thread unless it died first.
    bool encode(QImage image, QObject* context, std::function<void(const Result&)> done);
    /// The same for a picture file, read (upright, as taken) on the worker; one that cannot be read gives an empty
    /// result.
    bool encodeFile(const QString& path, QObject* context, std::function<void(const Result&)> done);

    /// The scaled picture's size for a picture of that size.
    static QSize scaledSize(QSize size);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::jthread worker_;
};
