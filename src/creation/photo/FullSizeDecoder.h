#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

/// Decodes chosen photos at full size, upright, one at a time on a thread of its own. Only the latest request
/// counts: a request that waits is replaced by a newer one, and a picture whose request was overtaken while it was
/// decoded is dropped, so that a slow early choice never replaces a later one.
class FullSizeDecoder : public QObject {
    Q_OBJECT

public:
    explicit FullSizeDecoder(QObject* parent = nullptr);
    ~FullSizeDecoder() override;

    /// The picture arrives on this object's thread through `decoded`; a file that cannot be read gives none.
    void request(const QString& path);
    /// Overtakes whatever was asked, for a picture that came from elsewhere (the camera).
    void supersede();
    /// The number of the latest request.
    quint64 generation() const { return generation_; }

signals:
    void decoded(const QImage& image);

private:
    struct Shared;
    void deliver(quint64 generation, const QImage& image);

    std::shared_ptr<Shared> shared_;
    std::jthread worker_;
    quint64 generation_ = 0;
};
