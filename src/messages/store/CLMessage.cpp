/*
 * Turns a message's type into a cell name and into the sizes that lay out its row. cellHeight
 * calls messageSize, which measures the text, loads the local picture or scales a voice bubble by
 * its length, and then adds fixed margins. Sizes are computed afresh at each call.
 */
#include "messages/store/CLMessage.h"

#include "messages/store/ChatTime.h"
#include "platform/QNTFilePath.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>

namespace {

constexpr double kTextWidthShare = 0.58;
constexpr double kPictureWidthShare = 0.5;
constexpr double kMinimumBubble = 40;
constexpr double kFontPoints = 16;

} // namespace

// sysText is fixed against the clock at this call and does not age: "HH:mm" stays until the date
// is set again.
void CLMessage::setDate(const QDateTime& date) {
    date_ = date;
    sysText = chat_time::timeText(date);
}

void CLMessage::setMessageType(qint64 type) {
    messageType_ = type;
    switch (type) {
    case Text:
        cellIndentify = QStringLiteral("TextMessageCell");
        break;
    case Image:
        cellIndentify = QStringLiteral("ImageMessageCell");
        break;
    case Voice:
        cellIndentify = QStringLiteral("VoiceMessageCell");
        break;
    case CustomLeft:
        cellIndentify = QStringLiteral("CustomMessageCellLeft");
        break;
    // Other types, Gift among them, leave cellIndentify as it was.
    default:
        break;
    }
}

QString CLMessage::localImageFile(const QString& stem) {
    static const QRegularExpression plain("^[A-Za-z0-9_-][A-Za-z0-9_.-]*$");
    if (!plain.match(stem).hasMatch() || stem.contains(QStringLiteral("..")) || !QNTFilePath::hasSharedInstance())
        return {};
    return QNTFilePath::sharedInstance().documentsPath() + "/" + kLocalImagesFolder + "/" + stem + ".jpg";
}

QSizeF CLMessage::messageSize(double screenWidth) {
    switch (messageType_) {
    case Text: {
        QFont font;
        font.setPointSizeF(kFontPoints);
        const QFontMetricsF metrics(font);
        // The height is practically unbounded, so only the width, 58% of the screen, makes the
        // text wrap.
        const QRectF box(0, 0, screenWidth * kTextWidthShare, 3.4028234663852886e38);
        messageSize_ = text_.isEmpty() ? QSizeF(0, 0) : metrics.boundingRect(box, Qt::TextWordWrap, text_).size();
        break;
    }
    case Image: {
        const QString file = localImageFile(imagePath);
        image = file.isEmpty() ? QImage() : QImage(file);
        const double widest = screenWidth * kPictureWidthShare;
        if (!image.isNull()) {
            const QSizeF own = image.size();
            // Only wider pictures shrink, keeping their proportions: on a 375-point screen
            // 750×1000 becomes 187.5×250.
            QSizeF size = own.width() > widest ? QSizeF(widest, widest / own.width() * own.height()) : own;
            if (size.height() <= kMinimumBubble)
                size.setHeight(kMinimumBubble);
            messageSize_ = size;
        } else if (!imageURL.isEmpty()) {
            const bool unknown = webImageSize.isEmpty();
            messageSize_ = unknown ? QSizeF(widest, widest) : webImageSize;
        } else {
            messageSize_ = QSizeF(0, 0);
        }
        break;
    }
    case Voice: {
        const double widest = screenWidth * kPictureWidthShare;
        // From 2 to 20 seconds the width grows evenly: at 375 points, 10 seconds give 147.5 × 9 /
        // 19 + 40, about 110, and 20 seconds reach the full 187.5.
        if (voiceSeconds >= 21)
            messageSize_ = QSizeF(widest, kMinimumBubble);
        else if (voiceSeconds < 2)
            messageSize_ = QSizeF(kMinimumBubble, kMinimumBubble);
        else
            messageSize_ = QSizeF((widest - 40) * double(voiceSeconds - 1) / 19 + 40, kMinimumBubble);
        break;
    }
    // Other types keep the size given by setMessageSize.
    default:
        break;
    }
    return messageSize_;
}

double CLMessage::cellHeight(double screenWidth) {
    const double height = messageSize(screenWidth).height();
    switch (messageType_) {
    case Text:
        return std::max(height + 18 + 10 + 40, 60.0);
    case Image:
    case Voice:
        return height + 20 + 18 + 10;
    default:
        return 0;
    }
}
