/*
 * Keeps the state of a web page screen, while the view that draws the page reports to it and obeys
 * its signals. The constructor settles the address, with the session for the product's hosts. The
 * view then asks shouldStartLoad() before each navigation and reports progress and titles, which
 * become properties for the bar.
 */
#include "share_settings/web/ZRH5ViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "share_settings/web/WebEngineStart.h"
#include "shell/WebHosts.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/navigation/NavigationStack.h"

namespace {

constexpr double kTitleProgress = 0.3;

} // namespace

ZRH5ViewController::ZRH5ViewController(const QString& webURLString, QObject* parent)
    : ZRH5ViewController(Unchanged{}, {}, parent) {
    const QUrl address(webURLString);
    setWebURL(web_hosts::isOwn(address) ? withSession(address) : address);
}

// The other constructor and the subclasses all pass through here, so the GL context is ready
// before a view is made.
ZRH5ViewController::ZRH5ViewController(Unchanged, QUrl address, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.ShareSettings", "WebPageView.qml"), parent), webURL_(std::move(address)) {
    web_engine::prepareForPage();
}

ZRH5ViewController::~ZRH5ViewController() = default;

QUrl ZRH5ViewController::withSession(const QUrl& address) {
    const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
    const QString memberid = user ? user->memberid : QString();
    const QString secdata = ZRLiveHttpClient::hasSharedInstance()
                                ? ZRLiveHttpClient::sharedInstance().get_secdataWithMemberID(memberid)
                                : QString();
    return QUrl(web_hosts::withSession(address, secdata), QUrl::TolerantMode);
}

// A refused address becomes an empty one, so webURL() is then empty and not the text that was
// passed in.
void ZRH5ViewController::setWebURL(const QUrl& address) {
    // Only pages of the web: an address of another scheme (file:, javascript:) is never loaded.
    const QUrl shown = web_hosts::isWebAddress(address) ? address : QUrl();
    if (shown == webURL_)
        return;
    webURL_ = shown;
    emit webURLChanged();
}

bool ZRH5ViewController::shouldStartLoad(const QUrl& address) {
    return !handleRequest(address);
}

void ZRH5ViewController::webViewDidStartLoad() {
    currentPageLoaded_ = false;
}

void ZRH5ViewController::webViewDidFinishLoad(const QString& documentTitle) {
    currentPageLoaded_ = true;
    if (updateTitleWhenLoaded_)
        takeTitle(documentTitle);
}

void ZRH5ViewController::webViewDidFailLoad() {
    ZRLiveTool::showTips(QStringLiteral("请求失败了，刷新试试>_<"), kTipDuration);
}

// Progress is clamped before it is compared, so 1.2 counts as 1 and a repeated value sends no
// signal. The title is taken above 0.3, not at it, and an empty one leaves the old title standing.
void ZRH5ViewController::webViewProgress(double progress, const QString& documentTitle) {
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress != progress_) {
        progress_ = progress;
        emit progressChanged();
    }
    if (progress > kTitleProgress && updateTitleWhenLoaded_)
        takeTitle(documentTitle);
}

void ZRH5ViewController::takeTitle(const QString& documentTitle) {
    if (!documentTitle.isEmpty())
        setTitle(documentTitle);
}

// The choice rests on what the view last reported through setCanGoBack(). Once shown, the close
// button stays, even back at the first page.
void ZRH5ViewController::back() {
    if (!canGoBack_) {
        close();
        return;
    }
    emit goBackRequested();
    if (!closeButtonShown_) {
        closeButtonShown_ = true;
        emit closeButtonShownChanged();
    }
}

void ZRH5ViewController::close() {
    if (isPresent_ && navigationStack())
        navigationStack()->requestDismiss();
    else
        dismiss();
}
