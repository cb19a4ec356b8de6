/*
 * Shows a banner's link as a web page and opens the share panel for that banner, either from the
 * bar's button or from a command address in the page.
 */
#include "share_settings/web/ZRBannerH5ViewController.h"

#include "share_settings/share/ZRLiveSharePanel.h"
#include "share_settings/web/PageCommands.h"
#include "shell/WebHosts.h"

ZRBannerH5ViewController::ZRBannerH5ViewController(ZRSliderModel banner, QObject* parent)
    : ZRH5ViewController(Unchanged{}, {}, parent), sliderModel_(std::move(banner)) {
    const QUrl address(sliderModel_.linkData);
    setWebURL(web_hosts::isOwn(address) ? withSession(address) : address);
}

void ZRBannerH5ViewController::rightBarButtonClicked() {
    (new ZRLiveSharePanel(sliderModel_))->showAtView();
}

// An address such as "/star_show/member?id=3" matches by its path; the id is not read, as the
// panel takes this screen's banner.
bool ZRBannerH5ViewController::handleRequest(const QUrl& address) {
    enum class Command { Share };
    if (!pageCommand<Command>(address, {{"/star_show/member", Command::Share}}))
        return ZRH5ViewController::handleRequest(address);
    rightBarButtonClicked();
    return true;
}
