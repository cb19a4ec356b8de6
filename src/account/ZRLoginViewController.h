#pragma once

#include "api/AccountRecords.h"
#include "ui_kit/navigation/CKBaseViewController.h"
#include "ui_kit/navigation/ViewPreparation.h"

#include <optional>

/// The screen shown while nobody is signed in: phone and password, the ways to registration and reset, and the
/// outside services' buttons.
class ZRLoginViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString phone READ phone NOTIFY changed)
    Q_PROPERTY(QString password READ password NOTIFY changed)
    Q_PROPERTY(bool loginEnabled READ isLoginEnabled NOTIFY changed)
    Q_PROPERTY(bool busy READ isBusy NOTIFY changed)
    Q_PROPERTY(bool moreLoginBuilt READ isMoreLoginBuilt NOTIFY changed)
    Q_PROPERTY(bool weChatInstalled READ isWeChatInstalled NOTIFY changed)
    Q_PROPERTY(bool qqInstalled READ isQQInstalled NOTIFY changed)
    Q_PROPERTY(bool siblingInstalled READ isSiblingInstalled NOTIFY changed)
    Q_PROPERTY(bool stripExpanded READ isStripExpanded NOTIFY changed)

public:
    enum Tag { Sibling = 1, Weibo = 2, WeChat = 3, QQ = 4 };
    Q_ENUM(Tag)

    ZRLoginViewController();

    /// The view, with the modules that its tree imports beyond the window's, to compile it ahead of the first start's
    /// sign-in.
    static ViewPreparation::View preparedView();

    QString phone() const { return phone_; }
    QString password() const { return password_; }
    bool isLoginEnabled() const { return loginEnabled_; }
    bool isBusy() const { return busy_; }
    bool isMoreLoginBuilt() const { return moreLoginBuilt_; }
    bool isWeChatInstalled() const;
    bool isQQInstalled() const;
    /// With the sibling application present, WeChat and QQ move into a strip at the bottom that opens on a tap.
    bool isSiblingInstalled() const;
    bool isStripExpanded() const { return stripExpanded_; }
    /// The strip's tab: 0 expands, 1 collapses.
    Q_INVOKABLE void shrinkOrExpandWithType(int type);
    /// A button of the strip: 0 microblog, 1 WeChat, 2 QQ.
    Q_INVOKABLE void thirdBtnClickWithIndex(int index);

    /// Edits; false when refused (a twelfth digit, a 21st password character).
    Q_INVOKABLE bool setPhone(const QString& phone);
    Q_INVOKABLE bool setPassword(const QString& password);

    Q_INVOKABLE void loginAction();
    Q_INVOKABLE void forgetPasswordAction();
    Q_INVOKABLE void registerAction();
    /// The agreement link: the service agreement's page.
    Q_INVOKABLE void serviceTextAction();
    Q_INVOKABLE void thirdLogin(int tag);
    /// Builds the outside services' buttons once, when this version is online.
    void buildMoreLogin();

signals:
    void changed();

private:
    void setBusy(bool busy);
    void thirdLoginResult(const std::optional<ZRLiveLoginUser>& user, const RegistrationParameters& registration);
    void pushToNextWithUser(const ZRLiveLoginUser& user, bool isRegister, const RegistrationParameters& registration);

    QString phone_;
    QString password_;
    bool loginEnabled_ = false;
    bool busy_ = false;
    bool moreLoginBuilt_ = false;
    bool stripExpanded_ = false;
};
