#pragma once

#include "api/Records.h"
#include "social/FeedItemActions.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// A topic's lives and replays as feed cards, hot first, with 参与 to go live under the topic. A topic without
/// lives says so with an invitation to be the first.
class ZRLiveTopicFeedViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made for a topic record")
    Q_PROPERTY(PagedListModel* lives READ lives CONSTANT)
    Q_PROPERTY(FeedItemActions* feedActions READ feedActions CONSTANT)

public:
    static constexpr int kNoLives = 501;

    ZRLiveTopicFeedViewController(ZRLiveHttpClient& api, ZRLiveTopicModel topic, QObject* parent = nullptr);
    ~ZRLiveTopicFeedViewController() override;

    PagedListModel* lives() { return &lives_; }
    FeedItemActions* feedActions() { return &actions_; }

    /// 参与: going live with the topic preset.
    Q_INVOKABLE void joinTopicBTh();

private:
    void getLiveDataPage(const PageRequest& request);

    ZRLiveHttpClient& api_;
    const ZRLiveTopicModel topic_;
    PagedListModel lives_;
    FeedItemActions actions_;
};
