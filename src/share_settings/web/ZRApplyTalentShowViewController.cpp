/*
 * Opens the API host's certification form in the web view and checks each address the view asks
 * about, closing the screen on the form's command word and leaving other addresses to the base
 * class.
 */
#include "share_settings/web/ZRApplyTalentShowViewController.h"

#include "api/ZRLiveLoginUser.h"
#include "share_settings/web/PageCommands.h"
#include "shell/WebHosts.h"
#include "shell/ZRLiveAppEnvironment.h"

ZRApplyTalentShowViewController::ZRApplyTalentShowViewController(QObject* parent)
    : ZRH5ViewController(Unchanged{}, {}, parent) {
    setTitle(QStringLiteral("达人认证"));
    const QUrl base = ZRLiveAppEnvironment::sharedInstance().getAPIBaseUrl();
    const QUrl form(base.toString() + QStringLiteral("/www/mobile/apply"));
    // The form is the API host's own page, so it receives the session.
    setWebURL(web_hosts::isOwn(form) ? withSession(form) : form);
}

bool ZRApplyTalentShowViewController::handleRequest(const QUrl& address) {
    enum class Command { Submitted };
    if (!pageCommand<Command>(address, {{"apply_check_commit", Command::Submitted}}))
        return ZRH5ViewController::handleRequest(address);
    // The callback is copied first, since dismissing may destroy this screen along with its
    // member; after that only the local copy is used.
    const std::function<void()> submitted = submitted_;
    dismiss();
    if (submitted)
        submitted();
    return true;
}
