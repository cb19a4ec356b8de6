// The editor's clip-list operations and its one stretch over the clips joined whole.
#include "creation/editor/ZRVideoEditor.h"

using namespace media_edit;

// An index out of range changes nothing. The copy is complete before the insertion, which may move
// the vector's storage and leave the reference to the source clip dangling.
void ZRVideoEditor::duplicateClipAt(qsizetype index) {
    if (!inRange(index))
        return;
    const ZRVideoComponentVideo& from = clips[static_cast<std::size_t>(index)];
    // A plain copy but for the two sizes, which the duplicate measures anew when asked.
    ZRVideoComponentVideo copy = from;
    copy.naturalSize = copy.normalSize = QSizeF();
    copy.originalOrder = 0;
    clips.insert(clips.begin() + index + 1, std::move(copy));
    layoutChanged();
}

void ZRVideoEditor::removeClipAt(qsizetype index) {
    if (!inRange(index))
        return;
    clips.erase(clips.begin() + index);
    layoutChanged();
}

void ZRVideoEditor::exchangeClipAtIndex(qsizetype first, qsizetype second) {
    if (!inRange(first) || !inRange(second))
        return;
    std::swap(clips[static_cast<std::size_t>(first)], clips[static_cast<std::size_t>(second)]);
    layoutChanged();
}

void ZRVideoEditor::replaceAt(qsizetype index, const ZRVideoComponentVideo& clip) {
    if (!inRange(index))
        return;
    clips[static_cast<std::size_t>(index)] = clip;
    layoutChanged();
}

// Unlike the other edits, this accepts an index equal to the list's size, which appends the clip.
void ZRVideoEditor::insertClipAt(qsizetype index, const ZRVideoComponentVideo& clip) {
    if (index < 0 || index > static_cast<qsizetype>(clips.size()))
        return;
    clips.insert(clips.begin() + index, clip);
    layoutChanged();
}

// The list passed in must not be the editor's own clips, since a vector cannot insert a range of
// itself.
void ZRVideoEditor::appendVideoComponents(const Clips& more) {
    clips.insert(clips.end(), more.begin(), more.end());
    layoutChanged();
}

// The flags are set before layoutChanged runs. With fewer than two clips the order cannot change,
// so layoutChanged is not called.
void ZRVideoEditor::setEditorReversePlay(bool reverse) {
    reversePlay = reverse;
    for (ZRVideoComponentVideo& clip : clips)
        clip.reversePlay = reverse;
    if (clips.size() >= 2) {
        std::reverse(clips.begin(), clips.end());
        layoutChanged();
    }
}

void ZRVideoEditor::setEditorSoundEffect(std::int64_t index) {
    soundEffectIndex = index;
    for (ZRVideoComponentVideo& clip : clips)
        clip.soundEffectIndex = index;
}

// The rate is stored on each clip as well, because effectiveRange reads it from there.
void ZRVideoEditor::setEditorPlayRate(double rate) {
    playRate = rate;
    for (ZRVideoComponentVideo& clip : clips)
        clip.playRate = rate;
}

// Counts whole assets, whatever their trims; this is the time line on which setTimeRangeForClips
// takes its range.
MediaTime ZRVideoEditor::getTotalDurationForClips() const {
    MediaTime total = MediaTime::zero();
    for (const ZRVideoComponentVideo& clip : clips)
        total += clip.assetDuration();
    return total;
}

// Spreads one range over the clips joined whole. For clips of 4, 5 and 6 s and a range starting at
// 5 s and lasting 7 s, the first clip is emptied, the second plays 4 s from 1 s and the third 3 s
// from 0.
void ZRVideoEditor::setTimeRangeForClips(const TimeRange& range) {
    const MediaTime zero = MediaTime::zero();
    MediaTime total = zero;
    MediaTime kept = zero;
    bool startFound = false;
    bool endFound = false;
    for (ZRVideoComponentVideo& clip : clips) {
        const MediaTime whole = clip.assetDuration();
        clip.clipTimeRange = {zero, whole};
        total += whole;
        if (!startFound) {
            // With >=, a start exactly on a join belongs to the next clip, so the clip before it
            // is emptied.
            if (range.start >= total) {
                clip.clipTimeRange = {zero, zero};
                continue;
            }
            // rest is what this clip has left after the start: 9 - 5 = 4 s in the example, which
            // puts its own start at 5 - 4 = 1 s.
            const MediaTime rest = total - range.start;
            clip.clipTimeRange = {whole - rest, rest};
            startFound = true;
        }
        if (endFound) {
            clip.clipTimeRange = {zero, zero};
            continue;
        }
        kept += clip.clipTimeRange.duration;
        // Takes the excess off the end: 4 + 6 = 10 s kept against 7 s wanted cuts 3 s. A range
        // that runs past the last clip is simply kept as far as the clips go.
        if (kept > range.duration) {
            clip.clipTimeRange.duration -= kept - range.duration;
            endFound = true;
        }
    }
}

// The reverse of setTimeRangeForClips: the start is the whole length of the emptied clips plus the
// first playing clip's own start, 4 + 1 = 5 s in the example there. The length is the sum of the
// kept parts, so trims between clips do not show in the result.
TimeRange ZRVideoEditor::getTimeRangeForClips() const {
    const MediaTime zero = MediaTime::zero();
    MediaTime total = zero;
    MediaTime kept = zero;
    std::optional<MediaTime> start;
    for (const ZRVideoComponentVideo& clip : clips) {
        kept += clip.clipTimeRange.duration;
        if (!start) {
            if (kept > zero)
                start = total + clip.clipTimeRange.start;
            total += clip.assetDuration();
        }
    }
    return start ? TimeRange{*start, kept} : TimeRange{zero, zero};
}
