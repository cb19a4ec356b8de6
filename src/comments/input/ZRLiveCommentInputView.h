#pragma once

#include <QObject>
#include <QQmlEngine>

#include <functional>

/// The comment bar's rules: the weighted length and its limit, the bullet switch with its price, and sending as a
/// comment or as a paid bullet. The view hands every edit in and shows what is kept.
class ZRLiveCommentInputView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen with a comment bar")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY switchChanged)
    Q_PROPERTY(bool bulletOn READ bulletOn WRITE setOn NOTIFY switchChanged)
    Q_PROPERTY(bool hasBulletSwitch READ hasBulletSwitch CONSTANT)
    Q_PROPERTY(int limit READ limit NOTIFY switchChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY textChanged)
    /// The keyboard is up for this input: other inputs of the screen leave the keyboard to it meanwhile.
    Q_PROPERTY(bool isActived READ isActived WRITE setActived NOTIFY activedChanged)

public:
    static constexpr int kBulletLimit = 20;
    static constexpr int kRoomLimit = 30;
    static constexpr int kPlainLimit = 140;

    /// In the live room the bar has the bullet switch, at the catalogue's price per bullet as it stands when the
    /// switch is read.
    ZRLiveCommentInputView(bool fromLiveRoom, std::function<qint64()> bulletPrice, QObject* parent = nullptr);

    /// Half a unit for each non-zero byte of each UTF-16 unit, the last half rounded up: a Chinese character is 1,
    /// a Latin letter ½.
    static int countTheStrLength(const QString& text);

    QString text() const { return text_; }
    QString placeholder() const;
    bool bulletOn() const { return bulletOn_; }
    bool hasBulletSwitch() const { return fromLiveRoom_; }
    int limit() const;
    /// Text that is not only blanks, within the limit.
    bool canSend() const;

    /// An edit of the entry: answers the text to keep. Within the limit it is taken; over it, only an edit that
    /// shortens the text is.
    Q_INVOKABLE QString edited(const QString& candidate);
    /// The switch: no animation, the placeholder follows.
    void setOn(bool on);
    Q_INVOKABLE void toggleBullet() { setOn(!bulletOn_); }
    /// Sends as a bullet while the switch is on, else as a comment; the entry empties. Refused while the text is
    /// blank or over the limit.
    Q_INVOKABLE bool sendComment();
    /// Asked before anything is sent; when it says no, the text stays in the entry.
    void setSendGate(std::function<bool()> gate) { gate_ = std::move(gate); }
    bool isActived() const { return actived_; }
    void setActived(bool actived) {
        if (actived == actived_)
            return;
        actived_ = actived;
        emit activedChanged();
    }
    /// Bullets closed: the switch goes off.
    void setDanmuClose() { setOn(false); }

signals:
    void textChanged();
    void switchChanged();
    void sendmsg(const QString& text);
    void senddanmumsg(const QString& text);
    void activedChanged();

private:
    const bool fromLiveRoom_;
    const std::function<qint64()> bulletPrice_;
    std::function<bool()> gate_;
    QString text_;
    bool bulletOn_ = false;
    bool actived_ = false;
};
