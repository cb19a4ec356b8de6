/*
 * Holds the comment being typed, keeps it within a limit that depends on the bullet switch, and
 * sends it as a bullet or a plain message. The view passes each edit through edited() and takes
 * back the text that stands.
 */
#include "comments/input/ZRLiveCommentInputView.h"

ZRLiveCommentInputView::ZRLiveCommentInputView(bool fromLiveRoom, std::function<qint64()> bulletPrice, QObject* parent)
    : QObject(parent), fromLiveRoom_(fromLiveRoom), bulletPrice_(std::move(bulletPrice)) {}

int ZRLiveCommentInputView::countTheStrLength(const QString& text) {
    // Counts the non-zero bytes of each UTF-16 unit and halves the sum, rounding up: "abc" gives 3
    // halves and length 2, "说abc" gives 5 and length 3.
    int halves = 0;
    for (const QChar unit : text)
        halves += (unit.row() != 0 ? 1 : 0) + (unit.cell() != 0 ? 1 : 0);
    return (halves + 1) / 2;
}

QString ZRLiveCommentInputView::placeholder() const {
    return bulletOn_ ? QStringLiteral("弹幕每条%1金币").arg(bulletPrice_ ? bulletPrice_() : 0)
                     : QStringLiteral("说点什么...");
}

int ZRLiveCommentInputView::limit() const {
    if (!fromLiveRoom_)
        return kPlainLimit;
    return bulletOn_ ? kBulletLimit : kRoomLimit;
}

bool ZRLiveCommentInputView::canSend() const {
    return !text_.trimmed().isEmpty() && countTheStrLength(text_) <= limit();
}

QString ZRLiveCommentInputView::edited(const QString& candidate) {
    // A text already over the limit (the switch turned on after typing) may still be shortened.
    const bool fits = countTheStrLength(candidate) <= limit();
    const bool shortens = countTheStrLength(candidate) < countTheStrLength(text_);
    if ((fits || shortens) && candidate != text_) {
        text_ = candidate;
        emit textChanged();
    }
    // A refused edit answers the old text, so the caller can put it back.
    return text_;
}

void ZRLiveCommentInputView::setOn(bool on) {
    if (!fromLiveRoom_ || on == bulletOn_)
        return;
    bulletOn_ = on;
    emit switchChanged();
    // The text is the same, but the limit has moved and canSend() may answer differently.
    emit textChanged();
}

bool ZRLiveCommentInputView::sendComment() {
    // The gate comes last, so it is asked only about text that could be sent.
    if (!canSend() || (gate_ && !gate_()))
        return false;
    const QString text = text_;
    text_.clear();
    emit textChanged();
    if (fromLiveRoom_ && bulletOn_)
        emit senddanmumsg(text);
    else
        emit sendmsg(text);
    return true;
}
