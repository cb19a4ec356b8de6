#pragma once

#include "api/ProfileRecords.h"
#include "social/ZRFollowButton.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

/// What the header of a member's page shows: the coins he has given, his avatar and badge, his name with level and
/// sex, his id beside his certification, his signature, the follow button and the guard strip (another member's
/// page), the talent application button (his own), and the counts that open his followed list and his fans.
class ZRUserHeaderView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a member's page")
    Q_PROPERTY(bool isMySelf READ isMySelf CONSTANT)
    Q_PROPERTY(QString sendText READ sendText NOTIFY changed)
    Q_PROPERTY(QString avatar READ avatar NOTIFY changed)
    Q_PROPERTY(int ytypevt READ ytypevt NOTIFY changed)
    Q_PROPERTY(QString nickname READ nickname NOTIFY changed)
    Q_PROPERTY(QString gradeImage READ gradeImage NOTIFY changed)
    Q_PROPERTY(QString genderImage READ genderImage NOTIFY changed)
    Q_PROPERTY(QString certificationText READ certificationText NOTIFY changed)
    Q_PROPERTY(bool certificationShown READ certificationShown NOTIFY changed)
    Q_PROPERTY(QString memberIdText READ memberIdText NOTIFY changed)
    Q_PROPERTY(QString descText READ descText NOTIFY changed)
    Q_PROPERTY(QString applyImage READ applyImage NOTIFY changed)
    Q_PROPERTY(QString attentionText READ attentionText NOTIFY changed)
    Q_PROPERTY(QString fanText READ fanText NOTIFY changed)
    Q_PROPERTY(ZRFollowButton* followButton READ followButton CONSTANT)
    Q_PROPERTY(bool guardsShown READ guardsShown CONSTANT)
    Q_PROPERTY(QVariantList guards READ guards NOTIFY guardsChanged)
    /// The strip is empty until its first list.
    Q_PROPERTY(bool guardsFilled READ guardsFilled NOTIFY guardsChanged)

public:
    static inline const QString kDefaultSignature = QStringLiteral("这家伙很懒，什么都没有留下");

    ZRUserHeaderView(bool isMySelf, const ZRMemberProfile& first, QObject* parent = nullptr);

    bool isMySelf() const { return isMySelf_; }
    QString sendText() const { return sendText_; }
    QString avatar() const { return avatar_; }
    int ytypevt() const { return ytypevt_; }
    QString nickname() const { return nickname_; }
    QString gradeImage() const { return gradeImage_; }
    QString genderImage() const { return genderImage_; }
    QString certificationText() const { return certificationText_; }
    bool certificationShown() const { return certificationShown_; }
    QString memberIdText() const { return memberIdText_; }
    QString descText() const { return descText_; }
    QString applyImage() const { return applyImage_; }
    QString attentionText() const { return attentionText_; }
    QString fanText() const { return fanText_; }
    ZRFollowButton* followButton() { return &follow_; }
    bool guardsShown() const { return !isMySelf_; }
    /// Three seats, left to right: "avatar", "ytypevt" and "present" (false shows the empty seat), and "delay", the
    /// milliseconds before the seat springs in on the first list.
    QVariantList guards() const { return guards_; }
    bool guardsFilled() const { return hadUserView_; }
    const ZRMemberProfile& user() const { return user_; }

    /// Fills every part from the record, as far as it goes: one without an avatar leaves the application button,
    /// the certification line and the avatar as they were. The signature's default is shown, never stored.
    void updateWithUser(const ZRMemberProfile& user);
    /// The guard strip: the first list draws the seats, borders and badges; later ones change the pictures alone.
    void updateGuardViewWithArray(const QList<ZRDetailUserModel>& guards);
    /// The talent application was submitted: the button shows it in review until the next fill.
    Q_INVOKABLE void ApplyTalentShowSuccess();

signals:
    void changed();
    void guardsChanged();

private:
    const bool isMySelf_;
    ZRMemberProfile user_;
    ZRFollowButton follow_;
    QString sendText_;
    QString avatar_;
    int ytypevt_ = 0;
    QString nickname_;
    QString gradeImage_;
    QString genderImage_;
    QString certificationText_;
    bool certificationShown_ = false;
    QString memberIdText_;
    QString descText_;
    QString applyImage_;
    QString attentionText_;
    QString fanText_;
    QVariantList guards_;
    bool hadUserView_ = false;
};
