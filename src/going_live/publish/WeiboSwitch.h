#pragma once

#include <QObject>
#include <QString>

/// The switch "将直播同步到新浪微博": on from the start while the signed-in user's microblog token is still valid;
/// turned on without a valid one, it has the account bound first and goes back off when that fails.
class WeiboSwitch : public QObject {
    Q_OBJECT

public:
    explicit WeiboSwitch(QObject* parent = nullptr);

    bool isOn() const { return on_; }
    /// The microblog token for the live; it stays when the switch goes off.
    QString token() const { return token_; }
    void change(bool on);

signals:
    void changed();

private:
    void bindingFinished(bool succeeded);

    bool on_ = false;
    bool binding_ = false;
    QString token_;
};
