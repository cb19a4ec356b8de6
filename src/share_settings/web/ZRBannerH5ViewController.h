#pragma once

#include "api/Records.h"
#include "share_settings/web/ZRH5ViewController.h"

/// A banner's web page: a share button in the bar, and a link of the page to "/star_show/member" opens the share
/// panel for the banner instead of loading.
class ZRBannerH5ViewController : public ZRH5ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by a banner")

public:
    explicit ZRBannerH5ViewController(ZRSliderModel banner, QObject* parent = nullptr);

    const ZRSliderModel& sliderModel() const { return sliderModel_; }
    QString orightUrl() const { return sliderModel_.linkData; }
    BarButton barButton() const override { return BarButton::Share; }
    void rightBarButtonClicked() override;

protected:
    bool handleRequest(const QUrl& address) override;

private:
    const ZRSliderModel sliderModel_;
};
