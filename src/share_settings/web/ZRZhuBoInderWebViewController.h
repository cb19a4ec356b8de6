#pragma once

#include "share_settings/web/ZRH5ViewController.h"

#include <functional>

/// The anchor certification page that a member completes before going live. The page speaks through addresses:
/// "weibo-bind" binds a microblog account, "upload_profile" takes a photo through the picker and hands its address
/// back to the page, and "commit" finishes the certification. A finished certification or a binding closes the
/// presented screen and tells its opener.
class ZRZhuBoInderWebViewController : public ZRH5ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Presented by going live, the me tab and the settings")

public:
    /// `webHttp` is the server's certification address; only a page of the product's hosts receives the session.
    explicit ZRZhuBoInderWebViewController(const QString& webHttp, QObject* parent = nullptr);
    ~ZRZhuBoInderWebViewController() override;

    /// The certification is complete: on to going live.
    void setPushLiveStartView(std::function<void()> next) { pushLiveStartView_ = std::move(next); }
    /// A microblog account was bound from the page.
    void setBindWeiBoSuccess(std::function<void()> bound) { bindWeiBoSuccess_ = std::move(bound); }

    /// The photo picker's answer: the uploaded photo's address, handed to the page.
    void dismissCurrentViewController(const QString& imageAddress);
    /// The page script that shows an uploaded photo, with the address as a quoted script text.
    static QString loadImageScript(const QString& imageAddress);

protected:
    bool handleRequest(const QUrl& address) override;

private:
    void bindWeiBo();
    void doAction();
    void commitSuccess();
    void bindingWEiBoSuccessBTn();
    void closeThen(const std::function<void()>& next);

    std::function<void()> pushLiveStartView_;
    std::function<void()> bindWeiBoSuccess_;
};
