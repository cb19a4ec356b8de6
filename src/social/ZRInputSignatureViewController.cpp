/*
 * Runs a text editor with a length limit that finishes in one of two ways. Without a client, the
 * text goes to a callback and the page closes at once. With one, the text is saved to the server
 * as a post's description, and the page closes only after success, once the edit has been
 * broadcast to the lists. Both public uses delegate to the constructor taking a limit, then add
 * their own means of finishing.
 */
#include "social/ZRInputSignatureViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/navigation/NavigationStack.h"

ZRInputSignatureViewController::ZRInputSignatureViewController(int limit, QString text, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Social", "InputSignatureView.qml"), parent), limit_(limit),
      text_(std::move(text)) {
    setTitle(QStringLiteral("简介"));
}

ZRInputSignatureViewController::ZRInputSignatureViewController(Mode mode, QString signatureStr,
                                                               std::function<void(const QString&)> done,
                                                               QObject* parent)
    : ZRInputSignatureViewController(mode == Mode::Description ? kDescriptionLimit : kSignatureLimit,
                                     std::move(signatureStr), parent) {
    done_ = std::move(done);
}

ZRInputSignatureViewController::ZRInputSignatureViewController(ZRLiveHttpClient& api, QString scid, bool photo,
                                                               QString desc, QObject* parent)
    : ZRInputSignatureViewController(kDescriptionLimit, std::move(desc), parent) {
    // Setting the client is what makes the done button save to the server instead of calling back.
    api_ = &api;
    scid_ = std::move(scid);
    photo_ = photo;
}

ZRInputSignatureViewController::~ZRInputSignatureViewController() = default;

void ZRInputSignatureViewController::setText(const QString& text) {
    // Stops a view bound to the text both ways from setting off an endless round of change
    // signals.
    if (text == text_)
        return;
    text_ = text;
    emit textChanged();
}

void ZRInputSignatureViewController::btnDoneClick() {
    // A text that fills the limit exactly leaves 0 and is accepted; only a negative remainder is
    // refused, with the editor left open.
    if (remaining() < 0) {
        ZRLiveTool::showTips(QStringLiteral("超出字数限制"));
        return;
    }
    if (!api_) {
        // The callback is optional; without one the page simply closes.
        if (done_)
            done_(text_);
        close();
        return;
    }
    // A second tap during a save is dropped, so one edit sends one request. Either reply clears
    // the flag.
    if (saving_)
        return;
    saving_ = true;
    emit savingChanged();
    // The post's text changes only once the server has it; a failed save says so and leaves the editor open with
    // the text, to be tried again.
    api_->editPostText(scid_, photo_, text_,
                       {.context = this,
                        .success =
                            [this](const Done&) {
                                saving_ = false;
                                emit savingChanged();
                                // Sent before closing, while this controller and its strings are
                                // certain to exist.
                                emit ZRLiveNotificationCenter::sharedInstance().homePostEdited(scid_, text_);
                                close();
                            },
                        .failure =
                            [this](const ApiError& error) {
                                saving_ = false;
                                emit savingChanged();
                                // The server's own words are shown when it gave any; other
                                // failures, and a server error without a message, get the general
                                // network tip.
                                ZRLiveTool::showTips(error.kind == ApiError::Kind::Server && !error.message.isEmpty()
                                                         ? error.message
                                                         : QStringLiteral("保存失败,请检查网络!"));
                            }});
}

void ZRInputSignatureViewController::close() {
    // A controller that stands on no navigation stack has nothing to pop.
    if (navigationStack())
        navigationStack()->pop();
}
