#pragma once

#include "video_engine/filters/QNTFilterBase.h"

#include <QStringList>

/// A small graph of filters that acts as one node of an effect chain: to the node before it, a target that takes
/// slot-0 frames (they reach every initial member); to the node after it, an output (its terminal member's).
/// Members are linked in a plain chain or by explicit links; clock, range and uniform messages go to every member.
class QNTFilterGroup : public QNTVBOutputBase, public QNTVBGPUInput, public QNTEffectNode {
public:
    using Member = std::shared_ptr<QNTVBGPUOutput>;

    QNTFilterGroup() = default;
    /// Takes the members and chains them.
    explicit QNTFilterGroup(const std::vector<Member>& filters);

    void addFilter(const Member& filter);
    Member filterAtIndex(std::size_t index) const { return index < filters_.size() ? filters_[index] : nullptr; }
    std::size_t filterCount() const { return filters_.size(); }

    /// Links member i to member i + 1 at slot 0 and gives every member "intensity" 1.
    void buildFiltersIfNeeded();
    /// Applies link texts "from,to,slot" (member indices in the order added). Texts that are not three numbers,
    /// name no member, name a slot outside 0 to 7 or would close a loop are skipped.
    void applyLinks(const QStringList& links) { linkMembers(filters_, links); }
    /// The same over any list of filters (an effect description's own links).
    static void linkMembers(const std::vector<Member>& members, const QStringList& links);

    std::vector<Member> initialFilters();
    void setInitialFilters(std::vector<Member> filters);
    Member terminalFilter();
    void setTerminalFilter(const Member& filter);
    Member inputFilterToIgnoreForUpdates() const { return inputFilterToIgnoreForUpdates_; }
    void setInputFilterToIgnoreForUpdates(const Member& filter) { inputFilterToIgnoreForUpdates_ = filter; }

    // Output side: the terminal member's.
    GLuint textureForOutput() const override;
    using QNTVBGPUOutput::addTarget;
    void addTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot) override;
    void removeAllTargets() override;
    std::vector<std::shared_ptr<QNTVBGPUInput>> targets() const override;
    void setFrameProcessingCompletionBlock(FrameCompletion block) override;
    const FrameCompletion& frameProcessingCompletionBlock() const override;
    QImage capture() override;

    // Input side: the initial members'.
    void newFrameReadyAtTime(FrameTime time, int index) override;
    void setInputTexture(GLuint texture, int index) override;
    void setInputSize(QSizeF size, int index) override;

    // Sent on to every member.
    void setStartTime(double seconds) override;
    void setEndTime(double seconds) override;
    void setCurrentCMTime(FrameTime time) override;
    void setSources(std::vector<std::shared_ptr<QNTVBOutputBase>> sources) override;
    void setFloatForUniformName(float value, const char* name) override;
    void disableSecondFrameCheck() override;
    void disableThirdFrameCheck() override;

private:
    template <typename Message>
    void eachMember(Message message) const {
        for (const auto& member : filters_) {
            if (auto* node = dynamic_cast<QNTEffectNode*>(member.get()))
                message(*node);
        }
    }

    std::vector<Member> filters_;
    std::vector<Member> initialFilters_;
    Member terminalFilter_;
    Member inputFilterToIgnoreForUpdates_;
    bool hasInitialFilters_ = false;
};
