#pragma once

#include "api/BaseDownloadManager.h"
#include "gifts/GiftRoomContext.h"
#include "tests/support/BackendFixture.h"

/// The shared backend fixture, signed in as one of the demo members, with the downloads gifts need.
class BackendTest : public BackendFixture {
protected:
    /// Signs the client in; false when the backend did not start or said no.
    bool start(const QString& phone = "13800000005");
    /// A plain call of the backend with the session; the reply's `data`.
    QJsonObject post(const QString& path, const wire::Fields& fields);
    /// A running live of a demo anchor: its scid and the anchor's member id.
    std::pair<QString, QString> runningLive();

    std::optional<ZRLiveHttpClient>& api{client};
    std::optional<BaseDownloadManager> downloads;
    std::optional<ZRLiveLoginUser> user;
};

/// The room as gifts see it, set by the test.
class TestGiftRoom : public GiftRoomContext {
public:
    QString scid() const override { return scid_; }
    QString anchorId() const override { return anchor_; }
    Kind kind() const override { return kind_; }
    QQuickItem* overlay() const override { return overlay_; }
    bool isOverlayAside() const override { return aside_; }

    QString scid_;
    QString anchor_;
    Kind kind_ = Kind::Audience;
    QQuickItem* overlay_ = nullptr;
    bool aside_ = false;
};
