#pragma once

#include "share_settings/web/ZRH5ViewController.h"

#include <functional>

/// The talent certification form of the server's site, which closes itself once the form says it was submitted
/// (an address holding "apply_check_commit").
class ZRApplyTalentShowViewController : public ZRH5ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the user pages and the settings")

public:
    explicit ZRApplyTalentShowViewController(QObject* parent = nullptr);

    /// Told after the screen has started to close.
    void setApplyTalentShowSuccess(std::function<void()> submitted) { submitted_ = std::move(submitted); }

protected:
    bool handleRequest(const QUrl& address) override;

private:
    std::function<void()> submitted_;
};
