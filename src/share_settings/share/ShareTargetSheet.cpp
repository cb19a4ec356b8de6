/*
 * Shows the views the share that ShareClients holds pending. Texts and target are read from
 * ShareClients on every call, so nothing but the picture is kept here; that one is written to a
 * temporary PNG because the view loads it by address. The signal askingChanged replaces the file
 * first and emits changed() after, so a view that reads again on the signal finds the new address.
 */
#include "share_settings/share/ShareTargetSheet.h"

#include "platform/QNTFilePath.h"
#include "platform/ShareClients.h"

#include <QDir>
#include <QFile>

ShareTargetSheet::ShareTargetSheet() {
    connect(&ShareClients::sharedInstance(), &ShareClients::askingChanged, this, [this] {
        showPicture();
        emit changed();
    });
}

ShareTargetSheet::~ShareTargetSheet() {
    if (picture_.isLocalFile())
        QFile::remove(picture_.toLocalFile());
}

void ShareTargetSheet::showPicture() {
    // The sheet owns the file it wrote, and at most one exists at a time: the old one goes before
    // picture_ is cleared, as its path is known from nowhere else.
    if (picture_.isLocalFile())
        QFile::remove(picture_.toLocalFile());
    picture_.clear();
    const QImage picture = ShareClients::sharedInstance().pendingPicture();
    if (picture.isNull())
        return;
    // A new name for every picture, so that the view never shows the last one from its cache.
    const QString folder = QNTFilePath::sharedInstance().tmpPath();
    QDir().mkpath(folder);
    const QString path = QStringLiteral("%1/share-sheet-%2.png").arg(folder).arg(++shown_);
    // A failed save leaves picture_ empty, so hasPicture() is false and the sheet simply shows no
    // picture.
    if (picture.save(path, "PNG"))
        picture_ = QUrl::fromLocalFile(path);
}

bool ShareTargetSheet::isAsking() const {
    return ShareClients::sharedInstance().isAsking();
}

QString ShareTargetSheet::targetName() const {
    switch (static_cast<ShareClients::Target>(ShareClients::sharedInstance().pendingTarget())) {
    case ShareClients::Target::Weibo:
        return QStringLiteral("微博");
    case ShareClients::Target::WeChat:
        return QStringLiteral("微信");
    case ShareClients::Target::WeChatMoments:
        return QStringLiteral("朋友圈");
    case ShareClients::Target::QQ:
        return QStringLiteral("QQ");
    case ShareClients::Target::QZone:
        return QStringLiteral("QQ空间");
    }
    return {};
}

QString ShareTargetSheet::title() const {
    return ShareClients::sharedInstance().pendingTitle();
}

QString ShareTargetSheet::text() const {
    return ShareClients::sharedInstance().pendingText();
}

QString ShareTargetSheet::address() const {
    return ShareClients::sharedInstance().pendingAddress();
}

void ShareTargetSheet::send() {
    ShareClients::sharedInstance().sendPending();
}

void ShareTargetSheet::cancel() {
    ShareClients::sharedInstance().cancelPending();
}
