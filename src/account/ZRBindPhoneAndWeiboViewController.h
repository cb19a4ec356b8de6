#pragma once

#include "ui_kit/navigation/CKBaseViewController.h"

#include <functional>

/// The gate before going live: an account whose record does not allow it binds a phone (or a verified microblog
/// account) first.
class ZRBindPhoneAndWeiboViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened on the way to going live")
    Q_PROPERTY(bool phoneEnabled READ isPhoneEnabled NOTIFY changed)
    Q_PROPERTY(bool phoneBound READ isPhoneBound NOTIFY changed)
    Q_PROPERTY(bool weiboBound READ isWeiboBound NOTIFY changed)
    Q_PROPERTY(bool nextEnabled READ isNextEnabled NOTIFY changed)
    Q_PROPERTY(QString phoneTitle READ phoneTitle NOTIFY changed)
    Q_PROPERTY(QString weiboTitle READ weiboTitle NOTIFY changed)

public:
    ZRBindPhoneAndWeiboViewController();

    bool isPhoneEnabled() const { return phoneEnabled_; }
    bool isPhoneBound() const { return checkPassed_; }
    bool isWeiboBound() const { return weiboBound_; }
    bool isNextEnabled() const { return nextEnabled_; }
    /// The buttons' titles: a tick once the phone (or the microblog account) is bound.
    QString phoneTitle() const;
    QString weiboTitle() const;

    /// Told once the gate has closed through its next button.
    void setDismissed(std::function<void()> dismissed) { dismissed_ = std::move(dismissed); }

    Q_INVOKABLE void bindPhoneBtn();
    Q_INVOKABLE void bindWeiBoBtn();
    Q_INVOKABLE void nextLiveBtn();
    /// Brings the buttons in line with the signed-in record.
    void changeType();

signals:
    void changed();

protected:
    void viewWillAppear() override;

private:
    bool phoneEnabled_ = true;
    bool checkPassed_ = false;
    bool weiboBound_ = false;
    bool nextEnabled_ = false;
    std::function<void()> dismissed_;
};
