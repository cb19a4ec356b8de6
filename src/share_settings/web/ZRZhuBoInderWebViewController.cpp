/*
 * Carries out the commands of a certification page and hands the results back to it or to the
 * opener. The constructor chooses the address to load and listens for the end of a microblog
 * binding. handleRequest passes a known command to bindWeiBo, doAction or commitSuccess. Binding
 * and photo upload finish later, through a signal and a callback, while a commit acts at once. A
 * binding or a commit ends in closeThen.
 */
#include "share_settings/web/ZRZhuBoInderWebViewController.h"

#include "api/ZRLiveLoginUser.h"
#include "creation/photo/ZRPhotoPickerViewController.h"
#include "share_settings/web/PageCommands.h"
#include "shell/WebHosts.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/navigation/Navigator.h"

#include <QJsonArray>
#include <QJsonDocument>

ZRZhuBoInderWebViewController::ZRZhuBoInderWebViewController(const QString& webHttp, QObject* parent)
    : ZRH5ViewController(Unchanged{}, {}, parent) {
    setUpdateTitleWhenLoaded(true);
    const QUrl address(webHttp);
    if (web_hosts::isOwn(address)) {
        const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
        QString text = withSession(address).toString(QUrl::FullyEncoded);
        // The phone number goes along just for a signed-in user who has one, and to the same hosts
        // as the session. Percent-encoding keeps its signs from being read as query syntax: "+86"
        // travels as "%2B86". The leading "&" relies on withSession having left a query in the
        // address.
        if (user && !user->mobile.isEmpty())
            text += QStringLiteral("&mobile=%1&country=%2")
                        .arg(QString::fromLatin1(QUrl::toPercentEncoding(user->mobile)),
                             QString::fromLatin1(QUrl::toPercentEncoding(user->country)));
        setWebURL(QUrl(text, QUrl::TolerantMode));
    } else {
        setWebURL(address);
    }
    // The signal is shared, so a successful binding closes this screen whoever asked for it; a
    // failed one leaves the page open. With `this` as the context, the connection ends with the
    // screen.
    if (ZRLiveNotificationCenter::hasSharedInstance())
        connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::weiboBindingFinished, this,
                [this](bool succeeded) {
                    if (succeeded)
                        bindingWEiBoSuccessBTn();
                });
}

ZRZhuBoInderWebViewController::~ZRZhuBoInderWebViewController() = default;

bool ZRZhuBoInderWebViewController::handleRequest(const QUrl& address) {
    enum class Command { BindWeibo, UploadProfile, Commit };
    const std::optional<Command> command = pageCommand<Command>(
        address,
        {{"weibo-bind", Command::BindWeibo}, {"upload_profile", Command::UploadProfile}, {"commit", Command::Commit}});
    // An address that is none of the three commands gets the base class's answer.
    if (!command)
        return ZRH5ViewController::handleRequest(address);
    switch (*command) {
    case Command::BindWeibo:
        bindWeiBo();
        break;
    case Command::UploadProfile:
        doAction();
        break;
    case Command::Commit:
        commitSuccess();
        break;
    }
    return true;
}

void ZRZhuBoInderWebViewController::bindWeiBo() {
    if (ZRLiveNotificationCenter::hasSharedInstance())
        emit ZRLiveNotificationCenter::sharedInstance().weiboBindingRequested();
}

void ZRZhuBoInderWebViewController::doAction() {
    auto* picker = new ZRPhotoPickerViewController();
    picker->setType(ZRPhotoPickerViewController::WebPage);
    picker->presetExtraViewHeight(0);
    // The upload may finish after this screen is gone; the guarded pointer then turns the answer
    // into nothing.
    QPointer<ZRZhuBoInderWebViewController> self(this);
    picker->setUploaded([self](const QString& address) {
        if (self)
            self->dismissCurrentViewController(address);
    });
    Navigator::sharedInstance().present(picker);
}

QString ZRZhuBoInderWebViewController::loadImageScript(const QString& imageAddress) {
    // A JSON text is a script text with every quote and line break escaped; the page sees the address as it was.
    QString quoted = QString::fromUtf8(QJsonDocument(QJsonArray{imageAddress}).toJson(QJsonDocument::Compact));
    // The address was wrapped in a one-element array to form a JSON document, so the outer
    // brackets come off: ["a"] becomes "a", quotes kept.
    quoted = quoted.mid(1, quoted.size() - 2);
    // JSON leaves these two characters bare. As escapes they cannot end a single-quoted text or
    // start a tag, and the script engine still reads them back unchanged.
    quoted.replace(u'\'', QStringLiteral("\\u0027")).replace(u'<', QStringLiteral("\\u003c"));
    return QStringLiteral("loadimg(%1);").arg(quoted);
}

void ZRZhuBoInderWebViewController::dismissCurrentViewController(const QString& imageAddress) {
    runScript(loadImageScript(imageAddress));
}

void ZRZhuBoInderWebViewController::commitSuccess() {
    closeThen(pushLiveStartView_);
}

void ZRZhuBoInderWebViewController::bindingWEiBoSuccessBTn() {
    closeThen(bindWeiBoSuccess_);
}

void ZRZhuBoInderWebViewController::closeThen(const std::function<void()>& next) {
    // The screen may go with its stack: what it must call is taken first.
    const std::function<void()> call = next;
    // Outside a stack there is nothing to close, and the callback still runs. The dismissal is
    // requested first, so the opener's next step starts after it; an unset callback just closes
    // the screen.
    if (navigationStack())
        navigationStack()->requestDismiss(false);
    if (call)
        call();
}
