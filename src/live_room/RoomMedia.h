#pragma once

#include <QObject>
#include <QQmlEngine>

class QVideoSink;

/// What shows the live's picture in the room: a running live, a replay or the anchor's own broadcast. Each reacts to
/// its player in its own way and tells the room only what the room acts on.
class RoomMedia : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the room")
    /// The first picture of this live has arrived: the cover may give way to the video.
    Q_PROPERTY(bool showingVideo READ showingVideo NOTIFY showingVideoChanged)

public:
    using QObject::QObject;

    /// Where the picture goes; nothing shows it nowhere and the sound plays on.
    virtual void setSink(QVideoSink* sink) = 0;
    bool showingVideo() const { return showingVideo_; }

signals:
    void showingVideoChanged();
    /// The stream's address answered that there is no such stream.
    void streamMissing();
    /// A replay played to its end.
    void ended();
    /// The anchor's broadcast cannot go on: the room says so, and its one button ends the live.
    void failed(const QString& text);

protected:
    void setShowingVideo(bool showing);

private:
    bool showingVideo_ = false;
};
