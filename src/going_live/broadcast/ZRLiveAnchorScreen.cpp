#include "going_live/broadcast/ZRLiveAnchorScreen.h"

#include "api/ZRLiveHttpClient.h"
#include "platform/SystemEvents.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QCoreApplication>

ZRLiveAnchorScreen::ZRLiveAnchorScreen(ZRLiveHttpClient& api, const GoLiveHandOver& handOver, BroadcastRoom room,
                                       QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.GoingLive", "AnchorView.qml"), parent), api_(api),
      scid_(handOver.live.scid), broadcast_(handOver.live, handOver.usingBackCamera, [&room] {
          if (room.resourceFolder.isEmpty())
              room.resourceFolder = QCoreApplication::applicationDirPath() + "/../resources";
          if (SystemEvents::hasSharedInstance() && !room.isReachable)
              room.isReachable = [] { return SystemEvents::sharedInstance().isReachable(); };
          return room;
      }()) {
    setTitle(handOver.live.title);
    setNavigationBarHidden(true);
    setSwipeBackEnabled(false);
    connect(&broadcast_, &Broadcast::publishingStarted, this, [this] {
        onAir_ = true;
        emit onAirChanged();
    });
    connect(&broadcast_, &Broadcast::failed, this, [this](const QString& text) {
        QPointer<ZRLiveAnchorScreen> self(this);
        Alerts::showAlertWithMessage(text,
                                     [self](int) {
                                         if (self)
                                             self->doPerformerClose();
                                     },
                                     {QStringLiteral("确定")});
    });
    connect(&broadcast_, &Broadcast::tip, this, [](const QString& text) { ZRLiveTool::showTips(text); });
    if (SystemEvents::hasSharedInstance()) {
        auto& events = SystemEvents::sharedInstance();
        connect(&events, &SystemEvents::didEnterBackground, this, [this] { broadcast_.stopPublish(); });
        connect(&events, &SystemEvents::willEnterForeground, this, [this] { broadcast_.startPublish(); });
        connect(&events, &SystemEvents::reachabilityChanged, this, [this](SystemEvents::Reachability reachability) {
            if (reachability != SystemEvents::Reachability::NotReachable)
                broadcast_.reloadAddress();
        });
    }
    broadcast_.initSender();
}

ZRLiveAnchorScreen::~ZRLiveAnchorScreen() {
    endLive();
}

void ZRLiveAnchorScreen::endLive() {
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
