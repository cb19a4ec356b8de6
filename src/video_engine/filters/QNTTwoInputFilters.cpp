/*
 * Pairs or triples arriving pictures and draws them in one pass. setInputTexture stores a texture
 * for its index, and newFrameReadyAtTime notes the arrival and also sets the flags of inputs that
 * need not be waited for. Once the flags are all set, runBaseArrival hands over to the base class
 * and the flags are cleared for the next round. Ended marks, check switches, indefinite times and
 * time ranges decide which inputs are not waited for.
 */
#include "video_engine/filters/QNTTwoInputFilters.h"

#include <typeinfo>

void QNTTwoInputFilterBase::setInputTexture(GLuint texture, int index) {
    if (index == 0)
        filterSourceTexture_ = texture;
    else
        filterSourceTexture2_ = texture;
}

// Slot 1 is fed by source 0 and slot 2 by source 1; a slot with no source in the list is judged by
// its texture and ended mark alone.
bool QNTTwoInputFilterBase::slotCannotDeliver(int slot, GLuint texture) const {
    if (texture == 0 || ended_[slot])
        return true;
    const auto source = static_cast<std::size_t>(slot - 1);
    return source < sources_.size() && !sources_[source]->shouldActiveAtTime(currentCMTime_);
}

void QNTTwoInputFilterBase::markSourceEnded(const QNTVBOutputBase& movie) {
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        // The loop does not stop at a match, so a movie listed twice ends both its slots.
        if (sources_[i].get() == &movie)
            ended_[i + 1] = true;
    }
}

void QNTTwoInputFilterBase::runBaseArrival(int index) {
    // The main picture's time is passed on even when another input came last, so the output keeps
    // the main picture's timing.
    QNTFilterBase::newFrameReadyAtTime(firstFrameTime_, index);
    hasReceivedFirstFrame_ = false;
    hasReceivedSecondFrame_ = false;
}

void QNTTwoInputFilterBase::newFrameReadyAtTime(FrameTime time, int index) {
    if (index != 0) {
        secondFrameTime_ = time;
        hasReceivedSecondFrame_ = true;
        ended_[1] = false;
        // A main picture with an indefinite time is not waited for: the draw before cleared its
        // flag, and a still may not arrive again.
        if (firstFrameTime_.isIndefinite())
            hasReceivedFirstFrame_ = true;
    } else {
        firstFrameTime_ = time;
        hasReceivedFirstFrame_ = true;
        // With a running second movie, a main frame at 2 s waits here; the second's arrival
        // completes the pair and the draw gets time 2 s.
        if (secondFrameCheckDisabled_ || secondFrameTime_.isIndefinite() || slotCannotDeliver(1, filterSourceTexture2_))
            hasReceivedSecondFrame_ = true;
    }
    if (hasReceivedFirstFrame_ && hasReceivedSecondFrame_)
        runBaseArrival(index);
}

void QNTTwoInputFilterBase::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                            GLuint sourceTexture) {
    beginDraw();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    glUniform1i(filterProgram_->uniform().texture[0], 0);
    if (filterSourceTexture2_) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, filterSourceTexture2_);
        glUniform1i(filterProgram_->uniform().texture[1], 1);
    }
    drawQuad(filterProgram_, vertices, textureCoordinates);
    if (enabled4xMSAA_)
        resolveMSAA();
}

void QNTTwoInputFilterBase::enable() {
    enableSecondFrameCheck();
    QNTFilterBase::enable();
}

void QNTTwoInputFilterBase::disable() {
    disableSecondFrameCheck();
    QNTFilterBase::disable();
}

void QNTTwoSourceFilter::movieHadProcessedToEnd(QNTVBOutputBase& movie) {
    // A later frame clears the ended mark but not this switch.
    disableSecondFrameCheck();
    markSourceEnded(movie);
}

void QNTThreeInputFilterBase::enable() {
    enableThirdFrameCheck();
    QNTTwoInputFilterBase::enable();
}

void QNTThreeInputFilterBase::disable() {
    disableThirdFrameCheck();
    QNTTwoInputFilterBase::disable();
}

void QNTThreeInputFilterBase::setInputTexture(GLuint texture, int index) {
    if (index == 0)
        filterSourceTexture_ = texture;
    else if (index == 1)
        filterSourceTexture2_ = texture;
    else
        filterSourceTexture3_ = texture;
}

void QNTThreeInputFilterBase::newFrameReadyAtTime(FrameTime time, int index) {
    const auto secondReady = [&] {
        if (secondFrameCheckDisabled_ || secondFrameTime_.isIndefinite() || slotCannotDeliver(1, filterSourceTexture2_))
            hasReceivedSecondFrame_ = true;
    };
    const auto thirdReady = [&] {
        if (thirdFrameCheckDisabled_ || thirdFrameTime_.isIndefinite() || slotCannotDeliver(2, filterSourceTexture3_))
            hasReceivedThirdFrame_ = true;
    };
    // The main picture is not tested here: unlike the two-input rule, only its own arrival sets
    // its flag.
    if (index == 1) {
        secondFrameTime_ = time;
        hasReceivedSecondFrame_ = true;
        ended_[1] = false;
        thirdReady();
    } else if (index >= 2) {
        thirdFrameTime_ = time;
        hasReceivedThirdFrame_ = true;
        ended_[2] = false;
        secondReady();
    } else {
        firstFrameTime_ = time;
        hasReceivedFirstFrame_ = true;
        secondReady();
        thirdReady();
    }
    if (hasReceivedFirstFrame_ && hasReceivedSecondFrame_ && hasReceivedThirdFrame_) {
        runBaseArrival(index);
        // runBaseArrival clears just the first two flags; left set, this one would let the next
        // draw go without a new third frame.
        hasReceivedThirdFrame_ = false;
    }
}

void QNTThreeInputFilterBase::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                              GLuint sourceTexture) {
    beginDraw();
    const GLuint textures[3] = {sourceTexture, filterSourceTexture2_, filterSourceTexture3_};
    for (int unit = 0; unit < 3; ++unit) {
        // Unit 0 is bound even to texture 0, while an absent second or third is passed over and
        // its sampler left alone.
        if (unit > 0 && !textures[unit])
            continue;
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, textures[unit]);
        glUniform1i(filterProgram_->uniform().texture[unit], unit);
    }
    drawQuad(filterProgram_, vertices, textureCoordinates);
    if (enabled4xMSAA_)
        resolveMSAA();
}

void QNTThreeSourceFilter::movieHadProcessedToEnd(QNTVBOutputBase& movie) {
    for (std::size_t i = 0; i < sources_.size() && i < 2; ++i) {
        if (sources_[i].get() != &movie)
            continue;
        if (i == 0)
            disableSecondFrameCheck();
        else
            disableThirdFrameCheck();
    }
    markSourceEnded(movie);
}

GLuint QNTTwoInputFilterBase::inputTextureAtSlot(int slot) const {
    return slot == 0 ? filterSourceTexture_ : slot == 1 ? filterSourceTexture2_ : 0;
}

bool QNTTwoInputFilterBase::drawsItsProgramOnce() const {
    return typeid(*this) == typeid(QNTTwoInputFilterBase) || typeid(*this) == typeid(QNTTwoSourceFilter);
}

GLuint QNTThreeInputFilterBase::inputTextureAtSlot(int slot) const {
    return slot == 2 ? filterSourceTexture3_ : QNTTwoInputFilterBase::inputTextureAtSlot(slot);
}

bool QNTThreeInputFilterBase::drawsItsProgramOnce() const {
    // The three-input types need their own test, since the two-input one compares exact types and
    // would give false for them.
    return typeid(*this) == typeid(QNTThreeInputFilterBase) || typeid(*this) == typeid(QNTThreeSourceFilter);
}
