#pragma once

#include "media_kit/publisher/CamPreviewView.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QRectF>

#include <atomic>
#include <memory>

class Camera;
class ZRLiveHttpClient;

/// 扫码: the web site's sign-in code, read with the camera inside the scan window. A code that names one of the
/// product's web hosts goes to the server for validation and then to the confirmation page; any other code says
/// "无效二维码" and scanning goes on. The camera runs only while the screen is shown and the application in the
/// foreground.
class ZRQRCodeReaderViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pushed by the me tab and the income page")
    Q_PROPERTY(QString payLabel READ payLabel CONSTANT)
    Q_PROPERTY(CamPreviewView* preview READ preview CONSTANT)
    Q_PROPERTY(bool scanning READ isScanning NOTIFY scanningChanged)
    Q_PROPERTY(bool invalidShown READ isInvalidShown NOTIFY invalidShownChanged)
    Q_PROPERTY(QString serverMessage READ serverMessage NOTIFY serverMessageChanged)

public:
    /// The scan window, in points of a 375-point-wide screen: 270 square, 210 from the top.
    static constexpr double kWindowSide = 270;
    static constexpr double kWindowTop = 210;
    static constexpr auto kMessageDuration = std::chrono::seconds(1);

    ZRQRCodeReaderViewController(ZRLiveHttpClient& api, QString payLabel, QObject* parent = nullptr);
    ~ZRQRCodeReaderViewController() override;

    QString payLabel() const { return payLabel_; }
    CamPreviewView* preview() const { return preview_; }
    bool isScanning() const { return scanning_; }
    bool isInvalidShown() const { return invalidShown_; }
    QString serverMessage() const { return serverMessage_; }

    /// A scanned text: refused at once unless it names one of the product's web hosts, else validated.
    void senderWebHttp(const QString& text);
    /// Whether the text names one of the product's web hosts, by its parsed host.
    static bool isAcceptedCode(const QString& text);
    /// The scan window in the screen's points.
    static QRectF scanWindow();

signals:
    void scanningChanged();
    void invalidShownChanged();
    void serverMessageChanged();

protected:
    void viewDidAppear() override;
    void viewWillDisappear() override;

private:
    void createView();
    void stopReading();
    void p_displayQRCodeInvalid(const QString& message);
    void setScanning(bool scanning);

    ZRLiveHttpClient& api_;
    const QString payLabel_;
    CamPreviewView* preview_;
    std::unique_ptr<Camera> camera_;
    /// One detection per run of the camera: the first code seen wins.
    std::shared_ptr<std::atomic_bool> detected_;
    bool scanning_ = false;
    bool invalidShown_ = false;
    bool validating_ = false;
    QString serverMessage_;
};

/// 登录: confirms or cancels the web sign-in of a scanned code.
class ZRQRCodeWebViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pushed by the code reader")
    Q_PROPERTY(bool confirming READ isConfirming NOTIFY confirmingChanged)

public:
    static constexpr auto kTipDuration = std::chrono::seconds(1);

    ZRQRCodeWebViewController(ZRLiveHttpClient& api, QString webHttp, QObject* parent = nullptr);

    QString webHttp() const { return webHttp_; }
    bool isConfirming() const { return confirming_; }
    /// 登录: back to the first screen of the stack on success.
    Q_INVOKABLE void loginButtonTag();
    /// 取消登录: tells the server without waiting, and goes back to the reader.
    Q_INVOKABLE void cancelLoginButtonTag();
    /// The query that the cancel call carries: "?" and the text between the first and the second "?".
    static QString cancelQuery(const QString& webHttp);

signals:
    void confirmingChanged();

private:
    ZRLiveHttpClient& api_;
    const QString webHttp_;
    bool confirming_ = false;
};
