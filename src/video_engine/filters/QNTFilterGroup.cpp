/*
 * Makes a set of linked filters answer as one node. Textures, sizes and frame notices coming in go
 * to the initial members; targets, the completion block and the output texture belong to the
 * terminal member; clock, range, source and uniform messages go to every member that is an effect
 * node. The two ends are chosen on demand: unless set, the first member is the initial one and the
 * last member the terminal one. The non-const terminalFilter() stores its choice, so add the
 * members before attaching targets.
 */
#include "video_engine/filters/QNTFilterGroup.h"

#include "video_engine/gl/EngineLog.h"

#include <algorithm>

QNTFilterGroup::QNTFilterGroup(const std::vector<Member>& filters) {
    for (const auto& filter : filters)
        addFilter(filter);
    buildFiltersIfNeeded();
}

// Skips null and a filter already held, so a member keeps the index of its first addition, which
// link texts count on.
void QNTFilterGroup::addFilter(const Member& filter) {
    if (filter && std::find(filters_.begin(), filters_.end(), filter) == filters_.end())
        filters_.push_back(filter);
}

void QNTFilterGroup::buildFiltersIfNeeded() {
    if (filters_.empty())
        return;
    // Comparing i + 1 keeps the unsigned index from wrapping. Three members give the links 0 to 1
    // and 1 to 2. A member that takes no input gets no link from the one before it.
    for (std::size_t i = 0; i + 1 < filters_.size(); ++i) {
        if (auto next = std::dynamic_pointer_cast<QNTVBGPUInput>(filters_[i + 1]))
            filters_[i]->addTarget(next, 0);
    }
    setFloatForUniformName(1.0F, "intensity");
}

// "0,2,1" links member 0 to slot 1 of member 2; spaces around the numbers are trimmed. Malformed
// texts and unknown members are dropped silently, a bad slot or a loop with a warning.
void QNTFilterGroup::linkMembers(const std::vector<Member>& members, const QStringList& links) {
    const auto filterCount = [&] { return members.size(); };
    for (const QString& link : links) {
        const QStringList parts = link.split(QLatin1Char(','));
        if (parts.size() != 3)
            continue;
        bool fromOk = false, toOk = false, slotOk = false;
        const int from = parts[0].trimmed().toInt(&fromOk);
        const int to = parts[1].trimmed().toInt(&toOk);
        const int slot = parts[2].trimmed().toInt(&slotOk);
        // The signs are tested before the casts, since a negative index cast to size_t would
        // become a huge one.
        if (!fromOk || !toOk || !slotOk || from < 0 || to < 0 || static_cast<std::size_t>(from) >= filterCount() ||
            static_cast<std::size_t>(to) >= filterCount())
            continue;
        if (slot < 0 || slot >= kSlotCount) {
            qCWarning(lcEngine) << "Filter link" << link << "skipped: indices run from 0 to 7";
            continue;
        }
        // Links are applied in order, so the one that would close the loop is dropped and the
        // earlier ones stay: after "0,1,0" and "1,2,0", "2,0,0" is refused because member 0
        // already reaches member 2.
        const Member& source = members[static_cast<std::size_t>(from)];
        const Member& target = members[static_cast<std::size_t>(to)];
        // A link back into its own source would push a frame round the loop for ever.
        if (source == target || target->reaches(source.get())) {
            qCWarning(lcEngine) << "Filter link" << link << "skipped: it would close a loop";
            continue;
        }
        if (auto input = std::dynamic_pointer_cast<QNTVBGPUInput>(target))
            source->addTarget(input, slot);
    }
}

std::vector<QNTFilterGroup::Member> QNTFilterGroup::initialFilters() {
    // The flag tells a list set empty on purpose, which lets no frame in, from one not set yet.
    if (!hasInitialFilters_ && !filters_.empty()) {
        initialFilters_ = {filters_.front()};
        hasInitialFilters_ = true;
    }
    return initialFilters_;
}

void QNTFilterGroup::setInitialFilters(std::vector<Member> filters) {
    initialFilters_ = std::move(filters);
    hasInitialFilters_ = true;
    // Initial members must also be in filters_, or the clock and uniform messages would miss them.
    for (const auto& filter : initialFilters_)
        addFilter(filter);
}

QNTFilterGroup::Member QNTFilterGroup::terminalFilter() {
    // The choice is kept from here on: with A and B held, a first call fixes B, and a C added
    // later does not take over the output.
    if (!terminalFilter_ && !filters_.empty())
        terminalFilter_ = filters_.back();
    return terminalFilter_;
}

void QNTFilterGroup::setTerminalFilter(const Member& filter) {
    // Null withdraws the choice, and the next terminalFilter() call takes the last member again.
    terminalFilter_ = filter;
    addFilter(filter);
}

GLuint QNTFilterGroup::textureForOutput() const {
    // A const method cannot store the choice, so it works out the same answer afresh.
    const Member terminal = terminalFilter_ ? terminalFilter_ : (filters_.empty() ? nullptr : filters_.back());
    return terminal ? terminal->textureForOutput() : 0;
}

void QNTFilterGroup::addTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot) {
    if (const auto terminal = terminalFilter())
        terminal->addTarget(target, slot);
}

void QNTFilterGroup::removeAllTargets() {
    if (const auto terminal = terminalFilter())
        terminal->removeAllTargets();
}

std::vector<std::shared_ptr<QNTVBGPUInput>> QNTFilterGroup::targets() const {
    const Member terminal = terminalFilter_ ? terminalFilter_ : (filters_.empty() ? nullptr : filters_.back());
    return terminal ? terminal->targets() : std::vector<std::shared_ptr<QNTVBGPUInput>>{};
}

void QNTFilterGroup::setFrameProcessingCompletionBlock(FrameCompletion block) {
    if (const auto terminal = terminalFilter())
        terminal->setFrameProcessingCompletionBlock(std::move(block));
}

const QNTVBGPUOutput::FrameCompletion& QNTFilterGroup::frameProcessingCompletionBlock() const {
    const Member terminal = terminalFilter_ ? terminalFilter_ : (filters_.empty() ? nullptr : filters_.back());
    // The reference stays valid after the local pointer goes, because the group still owns the
    // member. An empty group answers with its own block.
    return terminal ? terminal->frameProcessingCompletionBlock() : frameProcessingCompletionBlock_;
}

QImage QNTFilterGroup::capture() {
    const auto terminal = std::dynamic_pointer_cast<QNTVBGPUInput>(terminalFilter());
    return terminal ? terminal->capture() : QImage();
}

void QNTFilterGroup::newFrameReadyAtTime(FrameTime time, int index) {
    for (const auto& member : initialFilters()) {
        // The ignored member misses just this notice; its texture and size still arrive through
        // the two setters below.
        if (member == inputFilterToIgnoreForUpdates_)
            continue;
        if (auto input = std::dynamic_pointer_cast<QNTVBGPUInput>(member))
            input->newFrameReadyAtTime(time, index);
    }
}

void QNTFilterGroup::setInputTexture(GLuint texture, int index) {
    for (const auto& member : initialFilters()) {
        if (auto input = std::dynamic_pointer_cast<QNTVBGPUInput>(member))
            input->setInputTexture(texture, index);
    }
}

void QNTFilterGroup::setInputSize(QSizeF size, int index) {
    for (const auto& member : initialFilters()) {
        if (auto input = std::dynamic_pointer_cast<QNTVBGPUInput>(member))
            input->setInputSize(size, index);
    }
}

void QNTFilterGroup::setStartTime(double seconds) {
    eachMember([&](QNTEffectNode& node) { node.setStartTime(seconds); });
}

void QNTFilterGroup::setEndTime(double seconds) {
    eachMember([&](QNTEffectNode& node) { node.setEndTime(seconds); });
}

void QNTFilterGroup::setCurrentCMTime(FrameTime time) {
    eachMember([&](QNTEffectNode& node) { node.setCurrentCMTime(time); });
}

void QNTFilterGroup::setSources(std::vector<std::shared_ptr<QNTVBOutputBase>> sources) {
    // Each member gets its own copy of the list, pointing to the same sources. Moving it would
    // leave the members after the first with nothing.
    eachMember([&](QNTEffectNode& node) { node.setSources(sources); });
}

void QNTFilterGroup::setFloatForUniformName(float value, const char* name) {
    eachMember([&](QNTEffectNode& node) { node.setFloatForUniformName(value, name); });
}

void QNTFilterGroup::disableSecondFrameCheck() {
    eachMember([](QNTEffectNode& node) { node.disableSecondFrameCheck(); });
}

void QNTFilterGroup::disableThirdFrameCheck() {
    eachMember([](QNTEffectNode& node) { node.disableThirdFrameCheck(); });
}
