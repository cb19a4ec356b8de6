#pragma once

#include "going_live/broadcast/Broadcast.h"
#include "going_live/publish/GoLiveHandOver.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// The anchor's own screen over a broadcast: the camera as the stream shows it, the filter and camera buttons
/// with their menus, and the close button that ends the live. The live room hosts the same broadcast.
class ZRLiveAnchorScreen : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the publish screen")
    Q_PROPERTY(Broadcast* broadcast READ broadcast CONSTANT)
    Q_PROPERTY(bool onAir READ onAir NOTIFY onAirChanged)

public:
    ZRLiveAnchorScreen(ZRLiveHttpClient& api, const GoLiveHandOver& handOver, BroadcastRoom room = {},
                       QObject* parent = nullptr);
    ~ZRLiveAnchorScreen() override;

    Broadcast* broadcast() { return &broadcast_; }
    bool onAir() const { return onAir_; }

    /// Ends the live: nothing more is sent, the server hears of it, and the screen closes.
    Q_INVOKABLE void doPerformerClose();

signals:
    void onAirChanged();

private:
    void endLive();

    ZRLiveHttpClient& api_;
    const QString scid_;
    Broadcast broadcast_;
    bool onAir_ = false;
    bool ended_ = false;
};
