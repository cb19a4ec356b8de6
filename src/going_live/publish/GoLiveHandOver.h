#pragma once

#include "api/Records.h"

#include <QImage>
#include <QMetaType>

/// What the publish screen hands the anchor's room once the live is made and has its cover.
struct GoLiveHandOver {
    ZRLiveModel live;
    bool usingBackCamera = false;
    QImage coverImage; ///< Only when a new cover was uploaded.
    bool isSynchronousToWeiBo = false;
    QString weiBoToken;
    bool positionSwitch = true; ///< The place is shown with the live.
};
Q_DECLARE_METATYPE(GoLiveHandOver)
