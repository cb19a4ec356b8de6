#pragma once

#include "creation/editor/ZRVideoEditor.h"

#include <QObject>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class ZRFrameWriter;

/// A segment of a cut-up that is rendered to a file before it plays: a piece at another rate or backwards (moving),
/// or one frame held for a while (still).
struct SpecialClipRecord {
    enum class Mode { Still = 0, Moving = 1 };
    Mode mode = Mode::Moving;
    /// The editor's clip it comes from.
    qsizetype clip = 0;
    /// Its place in the editor's time-jump list.
    qsizetype index = 0;
    bool reverse = false;
    double rate = 1;
    double begin = 0;
    double duration = 0;
    double frame = 0;
    /// The hold time, as the theme wrote it.
    QString last;
};

/// A theme's clip jumps: texts "start-end[-option]" over the clips joined end to end (wrapping round) become the
/// editor's time-jump list, and the segments that are slowed, sped up, reversed or frozen are rendered into files
/// and swapped in before playing. Renders run a few at a time on the exporters' threads; every swap into the
/// editor happens on the main thread, and the completion comes there once all have settled.
class ZRClipJumpArrangement : public QObject {
    Q_OBJECT

public:
    /// The editor must outlive this object; rendered files go into `renderFolder`.
    ZRClipJumpArrangement(ZRVideoEditor& editor, QString renderFolder, QObject* parent = nullptr);
    ~ZRClipJumpArrangement() override;

    /// Rebuilds the records and appends the segments to the editor's time-jump list.
    void arrangeClipJumpX(const QStringList& given);
    void clearSpecialClips();
    const std::vector<SpecialClipRecord>& specialClipConfig() const { return records_; }

    /// Renders what is not rendered yet and swaps the files in. Without records only `complete` comes, at once;
    /// otherwise `begin` at once and `complete` later, on the main thread.
    void dealWithSpecialClips(const std::function<void()>& begin, std::function<void()> complete);
    /// The file a record renders into: named by everything it is made from, so that no other footage, range or
    /// theme is ever taken for it.
    QString renderPath(const SpecialClipRecord& record) const;

    /// How many renders run at once.
    static constexpr int kConcurrentRenders = 2;

private:
    struct Job;
    void startNext();
    void settle(const std::shared_ptr<Job>& job, bool rendered);

    ZRVideoEditor& editor_;
    QString renderFolder_;
    std::vector<SpecialClipRecord> records_;
    std::deque<std::shared_ptr<Job>> waiting_;
    std::vector<std::shared_ptr<Job>> running_;
    int unsettled_ = 0;
    std::function<void()> complete_;
    /// Dropped with this object: late reports of its renders then find nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
