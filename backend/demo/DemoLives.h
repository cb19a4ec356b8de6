#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

namespace backend {
class OwnedProcess;
class StreamService;
} // namespace backend

namespace backend::demo {

/// The demo lives: each loops its clip into the relay's demo application with stream copy, in real time, so it
/// costs little more than reading the file. A loop that stops (say, because nginx restarted) starts again shortly.
class DemoLives : public QObject {
    Q_OBJECT

public:
    explicit DemoLives(StreamService& streams, QObject* parent = nullptr);
    ~DemoLives() override;

    /// Publishes the clip as the live `scid` until stop(); it plays at the demo's addresses and at those of lives.
    void start(const QString& scid, const QString& clipFile);
    void stop();
    bool isPublishing(const QString& scid) const;

private:
    struct Loop;
    void run(const QString& scid);

    StreamService& streams_;
    QHash<QString, std::shared_ptr<Loop>> loops_;
};

} // namespace backend::demo
