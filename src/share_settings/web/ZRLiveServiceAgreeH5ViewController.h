#pragma once

#include "share_settings/web/ZRH5ViewController.h"

#include <functional>

/// The live service agreement. Presented before going live (type "0") it has 关闭 in the bar and an accept bar
/// whose acceptance the server records; read from the settings (type "1") it is pushed and only read.
class ZRLiveServiceAgreeH5ViewController : public ZRH5ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by going live and the settings")

public:
    /// The address is loaded as it is, without the member's session.
    ZRLiveServiceAgreeH5ViewController(const QString& webURLString, QString type, QObject* parent = nullptr);

    QString type() const { return type_; }
    /// Told once the presented agreement has been accepted and has gone.
    void setUserAgreeServiceAgreement(std::function<void()> agreed) { agreed_ = std::move(agreed); }

    BarButton barButton() const override { return type_ == u"0" ? BarButton::Close : BarButton::None; }
    bool showsAgreeBar() const override { return type_ == u"0"; }
    void rightBarButtonClicked() override;
    void agreeButtonClicked() override;

private:
    const QString type_;
    std::function<void()> agreed_;
    bool agreeing_ = false;
};
