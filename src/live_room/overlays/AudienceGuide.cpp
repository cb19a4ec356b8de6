/*
 * Reads the stored flag once, at construction; the first dismissal writes it, and later calls do
 * nothing.
 */
#include "live_room/overlays/AudienceGuide.h"

#include "platform/ZRUserDefaultTool.h"

AudienceGuide::AudienceGuide(QObject* parent) : QObject(parent), shown_(!ZRUserDefaultTool::isKeyOn(kSeenKey)) {}

void AudienceGuide::dismiss() {
    if (!shown_)
        return;
    ZRUserDefaultTool::setKeyOn(kSeenKey, true);
    shown_ = false;
    emit changed();
}
