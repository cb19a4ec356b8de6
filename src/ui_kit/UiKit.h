#pragma once

class QQmlEngine;

namespace ui_kit {

/// Readies an engine for the kit's views: the picture providers ("image://art", "image://cache") and the fonts.
void install(QQmlEngine& engine);

} // namespace ui_kit
