#pragma once

#include "platform/Service.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <optional>

/// The outside applications that take a share: the microblog, a WeChat chat, WeChat moments, QQ and QZone. Whether
/// an application is installed is the outside services' answer; a share to one shows a sheet of the application's
/// own with what would be sent, which the user sends or cancels. Tests set what a target answers.
class ShareClients : public QObject, public Service<ShareClients> {
    Q_OBJECT
    Q_PROPERTY(bool asking READ isAsking NOTIFY askingChanged)
    Q_PROPERTY(int target READ pendingTarget NOTIFY askingChanged)
    Q_PROPERTY(QString title READ pendingTitle NOTIFY askingChanged)
    Q_PROPERTY(QString text READ pendingText NOTIFY askingChanged)
    Q_PROPERTY(QString address READ pendingAddress NOTIFY askingChanged)
    Q_PROPERTY(QImage picture READ pendingPicture NOTIFY askingChanged)

public:
    /// The targets, numbered as the share reports count them.
    enum class Target { Weibo = 0, WeChat = 1, WeChatMoments = 2, QQ = 3, QZone = 4 };
    Q_ENUM(Target)
    /// What the message holds besides its texts.
    enum class Object { None, Video, Image, WebPage, News };

    struct Message {
        Target target = Target::Weibo;
        Object object = Object::None;
        QString text; ///< The microblog's post text.
        QString title;
        QString description;
        QString address;      ///< A video's, page's or news item's address.
        QString objectId;     ///< The microblog's video object id.
        QByteArray thumbnail; ///< JPEG.
        QByteArray image;     ///< An image object's encoded data.
    };
    /// 0 when the application took the message; another code when it refused (QQ's codes: -1 failed, 1 not
    /// installed, 2 unsupported, 3 to 5 bad parameters, 6 unregistered, 10000 and 10001 QZone's refusals).
    using Reply = std::function<void(int code)>;

    static constexpr int kSent = 0;
    static constexpr int kRefused = -1;

    /// Shows the target's sheet; the reply comes once, on the main thread, unless `context` has died. A share while
    /// another is open cancels the earlier one.
    void send(const Message& message, QObject* context, Reply reply);

    bool isAsking() const { return pending_.has_value(); }
    int pendingTarget() const { return pending_ ? static_cast<int>(pending_->message.target) : -1; }
    QString pendingTitle() const { return pending_ ? pending_->message.title : QString(); }
    QString pendingText() const;
    QString pendingAddress() const { return pending_ ? pending_->message.address : QString(); }
    QImage pendingPicture() const;
    /// The sheet's buttons.
    Q_INVOKABLE void sendPending();
    Q_INVOKABLE void cancelPending();

    /// For tests: the target answers at once with this code, without a sheet.
    void setAnswer(Target target, std::optional<int> code);
    /// For tests: what the targets were last sent, by target.
    std::optional<Message> lastSent(Target target) const;

signals:
    void askingChanged();

private:
    struct Pending {
        Message message;
        QPointer<QObject> context;
        Reply reply;
        bool shown = false;
    };
    void finish(int code);

    std::optional<Pending> pending_;
    std::map<Target, int> answers_;
    std::map<Target, Message> lastSent_;
};
