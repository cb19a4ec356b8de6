#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

/// The follow button of one member, wherever the member shows: it draws the viewer's relation, changes it at once
/// on a tap, sends the follow or unfollow, and undoes the change when the server refuses. Every button showing the
/// same member follows the change through the notification centre, the undoing included.
class ZRFollowButton : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString memberid READ memberid WRITE setMemberid NOTIFY changed)
    Q_PROPERTY(int isfocus READ isfocus WRITE setIsfocus NOTIFY changed)
    Q_PROPERTY(bool hidden READ isHidden NOTIFY changed)
    Q_PROPERTY(bool followed READ isFollowed NOTIFY changed)
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    /// The arrow mode of member lists: a member the viewer follows shows the arrow to his page, which takes no tap.
    Q_PROPERTY(bool changeNext READ isChangeNext WRITE setIsChangeNext NOTIFY changed)
    Q_PROPERTY(bool showsNext READ showsNext NOTIFY changed)

public:
    enum Focus { NotFollowing = 0, Following = 1, Mutual = 2, FollowedBy = 3 };
    Q_ENUM(Focus)

    explicit ZRFollowButton(QObject* parent = nullptr);

    QString memberid() const { return memberid_; }
    int isfocus() const { return isfocus_; }
    /// Binds the button to a member and its relation; a button bound to the viewer is hidden and forgets the member
    /// it showed before.
    void updateWithUser(const QString& memberid, int isfocus);
    void setMemberid(const QString& memberid) { updateWithUser(memberid, isfocus_); }
    void setIsfocus(int isfocus) { updateWithUser(memberid_, isfocus); }

    bool isHidden() const;
    /// 1 and 2: the viewer follows the member.
    bool isFollowed() const { return isfocus_ == Following || isfocus_ == Mutual; }
    bool isLoading() const { return loading_; }
    bool isChangeNext() const { return changeNext_; }
    void setIsChangeNext(bool changeNext);
    bool showsNext() const { return changeNext_ && isFollowed(); }
    /// "关注", "已关注" or "互相关注".
    QString text() const;

    /// The tap: nothing for a signed-out viewer, an unbound button, one whose request is on its way or one that shows
    /// the arrow.
    Q_INVOKABLE void attentionUser();

    /// What a tap makes of a relation: 0 and 1, 2 and 3 trade places.
    static int toggled(int isfocus);

signals:
    void changed();

private:
    void copyRelation(const QString& memberid, int isfocus);

    QString memberid_;
    int isfocus_ = NotFollowing;
    bool loading_ = false;
    bool changeNext_ = false;
};
