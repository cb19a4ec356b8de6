/*
 * Shows the anchor's broadcast and ends it exactly once. The constructor connects the broadcast's
 * signals before it starts the sender. The close button, a confirmed failure alert and the
 * destructor all reach endLive(), which stops publishing and then tells the server.
 */
#include "going_live/broadcast/ZRLiveAnchorScreen.h"

#include "api/ZRLiveHttpClient.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/prompts/PromptCenter.h"

ZRLiveAnchorScreen::ZRLiveAnchorScreen(ZRLiveHttpClient& api, const GoLiveHandOver& handOver, BroadcastRoom room,
                                       QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.GoingLive", "AnchorView.qml"), parent), api_(api),
      scid_(handOver.live.scid),
      broadcast_(handOver.live, handOver.usingBackCamera, BroadcastRoom::standard(std::move(room))) {
    setTitle(handOver.live.title);
    setNavigationBarHidden(true);
    setSwipeBackEnabled(false);
    connect(&broadcast_, &Broadcast::publishingStarted, this, [this] {
        onAir_ = true;
        emit onAirChanged();
    });
    connect(&broadcast_, &Broadcast::failed, this, [this](const QString& text) {
        // The alert may be answered after the screen has gone, so its callback holds a QPointer.
        QPointer<ZRLiveAnchorScreen> self(this);
        Alerts::showAlertWithMessage(text,
                                     [self](int) {
                                         if (self)
                                             self->doPerformerClose();
                                     },
                                     {QStringLiteral("确定")});
    });
    connect(&broadcast_, &Broadcast::tip, this, [](const QString& text) { ZRLiveTool::showTips(text); });
    // Everything is connected by now, so a signal raised while the sender is set up finds its
    // slot.
    broadcast_.followSystemEvents();
    broadcast_.initSender();
}

ZRLiveAnchorScreen::~ZRLiveAnchorScreen() {
    endLive();
}

void ZRLiveAnchorScreen::endLive() {
    // doPerformerClose() has already been here when the destructor calls again; the flag keeps the
    // server from hearing twice.
    if (ended_)
        return;
    ended_ = true;
    broadcast_.cleanPublish();
    // The server's record of the live ends even when this screen has gone: the reply belongs to the client.
    api_.finishLiveWithScid(scid_, {.context = &api_});
}

void ZRLiveAnchorScreen::doPerformerClose() {
    endLive();
    dismiss();
}
