#pragma once

#include "media_kit/room/ZRLivePlayer.h"

#include <QObject>
#include <QVideoSink>

#include <memory>

/// A test screen for the room's player: on load it plays a fixed test address through a wrapper of the kind that
/// builds no player. Nothing in the application opens it.
class ZRLivePlayerViewController : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kTestAddress = "rtmp://127.0.0.1:1935/live/test";

    using QObject::QObject;
    void viewDidLoad();
    ZRLivePlayer* player() const { return player_.get(); }

private:
    QVideoSink view_;
    std::unique_ptr<ZRLivePlayer> player_;
};
