/*
 * Passes the configuration builder's questions straight to the kit's editor and hands its clip
 * jumps to a separate arrangement object. It holds references and caches nothing, so each answer
 * reflects the editor at the moment of the call, and both objects must outlive the bridge.
 */
#pragma once

#include "creation/editor/ZRVideoEditor.h"
#include "creation/effects/ZRClipJumpArrangement.h"
#include "creation/effects/ZRVideoEffect.h"

/// What the configuration builder reads of the kit's editor, and where its clip jumps go.
class EditorEffectBridge : public ZRVideoEffectEditor {
public:
    EditorEffectBridge(ZRVideoEditor& editor, ZRClipJumpArrangement& clipJumps)
        : editor_(editor), clipJumps_(clipJumps) {}

    int clipCount() const override { return static_cast<int>(editor_.clips.size()); }
    double totalDurationForClips() const override { return editor_.getTotalDurationForClips().seconds(); }
    double playRate() const override { return editor_.playRate; }
    QString firstClipPath() const override {
        return editor_.clips.empty() ? QString() : editor_.clips.front().originalFilePath;
    }
    void clearTimeJumps() override { editor_.clearArrangedClips(); }
    void arrangeClipJump(const QJsonArray& clips) override {
        QStringList texts;
        // An element that is not a string becomes an empty text instead of being dropped, so the
        // positions in the list stay the same.
        for (const auto& text : clips)
            texts << text.toString();
        clipJumps_.arrangeClipJumpX(texts);
    }

private:
    ZRVideoEditor& editor_;
    ZRClipJumpArrangement& clipJumps_;
};
