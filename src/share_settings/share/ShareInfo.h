#pragma once

#include "api/ShareRecords.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

/// What one share carries: the panel gathers it, the targets read it.
struct ShareInfo {
    /// The share's kind; without one no target builds a message.
    enum class Kind { Video = 0, Photo = 1, Image = 3, WebPage = 4 };

    std::optional<Kind> type;
    QString scid;
    QString nickname;
    QString desc;
    QString card;  ///< The live's or post's page.
    QString title; ///< A banner's title.
    QString url;   ///< A web page's address.
    QUrl cover;    ///< The cover's address; the image may still have to be fetched.
    QImage coverImage;
    std::optional<ShareTexts> shareVideoInfo;
    QImage thumb;      ///< An image share's small picture.
    QByteArray origin; ///< An image share's full picture, encoded.
};
