#pragma once

#include <QObject>
#include <QQmlEngine>

/// The one-time guide over a viewer's first audience room: how to page and how to clear the screen. Once tapped away it
/// never shows again on this installation; until then every audience room shows it.
class AudienceGuide : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the room")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)

public:
    static constexpr auto kSeenKey = "kAudienceGuide110";

    explicit AudienceGuide(QObject* parent = nullptr);

    bool shown() const { return shown_; }
    Q_INVOKABLE void dismiss();

signals:
    void changed();

private:
    bool shown_;
};
