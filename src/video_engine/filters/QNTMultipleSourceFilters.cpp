/*
 * Gathers pictures for several slots and draws them together, either through one program or
 * through a list of programs layered into one output. Textures land in a slot array; a frame's
 * arrival then runs a readiness check, and only when it passes does the arrival go on to the base
 * class. The first two filters keep slot 0 for the main picture, so source i feeds slot i + 1,
 * while the still-picture filter gives source i slot i. Stage 0 stands for a filter's own program
 * and stage i + 1 for entry i of its list.
 */
#include "video_engine/filters/QNTMultipleSourceFilters.h"

#include "video_engine/gl/EngineLog.h"

#include <typeinfo>

namespace {

bool isSlot(int index) {
    return index >= 0 && index < QNTVBGPUOutput::kSlotCount;
}

void bindSlots(const std::array<GLuint, QNTVBGPUOutput::kSlotCount>& textures, QNTVBGLProgram& program) {
    for (int slot = 0; slot < QNTVBGPUOutput::kSlotCount; ++slot) {
        const GLuint texture = textures[static_cast<std::size_t>(slot)];
        // A slot without a texture is passed over, so its unit and sampler stay as they were.
        if (!texture)
            continue;
        glActiveTexture(GL_TEXTURE0 + slot);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(program.uniform().texture[static_cast<std::size_t>(slot)], slot);
    }
}

/// "t" and "p" for each program of a list, kept by the filter as the values of that program's stage.
void feedClock(QNTFilterBase& filter, const std::vector<std::shared_ptr<QNTVBGLProgram>>& programs) {
    for (std::size_t i = 0; i < programs.size(); ++i) {
        // A null entry still uses up its stage number, so entry 2 is stage 3 whatever entries 0
        // and 1 hold.
        if (!programs[i])
            continue;
        const int stage = static_cast<int>(i) + 1;
        filter.setFloat(static_cast<float>(filter.currentTime()), programs[i]->uniform().timeStamp, stage);
        filter.setFloat(static_cast<float>(filter.progress()), programs[i]->uniform().progress, stage);
    }
}

} // namespace

QNTMultipleSourceFilter::QNTMultipleSourceFilter(const QString& vertexShader, const QString& fragmentShader)
    : QNTFilterBase(vertexShader, fragmentShader) {
    textureIndexCheckDisabled_.fill(true);
}

void QNTMultipleSourceFilter::setInputTexture(GLuint texture, int index) {
    if (!isSlot(index))
        return;
    const auto slot = static_cast<std::size_t>(index);
    filterSourceTexture_[slot] = texture;
    // Texture 0 takes the slot out of the wait; a later real texture puts it back in, even after
    // its movie ended.
    textureIndexCheckDisabled_[slot] = texture == 0;
}

// The exact type is compared because a subclass may draw several times, as
// QNTMultiplePrimitiveFilter does; it gets false unless it overrides this.
bool QNTMultipleSourceFilter::drawsItsProgramOnce() const {
    return typeid(*this) == typeid(QNTMultipleSourceFilter);
}

void QNTMultipleSourceFilter::bindTextures(const QNTVBGLProgram& program) const {
    bindSlots(filterSourceTexture_, const_cast<QNTVBGLProgram&>(program));
}

void QNTMultipleSourceFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint) {
    beginDraw();
    bindTextures(*filterProgram_);
    drawQuad(filterProgram_, vertices, textureCoordinates);
    if (enabled4xMSAA_)
        resolveMSAA();
}

GLuint QNTMultipleSourceFilter::textureForOutput() const {
    return passThrough_ || !filterProgram_ ? filterSourceTexture_[0] : outputTexture();
}

void QNTMultipleSourceFilter::newFrameReadyAtTime(FrameTime time, int index) {
    if (passThrough_ || !filterProgram_) {
        informTargetsAboutNewFrameAtTime(time);
        return;
    }
    if (!isSlot(index))
        return;
    textureIndexReceived_[static_cast<std::size_t>(index)] = true;
    if (time.isIndefinite())
        textureIndexIsStatic_[static_cast<std::size_t>(index)] = true;
    // The arrival is already noted, so a source that comes before the main picture still counts
    // once slot 0 has a texture.
    if (!filterSourceTexture_[0])
        return;
    // With a main picture and one running movie, the main picture's arrival stops at slot 1; the
    // movie's arrival then finds both received and the empty slots 2 to 7 disabled, and one draw
    // follows.
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        const bool ready = thisSourceShouldDisableAtCurrentTime_[slot] || textureIndexReceived_[slot] ||
                           textureIndexCheckDisabled_[slot] || textureIndexIsStatic_[slot];
        if (!ready)
            return;
    }
    QNTFilterBase::newFrameReadyAtTime(time, index);
    // Only the arrivals are forgotten; a still's flag stays set, so it need not deliver again for
    // the next draw.
    textureIndexReceived_.fill(false);
}

void QNTMultipleSourceFilter::movieHadProcessedToEnd(QNTVBOutputBase& movie) {
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        if (sources_[i].get() == &movie) {
            textureIndexCheckDisabled_[i + 1] = true;
            break;
        }
    }
}

void QNTMultipleSourceFilter::frameCallBack() {
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        // Worked out anew on each call, so a source holds up the draw again once its time range is
        // reached.
        thisSourceShouldDisableAtCurrentTime_[i + 1] = !sources_[i]->shouldActiveAtTime(currentCMTime_);
        sources_[i]->update();
    }
}

std::shared_ptr<QNTVBGLProgram> QNTMultiplePrimitiveFilter::programForStage(int stage) const {
    if (stage == 0)
        return filterProgram_;
    const auto index = static_cast<std::size_t>(stage - 1);
    return index < programs_.size() ? programs_[index] : nullptr;
}

void QNTMultiplePrimitiveFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                 GLuint sourceTexture) {
    if (programs_.empty()) {
        QNTMultipleSourceFilter::renderToTexture(vertices, textureCoordinates, sourceTexture);
        return;
    }
    setFilterFBO();
    if (enabled4xMSAA_)
        setFilterMSAAFBO();
    // Cleared once before the loop: a clear for each program would wipe the layers drawn before
    // it.
    glClearColor(backgroundColor_[0], backgroundColor_[1], backgroundColor_[2], backgroundColor_[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    for (std::size_t i = 0; i < programs_.size(); ++i) {
        const auto& program = programs_[i];
        if (!program)
            continue;
        // The program must be current before its values are set, as glUniform calls act on the
        // current program.
        QNTVBGPUContext::setActiveShaderProgram(program);
        setUniformsForProgramAtIndex(static_cast<int>(i) + 1);
        bindTextures(*program);
        drawQuad(program, vertices, textureCoordinates);
    }
    if (enabled4xMSAA_)
        resolveMSAA();
}

void QNTMultiplePrimitiveFilter::update() {
    if (programs_.empty()) {
        QNTFilterBase::update();
        return;
    }
    feedClock(*this, programs_);
}

void QNTMultiplePrimitiveFilter::setSources(std::vector<std::shared_ptr<QNTVBOutputBase>> sources) {
    // Slot 0 is the main picture's, so at most seven count. The programs must be in the list by
    // now, since setPrograms sends no count, and the size is read before the sources are moved
    // away.
    const int count = static_cast<int>(std::min<std::size_t>(sources.size(), kSlotCount - 1));
    for (std::size_t i = 0; i < programs_.size(); ++i) {
        if (programs_[i])
            setInteger(count, programs_[i]->uniform().sourceCount, static_cast<int>(i) + 1);
    }
    QNTMultipleSourceFilter::setSources(std::move(sources));
}

void QNTMultipleStaticSourceFilter::setSources(std::vector<std::shared_ptr<QNTVBOutputBase>> sources) {
    sources_ = std::move(sources);
    if (sources_.empty())
        return;
    if (sources_.size() > kSlotCount) {
        qCWarning(lcEngine, "A still-picture filter was given %zu pictures; indices 0 to 7 take the first eight",
                  sources_.size());
        // Cut before the count is sent and targets are added: ten pictures become eight, and the
        // program is told eight.
        sources_.resize(kSlotCount);
    }
    if (filterProgram_)
        setInteger(static_cast<int>(sources_.size()), filterProgram_->uniform().sourceCount);
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        sources_[i]->addTarget(self<QNTVBGPUInput>(), static_cast<int>(i));
        if (sources_[i]->isMovie())
            sources_[i]->startReading();
    }
}

void QNTMultipleStaticSourceFilter::setInputTexture(GLuint texture, int index) {
    if (isSlot(index))
        filterSourceTexture_[static_cast<std::size_t>(index)] = texture;
}

void QNTMultipleStaticSourceFilter::update() {
    if (programs_.empty()) {
        QNTFilterBase::update();
    } else {
        feedClock(*this, programs_);
    }
    hasUpdated_ = true;
}

void QNTMultipleStaticSourceFilter::newFrameReadyAtTime(FrameTime time, int index) {
    if (!hasUpdated_)
        return;
    std::size_t loaded = 0;
    for (std::size_t slot = 0; slot < sources_.size(); ++slot)
        loaded += filterSourceTexture_[slot] != 0 ? 1 : 0;
    // With two of three pictures loaded it returns and keeps hasUpdated_, so the third can still
    // draw in this tick.
    if (loaded != sources_.size())
        return;
    QNTFilterBase::newFrameReadyAtTime(time, index);
    // Later arrivals wait for the next update, so eight pictures do not cause eight draws.
    hasUpdated_ = false;
}

void QNTMultipleStaticSourceFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                    GLuint) {
    setFilterFBO();
    if (enabled4xMSAA_)
        setFilterMSAAFBO();
    glClearColor(backgroundColor_[0], backgroundColor_[1], backgroundColor_[2], backgroundColor_[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto draw = [&](const std::shared_ptr<QNTVBGLProgram>& program, int stage) {
        QNTVBGPUContext::setActiveShaderProgram(program);
        setUniformsForProgramAtIndex(stage);
        bindSlots(filterSourceTexture_, *program);
        drawQuad(program, vertices, textureCoordinates);
    };
    if (programs_.empty()) {
        draw(filterProgram_, 0);
    } else {
        for (std::size_t i = 0; i < programs_.size(); ++i) {
            if (programs_[i])
                draw(programs_[i], static_cast<int>(i) + 1);
        }
    }
    if (enabled4xMSAA_)
        resolveMSAA();
}

GLuint QNTMultipleStaticSourceFilter::textureForOutput() const {
    // Outside its range it hands on its first picture.
    return passThrough_ || !filterProgram_ ? filterSourceTexture_[0] : outputTexture();
}

std::shared_ptr<QNTVBGLProgram> QNTMultipleStaticSourceFilter::programForStage(int stage) const {
    if (stage == 0)
        return filterProgram_;
    // A negative stage wraps to a huge index, so it gives null like one past the end.
    const auto index = static_cast<std::size_t>(stage - 1);
    return index < programs_.size() ? programs_[index] : nullptr;
}
