#pragma once

#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// 意见反馈: a text about the application and an optional contact (a mobile number, an e-mail address or a QQ
/// number) posted to the server's feedback endpoint. A successful send closes the form; while one is out the window
/// takes no taps.
class ZRFeedbackViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pushed by the settings")
    Q_PROPERTY(QString infoText READ infoText WRITE setInfoText NOTIFY textsChanged)
    Q_PROPERTY(QString contact READ contact WRITE setContact NOTIFY textsChanged)
    Q_PROPERTY(bool hintShown READ isHintShown NOTIFY textsChanged)
    Q_PROPERTY(bool sending READ isSending NOTIFY sendingChanged)
    Q_PROPERTY(int lift READ lift NOTIFY liftChanged)

public:
    static constexpr auto kTipDuration = std::chrono::seconds(1);

    explicit ZRFeedbackViewController(ZRLiveHttpClient& api, QObject* parent = nullptr);

    QString infoText() const { return infoText_; }
    void setInfoText(const QString& text);
    QString contact() const { return contact_; }
    void setContact(const QString& text);
    bool isHintShown() const { return infoText_.isEmpty(); }
    bool isSending() const { return sending_; }
    /// How far the form moves up while the contact field has the keyboard, by the screen's height.
    int lift() const { return lift_; }

    /// 发送: refuses an empty text or a contact of no known kind, else posts.
    Q_INVOKABLE void sendInfo();
    Q_INVOKABLE void textFieldDidBeginEditing();
    /// A touch outside the fields.
    Q_INVOKABLE void touchesBegan();

    static bool isMobileNumber(const QString& text);
    static bool isMatchEmail(const QString& text);
    static bool isMatchQQ(const QString& text);
    /// The text as it is posted: the contact's kind and the contact, " 内容：" and the feedback.
    static QString composed(const QString& contact, const QString& feedback, bool* contactValid);

signals:
    void textsChanged();
    void sendingChanged();
    void liftChanged();

private:
    void feedBackMessage(const QString& content);
    void setLift(int lift);

    ZRLiveHttpClient& api_;
    QString infoText_;
    QString contact_;
    bool sending_ = false;
    int lift_ = 0;
};
