#include "share_settings/settings/ZRQRCodeReaderViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "platform/Permissions.h"
#include "platform/SystemEvents.h"
#include "platform/ZRLiveTimer.h"
#include "platform/media/CaptureDevices.h"
#include "share_settings/settings/QRCodeScanner.h"
#include "shell/QNTString.h"
#include "shell/WebHosts.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/prompts/PromptCenter.h"
#include "ui_kit/theme/Theme.h"

#include <QCoreApplication>

#include <libyuv.h>

namespace {

constexpr QSize kPictureSize(1280, 720);
constexpr int kFramesPerSecond = 15;
/// Codes are looked for in every third picture: five times a second is quick enough for a hand held still.
constexpr int kScanEvery = 3;

QString memberid() {
    const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
    return user ? user->memberid : QString();
}

} // namespace

ZRQRCodeReaderViewController::ZRQRCodeReaderViewController(ZRLiveHttpClient& api, QString payLabel, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.ShareSettings", "QRCodeReaderView.qml"), parent), api_(api),
      payLabel_(std::move(payLabel)), preview_(new CamPreviewView(this)) {
    setTitle(localizedText("扫码"));
    setTabBarHidden(true);
    if (SystemEvents::hasSharedInstance()) {
        connect(&SystemEvents::sharedInstance(), &SystemEvents::didEnterBackground, this,
                &ZRQRCodeReaderViewController::stopReading);
        // Back in the foreground the camera starts again only where the reader can be seen.
        connect(&SystemEvents::sharedInstance(), &SystemEvents::willEnterForeground, this, [this] {
            if (isVisible())
                createView();
        });
    }
}

ZRQRCodeReaderViewController::~ZRQRCodeReaderViewController() {
    stopReading();
}

QRectF ZRQRCodeReaderViewController::scanWindow() {
    const double width = Theme::screenWidth;
    return {(width - kWindowSide) / 2, kWindowTop, kWindowSide, kWindowSide};
}

void ZRQRCodeReaderViewController::viewDidAppear() {
    createView();
}

void ZRQRCodeReaderViewController::viewWillDisappear() {
    stopReading();
}

void ZRQRCodeReaderViewController::createView() {
    if (camera_ || validating_)
        return;
    if (Permissions::hasSharedInstance() &&
        Permissions::sharedInstance().status(Permissions::Kind::Camera) == Permissions::Status::Denied) {
        Alerts::showAlertWithTitle(QStringLiteral("温馨提示"),
                                   QStringLiteral("请您设置允许APP访问您的相机\n设置>隐私>相机"), {},
                                   {QStringLiteral("确定")});
        return;
    }
    if (!CaptureDevices::hasSharedInstance())
        return;
    camera_ = CaptureDevices::sharedInstance().openCamera(Camera::Position::Back);
    if (!camera_)
        return;
    const QSize size = camera_->supports(kPictureSize) ? kPictureSize : QSize(640, 360);
    auto detected = std::make_shared<std::atomic_bool>(false);
    detected_ = detected;
    QPointer<CamPreviewView> preview(preview_);
    QPointer<ZRQRCodeReaderViewController> self(this);
    const QSizeF screen(Theme::screenWidth, Theme::screenHeight);
    auto count = std::make_shared<int>(0);
    const bool started =
        camera_->start(size, kFramesPerSecond,
                       [preview, self, detected, screen, count](const std::uint8_t* bgra, int stride, QSize picture) {
                           // The sensor's picture is a quarter turn left of the scene: turned right it stands upright.
                           QImage upright(picture.transposed(), QImage::Format_ARGB32);
                           libyuv::ARGBRotate(bgra, stride, upright.bits(), static_cast<int>(upright.bytesPerLine()),
                                              picture.width(), picture.height(), libyuv::kRotate90);
                           CamPreviewView::show(preview, upright.constBits(), upright.width(), upright.height());
                           if (detected->load() || (*count)++ % kScanEvery != 0)
                               return;
                           const QRect window = qr_scanner::windowInPicture(upright.size(), screen, scanWindow());
                           const std::optional<QString> text = qr_scanner::scan(upright, window);
                           if (!text || detected->exchange(true))
                               return;
                           QMetaObject::invokeMethod(
                               QCoreApplication::instance(),
                               [self, text = *text] {
                                   if (!self)
                                       return;
                                   self->stopReading();
                                   self->senderWebHttp(text);
                               },
                               Qt::QueuedConnection);
                       });
    if (!started) {
        camera_.reset();
        return;
    }
    setScanning(true);
}

void ZRQRCodeReaderViewController::stopReading() {
    if (camera_) {
        camera_->stop();
        camera_.reset();
    }
    setScanning(false);
}

void ZRQRCodeReaderViewController::setScanning(bool scanning) {
    if (scanning == scanning_)
        return;
    scanning_ = scanning;
    emit scanningChanged();
}

bool ZRQRCodeReaderViewController::isAcceptedCode(const QString& text) {
    return web_hosts::isOwn(QUrl(text, QUrl::StrictMode));
}

void ZRQRCodeReaderViewController::senderWebHttp(const QString& text) {
    if (!isAcceptedCode(text)) {
        if (!invalidShown_) {
            invalidShown_ = true;
            emit invalidShownChanged();
        }
        stopReading();
        if (isVisible())
            createView();
        return;
    }
    validating_ = true;
    api_.verifyQRCodeWithSuccess(text, memberid(),
                                 {.context = this,
                                  .success =
                                      [this, text](const Done&) {
                                          validating_ = false;
                                          if (navigationStack())
                                              navigationStack()->push(new ZRQRCodeWebViewController(api_, text));
                                      },
                                  .failure =
                                      [this](const ApiError& error) {
                                          validating_ = false;
                                          if (!error.message.isEmpty()) {
                                              p_displayQRCodeInvalid(error.message);
                                              return;
                                          }
                                          // Without a word from the server the reader goes on scanning, rather than
                                          // standing still.
                                          if (isVisible())
                                              createView();
                                      }});
}

void ZRQRCodeReaderViewController::p_displayQRCodeInvalid(const QString& message) {
    serverMessage_ = message;
    emit serverMessageChanged();
    ZRLiveTimer::after(kMessageDuration, this, [this] {
        serverMessage_.clear();
        emit serverMessageChanged();
        if (isVisible())
            createView();
    });
}

ZRQRCodeWebViewController::ZRQRCodeWebViewController(ZRLiveHttpClient& api, QString webHttp, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.ShareSettings", "QRCodeConfirmView.qml"), parent), api_(api),
      webHttp_(std::move(webHttp)) {
    setTitle(localizedText("登录"));
}

void ZRQRCodeWebViewController::loginButtonTag() {
    // The signed sign-in goes only to a page of the product.
    const QUrl address(webHttp_, QUrl::StrictMode);
    if (confirming_ || !web_hosts::isOwn(address))
        return;
    confirming_ = true;
    emit confirmingChanged();
    api_.getLoginApiLoginWithSuccess(address, memberid(),
                                     {.context = this,
                                      .success =
                                          [this](const Done&) {
                                              confirming_ = false;
                                              emit confirmingChanged();
                                              if (navigationStack())
                                                  navigationStack()->popToRoot();
                                          },
                                      .failure =
                                          [this](const ApiError&) {
                                              confirming_ = false;
                                              emit confirmingChanged();
                                              ZRLiveTool::showTips(QStringLiteral("登录失败"), kTipDuration);
                                          }});
}

QString ZRQRCodeWebViewController::cancelQuery(const QString& webHttp) {
    return QStringLiteral("?%1").arg(webHttp.section(u'?', 1, 1));
}

void ZRQRCodeWebViewController::cancelLoginButtonTag() {
    api_.getLoginApiCancelLoginWithSuccess(memberid(), cancelQuery(webHttp_), {.context = &api_});
    NavigationStack* stack = navigationStack();
    if (!stack)
        return;
    const QList<CKBaseViewController*> screens = stack->controllers();
    if (screens.size() > 1)
        stack->popTo(screens.at(1));
    else
        dismiss();
}
