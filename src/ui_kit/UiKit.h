#pragma once

#include "ui_kit/images/ImageCache.h"
#include "ui_kit/navigation/Navigator.h"
#include "ui_kit/prompts/PromptCenter.h"
#include "ui_kit/prompts/Tips.h"

class QQmlEngine;

namespace ui_kit {

/// The kit's process-wide services, made in order by their one owner and destroyed in reverse. The platform and
/// the notification centre come first.
struct Services {
    explicit Services(const QString& imageCacheFolder) : images(imageCacheFolder) {}

    ImageCache images;
    Tips tips;
    PromptCenter prompts;
    Navigator navigator;
};

/// Readies an engine for the kit's views: the picture providers ("image://art", "image://cache") and the fonts.
void install(QQmlEngine& engine);

} // namespace ui_kit
