#pragma once

#include "api/Records.h"
#include "home/RefreshGate.h"
#include "ui_kit/lists/PagedListModel.h"

#include <QObject>
#include <QQmlEngine>

class ZRLiveHttpClient;

/// The hot page of the home tab: a grid of the ranked lives, replays and topic tiles under a banner strip. It
/// always loads page 1 (up to 200 records), from the cache first, and its owner says when it is in view.
class ZRLiveHotView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the home page")
    Q_PROPERTY(PagedListModel* tiles READ tiles CONSTANT)
    Q_PROPERTY(QStringList bannerCovers READ bannerCovers NOTIFY bannersChanged)

public:
    static constexpr auto kNextRefreshKey = "HotString";

    explicit ZRLiveHotView(ZRLiveHttpClient& api, QObject* parent = nullptr);
    ~ZRLiveHotView() override;

    PagedListModel* tiles() { return &tiles_; }
    /// The banners' pictures, in the order of sliders().
    QStringList bannerCovers() const;
    bool hasBanners() const { return !sliders_.isEmpty(); }
    const QList<ZRSliderModel>& sliders() const { return sliders_; }
    RefreshGate& gate() { return gate_; }

    /// Page 1 again, as a pull does.
    void loadMoreFoundCollect(int page);
    /// What a tap on a tile opens: the live room, the replay or the topic page.
    Q_INVOKABLE void open(int row);
    /// What a tap on a banner opens: the banner's web page (link type 0) or the jump router's screen.
    Q_INVOKABLE void clickImgAtIndex(int index);

signals:
    void bannersChanged();

private:
    void apply(const ZRLivePage& reply, bool fromCache, const PageRequest* request);

    ZRLiveHttpClient& api_;
    PagedListModel tiles_;
    QList<ZRSliderModel> sliders_;
    RefreshGate gate_;
    bool timerStarted_ = false; ///< The load on its way was asked by the timer.
};
