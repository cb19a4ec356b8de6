#pragma once

#include "api/Records.h"
#include "platform/ZRLiveTimer.h"
#include "social/FeedItemActions.h"
#include "ui_kit/lists/PagedListModel.h"

#include <QObject>
#include <QQmlEngine>
#include <QSet>

class ZRLiveHttpClient;

/// A self-contained hot list as feed cards under the banner strip: it loads page 1 when made, pages on, leaves out
/// what the page before brought, and refreshes on a one-shot timer of the server's `expire` seconds while its owner
/// says it is in front.
class ZRRankView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its owner")
    Q_PROPERTY(PagedListModel* lives READ lives CONSTANT)
    Q_PROPERTY(FeedItemActions* feedActions READ feedActions CONSTANT)
    Q_PROPERTY(QStringList bannerCovers READ bannerCovers NOTIFY bannersChanged)

public:
    static constexpr std::chrono::seconds kDefaultPeriod{60};

    explicit ZRRankView(ZRLiveHttpClient& api, QObject* parent = nullptr);
    ~ZRRankView() override;

    PagedListModel* lives() { return &lives_; }
    FeedItemActions* feedActions() { return &actions_; }
    QStringList bannerCovers() const;
    const QList<ZRSliderModel>& sliders() const { return sliders_; }

    /// Whether the list is in front: the timer runs only then.
    void setIsfreshData(bool fresh);
    bool isfreshData() const { return fresh_; }
    bool isTimerArmed() const { return timer_.isValid(); }
    /// Re-arms the timer with the last `expire` (60 s when there was none), while in front.
    void updateRefreshTableViewData();

    Q_INVOKABLE void clickImgAtIndex(int index);

    /// The posts of a page that the page before did not keep; a first page keeps all.
    static QList<ZRLiveModel> dropRepeats(const QList<ZRLiveModel>& page, const QSet<QString>& kept, bool first);

signals:
    void bannersChanged();

private:
    void getLiveDataPage(const PageRequest& request);
    void getLiveDataPageFinish(const ZRLivePage& reply, bool fromCache, const PageRequest& request);

    ZRLiveHttpClient& api_;
    PagedListModel lives_;
    FeedItemActions actions_;
    QList<ZRSliderModel> sliders_;
    QSet<QString> chongFuArray_; ///< The posts kept from the page applied last.
    ZRLiveTimer timer_;
    int updateTimer_ = 0;
    bool fresh_ = false;
    bool isFromTimerFresh_ = false;
};
