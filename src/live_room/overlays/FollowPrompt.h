#pragma once

#include "live_room/overlays/OverlayStack.h"
#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>

#include <chrono>
#include <functional>
#include <vector>

class ZRFollowButton;

/// The invitation to follow an anchor the viewer does not follow, 30 seconds into a live: a bottom sheet with the
/// anchor's face and name over a dim mask. It shows at most once per visit, and not at all when by then the viewer
/// follows the anchor, is the anchor, has used the comment input, or has another panel of the room up. While the
/// sheet is up it holds the room's lock and close buttons.
class FollowPrompt : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a live visit")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)

public:
    static constexpr std::chrono::seconds kDelay{30};

    /// `anchor` is the follow state of the live's anchor; `ownLive` when the viewer is that anchor.
    FollowPrompt(ZRFollowButton& anchor, OverlayStack& overlays, bool ownLive, QObject* parent = nullptr);

    /// Another panel of the room whose being up at the time keeps the prompt away for this visit.
    void addBlocker(std::function<bool()> isUp) { blockers_.push_back(std::move(isUp)); }
    /// Starts the wait, unless the viewer follows the anchor already.
    void arm();
    bool shown() const { return shown_; }
    bool isWaiting() const { return timer_.isValid(); }

    /// "确定": closes the sheet and follows the anchor.
    Q_INVOKABLE void follow();
    /// A tap on the mask: closes the sheet without following.
    Q_INVOKABLE void dismiss();
    /// The viewer opened or closed the comment input: he is not prompted in this visit.
    Q_INVOKABLE void commentInputUsed() { spent_ = true; }

signals:
    void changed();

private:
    void timeUp();
    void close();

    ZRFollowButton& anchor_;
    OverlayStack& overlays_;
    const bool ownLive_;
    std::vector<std::function<bool()>> blockers_;
    ZRLiveTimer timer_;
    /// The prompt may no longer show in this visit.
    bool spent_ = false;
    bool shown_ = false;
    OverlayStack::Hold hold_;
};
