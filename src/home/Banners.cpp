/*
 * Narrows banner records to those with a cover, lists their covers in the same order, and routes a
 * tap by link type.
 */
#include "home/Banners.h"

#include "shell/JumpRouter.h"
#include "shell/ZRLiveAppEnvironment.h"

namespace banners {

QList<ZRSliderModel> withPictures(const QList<ZRSliderModel>& sliders) {
    QList<ZRSliderModel> shown;
    std::copy_if(sliders.begin(), sliders.end(), std::back_inserter(shown),
                 [](const ZRSliderModel& slider) { return !slider.cover.isEmpty(); });
    return shown;
}

QStringList covers(const QList<ZRSliderModel>& sliders) {
    QStringList covers;
    for (const ZRSliderModel& slider : sliders)
        covers << slider.cover;
    return covers;
}

void open(const ZRSliderModel& slider) {
    if (slider.linkType == 0) {
        // Strict parsing leaves a malformed address without a scheme, so it opens nothing. Type 0
        // returns either way and never reaches the jump router.
        const QUrl url(slider.linkData, QUrl::StrictMode);
        if (url.scheme() == u"http" || url.scheme() == u"https")
            ZRLiveAppEnvironment::sharedInstance().open(route::BannerPage{std::make_shared<ZRSliderModel>(slider)});
        return;
    }
    if (JumpRouter::hasSharedInstance())
        JumpRouter::sharedInstance().jumpToDetailViewControllerWithType(
            Jump{.type = slider.linkType, .dataStr = slider.linkData, .topic = slider.linkTopic});
}

} // namespace banners
