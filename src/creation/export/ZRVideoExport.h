#pragma once

#include "creation/editor/ZRVideoEditor.h"

#include "video_engine/export/QNTVBExportSession.h"
#include "video_engine/player/QNTVBSourceRegistry.h"

#include <QJsonArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

/// The four ends an effect export reports; any may be empty.
struct ZRVideoExportBlocks {
    /// 0 to 1, on the main thread.
    std::function<void(double)> exporting;
    std::function<void(const QString& path)> exported;
    std::function<void(const QString& error)> failed;
    std::function<void()> cancelled;
};

/// The edited video with its effects burnt in: the editor's layout handed to the engine's export session, which
/// draws every picture through the effect configuration. It exports what plays: the trimmed composition after a
/// smart build, with its music, into a file aside that replaces the old one only when whole. One export at a time;
/// exactly one end each.
class ZRVideoExport : public QObject {
    Q_OBJECT

public:
    explicit ZRVideoExport(QObject* parent = nullptr);
    ~ZRVideoExport() override;

    /// With `rebuild`, the silent track is added and the layout with transitions built again first.
    void superExportNeedRebuild(bool rebuild, ZRVideoEditor& editor, const QJsonArray& effects,
                                const std::optional<media_edit::OverlayLayer>& overlay, int bitRate,
                                const QString& path, ZRVideoExportBlocks blocks);
    void superExport(ZRVideoEditor& editor, const QJsonArray& effects, int bitRate, const QString& path,
                     ZRVideoExportBlocks blocks) {
        superExportNeedRebuild(true, editor, effects, std::nullopt, bitRate, path, std::move(blocks));
    }
    /// The running export ends as cancelled before this returns; nothing without one.
    Q_INVOKABLE void cancelExport();
    QNTVBExportSession* speedES() const { return speedES_; }
    /// The silent track the rebuild adds.
    QString muteSoundPath;

private:
    class Progress;

    QNTVBSourceRegistry graph_;
    QPointer<QNTVBExportSession> speedES_;
    std::shared_ptr<Progress> progress_;
};
