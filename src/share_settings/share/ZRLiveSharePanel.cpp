#include "share_settings/share/ZRLiveSharePanel.h"

#include "api/ZRLiveHttpClient.h"
#include "platform/ZRLiveTimer.h"
#include "share_settings/share/ZRLiveSocialShare.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRUmeng.h"

namespace {

QPointer<ZRLiveSharePanel>& currentPanel() {
    static QPointer<ZRLiveSharePanel> panel;
    return panel;
}

QList<QPointer<SharePanelHost>>& hosts() {
    static QList<QPointer<SharePanelHost>> list;
    return list;
}

/// The analytics attribute of each target, by button.
constexpr const char* kAttributes[ZRLiveSharePanel::kTargets] = {"weibo", "weixin", "weixintimeline", "QQ", "QZone"};

} // namespace

ZRLiveSharePanel::ZRLiveSharePanel(const ZRLiveModel& record) : type_(record.type) {
    if (!record.scid.isEmpty())
        info_.scid = record.scid;
    info_.nickname = record.nickname;
    if (!record.covers.b.isEmpty())
        info_.cover = QUrl(record.covers.b);
    if (ZRLiveAppEnvironment::hasSharedInstance())
        info_.card = ZRLiveAppEnvironment::sharedInstance().getH5UrlWithScid(record.scid, record.type);
    // Only lives, replays and posts have a kind that the targets build messages for.
    if (record.type == 0)
        info_.type = ShareInfo::Kind::Video;
    else if (record.type == 1)
        info_.type = ShareInfo::Kind::Photo;
    info_.desc = record.desc;
    getShareInfoWithScid(record.scid);
}

ZRLiveSharePanel::ZRLiveSharePanel(const QImage& thumb, const QByteArray& origin) : type_(3) {
    info_.thumb = thumb;
    info_.origin = origin;
    info_.type = ShareInfo::Kind::Image;
}

ZRLiveSharePanel::ZRLiveSharePanel(const ZRSliderModel& banner) : type_(4) {
    info_.title = banner.title;
    info_.url = banner.linkData;
    if (!banner.smallcover.isEmpty())
        info_.cover = QUrl(banner.smallcover);
    info_.shareVideoInfo = banner.share;
    info_.type = ShareInfo::Kind::WebPage;
}

ZRLiveSharePanel::~ZRLiveSharePanel() {
    if (currentPanel() == this) {
        currentPanel() = nullptr;
        SharePanelHost::panelReplaced();
    }
}

ZRLiveSharePanel* ZRLiveSharePanel::current() {
    return currentPanel();
}

void ZRLiveSharePanel::getShareInfoWithScid(const QString& scid) {
    if (!ZRLiveHttpClient::hasSharedInstance())
        return;
    // The texts arrive whenever they do; a target chosen before shares with the default titles.
    ZRLiveHttpClient::sharedInstance().getShareInfoWithScid(
        scid, {.context = this, .success = [this](const ShareTexts& texts) { info_.shareVideoInfo = texts; }});
}

void ZRLiveSharePanel::showAtView() {
    if (shown_ || dismissing_)
        return;
    // One sheet at a time: a panel still up goes without sharing.
    if (ZRLiveSharePanel* earlier = currentPanel(); earlier && earlier != this)
        earlier->deleteLater();
    currentPanel() = this;
    shown_ = true;
    emit shownChanged();
    SharePanelHost::panelReplaced();
}

void ZRLiveSharePanel::btnClick(int tag) {
    if (!shown_ || dismissing_)
        return;
    // The share runs once the sheet has started to slide away; the panel stays until it has run.
    ZRLiveTimer::after(kShareDelay, this, [this, tag] { share(tag); });
    dismiss(true);
}

void ZRLiveSharePanel::share(int tag) {
    const int target = tag - kFirstTag;
    if (target < 0 || target >= kTargets)
        return;
    if (type_ == 0 || type_ == 1)
        ZRUmeng::umengEvent(type_ == 0 ? "ShareLive" : "SharePicture", {{"type", kAttributes[target]}});
    ZRLiveSocialShare::share(static_cast<ZRLiveSocialShare::Target>(target), info_);
}

void ZRLiveSharePanel::dismiss(bool shared) {
    if (!shown_ || dismissing_)
        return;
    dismissing_ = true;
    if (dismissBlock_)
        dismissBlock_(shared);
    shown_ = false;
    emit shownChanged();
}

void ZRLiveSharePanel::removed() {
    if (currentPanel() == this) {
        currentPanel() = nullptr;
        SharePanelHost::panelReplaced();
    }
    // A chosen target's share, set for 0.3 s after the tap, rings before this.
    ZRLiveTimer::after(kShareDelay, this, [this] { deleteLater(); });
}

SharePanelHost::SharePanelHost() {
    hosts() << this;
}

SharePanelHost::~SharePanelHost() {
    hosts().removeAll(this);
}

void SharePanelHost::panelReplaced() {
    for (const QPointer<SharePanelHost>& host : hosts()) {
        if (host)
            emit host->panelChanged();
    }
}
