#include "video_engine/filters/QNTFilterBase.h"

#include "video_engine/filters/QNTJoinedPasses.h"
#include "video_engine/gl/EngineLog.h"

#include <GLES3/gl31.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <typeinfo>

const QString QNTFilterBase::kDefaultVertexShader =
    QStringLiteral("attribute vec4 position; attribute vec4 inputTextureCoordinate; varying vec2 texCoord; void "
                   "main() { gl_Position = position; texCoord = inputTextureCoordinate.st; }");
const QString QNTFilterBase::kDefaultFragmentShader = QStringLiteral(
    "varying highp vec2 texCoord; uniform sampler2D tex1; void main() { gl_FragColor = texture2D(tex1, texCoord); }");

namespace {

/// Draws a texture unchanged: scales the supersample buffer down where ES 3 resolves are missing.
std::shared_ptr<QNTVBGLProgram> passThroughProgram() {
    return QNTVBGPUContext::sharedImageProcessingContext().programForVertexShaderString(
        QNTFilterBase::kDefaultVertexShader, QNTFilterBase::kDefaultFragmentShader);
}

std::atomic<bool> joiningPasses = true;
std::atomic<bool> handingOnCopies = true;
std::atomic<bool> foldingLookups = true;

/// Whether a texture is filtered and clamped as a filter's own output would be, so that reading it gives what a
/// copy of it would give.
bool sampledAs(GLuint texture, const QNTVBGPUTextureOptions& options) {
    if (texture == 0)
        return false;
    GLint minifying = 0, magnifying = 0, wrapS = 0, wrapT = 0, bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minifying);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnifying);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return static_cast<GLenum>(minifying) == options.minFilter &&
           static_cast<GLenum>(magnifying) == options.magFilter && static_cast<GLenum>(wrapS) == options.wrapS &&
           static_cast<GLenum>(wrapT) == options.wrapT;
}

/// Whether every read of a texture gives one texel's own 8-bit levels: it is read at the nearest texel, from its one
/// level of 8-bit channels.
bool readsWholeLevels(GLuint texture) {
    if (texture == 0 || !QNTVBGPUContext::deviceSupportsTextureQueries())
        return false;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint minifying = 0, magnifying = 0, red = 0, green = 0, blue = 0, type = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minifying);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnifying);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_RED_SIZE, &red);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_GREEN_SIZE, &green);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_BLUE_SIZE, &blue);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_RED_TYPE, &type);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return minifying == GL_NEAREST && magnifying == GL_NEAREST && red == 8 && green == 8 && blue == 8 &&
           static_cast<GLenum>(type) == GL_UNSIGNED_NORMALIZED;
}

} // namespace

QNTFilterBase::QNTFilterBase(const QString& vertexShader, const QString& fragmentShader)
    : QNTVBGPUFilter(vertexShader, fragmentShader),
      copiesItsPicture_(vertexShader == kDefaultVertexShader && fragmentShader == kDefaultFragmentShader) {}

QNTFilterBase::~QNTFilterBase() {
    gl_objects::deleteFramebuffer(msaaFrameBuffer_);
    gl_objects::deleteRenderbuffer(msaaRenderBuffer_);
    gl_objects::deleteRenderbuffer(msaaDepthBuffer_);
    gl_objects::deleteTexture(supersampleTexture_);
    for (FoldedTable& folded : foldedTables_) {
        gl_objects::deleteFramebuffer(folded.framebuffer);
        gl_objects::deleteTexture(folded.texture);
    }
}

void QNTFilterBase::setStartTime(double seconds) {
    startTime_ = seconds;
    if (filterProgram_)
        setFloat(static_cast<float>(seconds), filterProgram_->uniform().startTime);
    for (const auto& source : sources_) {
        if (source->start().value == 0)
            source->setStart(FrameTime::make(static_cast<std::int64_t>(seconds * 30), 30));
    }
}

void QNTFilterBase::setEndTime(double seconds) {
    endTime_ = seconds;
    if (filterProgram_)
        setFloat(static_cast<float>(seconds), filterProgram_->uniform().endTime);
    for (const auto& source : sources_) {
        if (source->end().value == 0)
            source->setEnd(FrameTime::make(static_cast<std::int64_t>(seconds * 30), 30));
    }
}

void QNTFilterBase::setCurrentCMTime(FrameTime time) {
    runSynchronouslyOnContextQueue([&] {
        currentCMTime_ = time;
        for (const auto& source : sources_)
            source->setCurrentCMTime(time);
        setCurrentTime(time.seconds());
    });
}

void QNTFilterBase::setCurrentTime(double seconds) {
    currentTime_ = seconds;
    if (inEffectTime()) {
        enable();
        update();
    } else {
        disable();
    }
}

void QNTFilterBase::enable() {
    passThrough_ = false;
    frameCallBack();
}

void QNTFilterBase::disable() {
    passThrough_ = true;
}

double QNTFilterBase::progress() const {
    // A range of one instant (every frame of an entry without times) is at its start, not at 0/0.
    if (endTime_ == startTime_)
        return 0;
    return (currentTime_ - startTime_) / (endTime_ - startTime_);
}

void QNTFilterBase::update() {
    if (!filterProgram_)
        return;
    setFloat(static_cast<float>(currentTime_), filterProgram_->uniform().timeStamp);
    setFloat(static_cast<float>(progress()), filterProgram_->uniform().progress);
}

void QNTFilterBase::frameCallBack() {
    for (const auto& source : sources_)
        source->update();
}

void QNTFilterBase::newFrameReadyAtTime(FrameTime time, int) {
    const QSizeF size = sizeOfFBO();
    // The stages handed to this filter stand between the picture at its first slot and its own for as long as it
    // holds that picture: a draw that another input calls for later draws them again, as this filter drawn alone
    // would read their output again.
    const bool runStands = !joinedBefore_.empty() && inputTextureAtSlot(0) == joinedInput_ &&
                           std::none_of(joinedAlive_.begin(), joinedAlive_.end(),
                                        [](const std::weak_ptr<QNTVBGraphNode>& stage) { return stage.expired(); });
    if (!runStands)
        joinedBefore_.clear();
    std::vector<QNTFilterBase*> before = joinedBefore_;
    handedOn_ = false;
    if (size.width() == 0 || size.height() == 0)
        return;
    if (QNTFilterBase* next = joiningTarget()) {
        // The next filter draws this one's stage, and those before it, in its own pass.
        before.push_back(this);
        if (next->prepareJoin(before)) {
            next->setInputTexture(inputTextureAtSlot(0), 0);
            next->joinedInput_ = next->inputTextureAtSlot(0);
            next->joinedAlive_.clear();
            for (QNTFilterBase* stage : before)
                next->joinedAlive_.push_back(stage->weak_from_this());
            next->joinedBefore_ = std::move(before);
            next->setInputSize(outputFrameSize(), 0);
            next->newFrameReadyAtTime(time, 0);
            return;
        }
        before.pop_back();
    }
    if (!before.empty()) {
        renderJoined(inputTextureAtSlot(0));
    } else if (!passThrough_ && filterProgram_) {
        handedOn_ = handsOnItsPicture();
        if (handedOn_)
            // Every target holds the picture before the first is told, as a drawn output is held by all of them
            // from the moment it is made: one that waits for a second input must see that it will come.
            notifyTargetsAboutNewOutputTexture();
        else
            renderToTexture(kQuad, kNoRotation, filterSourceTexture_);
    }
    informTargetsAboutNewFrameAtTime(time);
}

bool QNTFilterBase::handsOnItsPicture() const {
    // A draw that would only copy the picture, read as it is stored, into a texture sampled the same way: the
    // targets read the picture itself. A completion may look at the output, so a filter with one draws.
    if (!handingOnCopies || !copiesItsPicture_ || !drawsItsProgramOnce() || enabled4xMSAA_ || inputRotation_ != 0 ||
        frameProcessingCompletionBlock_ || !(outputSize_.isEmpty() || outputSize_ == inputTextureSize_))
        return false;
    return sampledAs(filterSourceTexture_, outputTextureOptions_);
}

void QNTFilterBase::drawIfHandedOn() {
    if (!handedOn_ || !filterProgram_ || filterSourceTexture_ == 0)
        return;
    handedOn_ = false;
    renderToTexture(kQuad, kNoRotation, filterSourceTexture_);
}

void QNTFilterBase::setHandsOnCopies(bool handsOn) {
    handingOnCopies = handsOn;
}

void QNTFilterBase::informTargetsAboutNewFrameAtTime(FrameTime time) {
    // A target that was handed stages, whether it waits for another input or drew them already, gets a drawn
    // picture now.
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        if (targetTextureIndices_[i] != 0)
            continue;
        if (auto* next = dynamic_cast<QNTFilterBase*>(targets_[i].get()))
            next->joinedBefore_.clear();
    }
    QNTVBGPUFilter::informTargetsAboutNewFrameAtTime(time);
}

void QNTFilterBase::setFoldsLookups(bool folds) {
    foldingLookups = folds;
}

void QNTFilterBase::setJoinsPasses(bool joins) {
    joiningPasses = joins;
}

bool QNTFilterBase::joinsPasses() {
    return joiningPasses;
}

bool QNTFilterBase::drawsItsProgramOnce() const {
    // A plain filter binds only its picture: one given sources would read its first slot in their place.
    return typeid(*this) == typeid(QNTFilterBase) && sources_.empty();
}

bool QNTFilterBase::joinable() const {
    return joinableAt(inputTextureSize_);
}

bool QNTFilterBase::joinableAt(QSizeF input) const {
    if (!joiningPasses || !drawsItsProgramOnce() || passThrough_ || !filterProgram_ ||
        !filterProgram_->joinableStage() || enabled4xMSAA_ || inputRotation_ != 0 ||
        !(outputSize_.isEmpty() || outputSize_ == input))
        return false;
    // A sampler with no texture reads the first unit when drawn alone, which a joined pass would not give it.
    const std::vector<int>& extra = filterProgram_->joinedSlots();
    return std::all_of(extra.begin(), extra.end(), [this](int slot) { return inputTextureAtSlot(slot) != 0; });
}

QNTFilterBase* QNTFilterBase::joiningTarget() {
    // Only this filter's one target sees its picture, and no completion looks at its output.
    if (!joinable() || targets_.size() != 1 || targetTextureIndices_.front() != 0 || frameProcessingCompletionBlock_)
        return nullptr;
    auto* next = dynamic_cast<QNTFilterBase*>(targets_.front().get());
    // The next is judged at the size it is about to be given: before its first picture it has none.
    return next && next != this && next->joinableAt(outputFrameSize()) ? next : nullptr;
}

bool QNTFilterBase::prepareJoin(const std::vector<QNTFilterBase*>& before) {
    std::vector<std::shared_ptr<QNTVBGLProgram>> stages;
    stages.reserve(before.size() + 1);
    for (const QNTFilterBase* stage : before)
        stages.push_back(stage->filterProgram_);
    stages.push_back(filterProgram_);
    if (joined_ && joined_->joins(stages))
        return !joinFailed_;
    joined_ = QNTJoinedProgram::join(stages);
    joinFailed_ = !joined_ || !joined_->program();
    if (joinFailed_)
        qCWarning(lcEngine, "A run of %zu filters could not be joined into one pass: each draws its own",
                  stages.size());
    if (!joined_)
        return false;
    return !joinFailed_;
}

void QNTFilterBase::renderJoined(GLuint sourceTexture) {
    std::vector<QNTFilterBase*> stages = joinedBefore_;
    stages.push_back(this);
    // Samplers that hold the same texture as one before them, the run's picture first among them, read through it.
    QNTJoinedProgram::Sharing sharing;
    std::vector<std::pair<GLuint, QNTJoinedProgram::SharedSampler>> first{{sourceTexture, {}}};
    std::vector<GLuint> read{sourceTexture};
    for (std::size_t i = 0; i < stages.size(); ++i) {
        for (const int slot : stages[i]->filterProgram_->joinedSlots()) {
            const GLuint texture = stages[i]->inputTextureAtSlot(slot);
            read.push_back(texture);
            const auto same = std::find_if(first.begin(), first.end(),
                                           [texture](const auto& entry) { return entry.first == texture; });
            if (same == first.end())
                first.push_back({texture, {i, slot, i, slot}});
            else
                sharing.push_back({i, slot, same->second.readsStage, same->second.readsSlot});
        }
    }
    // Lookups that fold into the table before them, where that table is read by its own stage alone and both give
    // whole levels.
    QNTJoinedProgram::Folds folds(stages.size(), false);
    bool folding = false;
    for (std::size_t i = 1; i < stages.size(); ++i) {
        if (!foldingLookups || !joined_->foldable(i) || folds[i - 1])
            continue;
        const GLuint table = stages[i - 1]->inputTextureAtSlot(joined_->tableSlot(i - 1));
        const GLuint lookup = stages[i]->inputTextureAtSlot(joined_->lookupSlot(i));
        if (std::count(read.begin(), read.end(), table) != 1 || !readsWholeLevels(table) || !readsWholeLevels(lookup))
            continue;
        folds[i] = folding = true;
    }
    std::vector<std::shared_ptr<QNTVBGLProgram>> programs;
    programs.reserve(stages.size());
    for (const QNTFilterBase* stage : stages)
        programs.push_back(stage->filterProgram_);
    QNTJoinedProgram* joined = joined_.get();
    if (!sharing.empty() || folding) {
        if (!drawnJoined_ || !drawnJoined_->joins(programs, sharing, folds))
            drawnJoined_ = QNTJoinedProgram::join(programs, sharing, folds);
        if (drawnJoined_ && drawnJoined_->program())
            joined = drawnJoined_.get();
    }
    if (joined != drawnJoined_.get())
        folds.assign(stages.size(), false);
    foldedLookups_ = std::find(folds.begin(), folds.end(), true) != folds.end();
    if (foldedTables_.size() < stages.size())
        foldedTables_.resize(stages.size());
    for (std::size_t i = 1; i < stages.size(); ++i) {
        if (folds[i])
            drawFoldedTable(*joined, i, stages[i - 1]->inputTextureAtSlot(joined->tableSlot(i - 1)),
                            stages[i]->inputTextureAtSlot(joined->lookupSlot(i)));
    }
    // Each stage's own values, replayed into its own program (which other filters may share), then copied across.
    const std::shared_ptr<QNTVBGLProgram>& program = joined->program();
    for (std::size_t i = 0; i < stages.size(); ++i) {
        QNTVBGPUContext::setActiveShaderProgram(stages[i]->filterProgram_);
        stages[i]->setUniformsForProgramAtIndex(0);
        QNTVBGPUContext::setActiveShaderProgram(program);
        joined->copyValuesOfStage(i);
    }
    // The quad covers the whole target and a joined program never discards, drawn without blending: every pixel
    // is written, so the target is not cleared first (on a software renderer that clear is a pass of its own).
    setFilterFBO();
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const bool foldedInto = i + 1 < stages.size() && folds[i + 1];
        for (const QNTJoinedProgram::StageSampler& sampler : joined->samplersOfStage(i)) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(sampler.unit));
            glBindTexture(GL_TEXTURE_2D, foldedInto && sampler.slot == joined->tableSlot(i)
                                             ? foldedTables_[i].texture
                                             : stages[i]->inputTextureAtSlot(sampler.slot));
            glUniform1i(sampler.location, sampler.unit);
        }
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    glUniform1i(program->uniform().texture[0], 0);
    drawQuad(program, kQuad, kNoRotation);
}

void QNTFilterBase::drawFoldedTable(const QNTJoinedProgram& joined, std::size_t stage, GLuint table, GLuint lookup) {
    FoldedTable& folded = foldedTables_[stage - 1];
    GLint bound = 0, width = 0, height = 0, wrapS = GL_CLAMP_TO_EDGE, wrapT = GL_CLAMP_TO_EDGE;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, table);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    if (!folded.texture || folded.width != width || folded.height != height) {
        gl_objects::deleteFramebuffer(folded.framebuffer);
        gl_objects::deleteTexture(folded.texture);
        folded = {gl_objects::newSampledTexture(GL_NEAREST), gl_objects::newFramebuffer(), width, height};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, folded.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, folded.texture, 0);
    }
    // The stage before reads the folded table as it would have read its own, past the edges too.
    glBindTexture(GL_TEXTURE_2D, folded.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glBindFramebuffer(GL_FRAMEBUFFER, folded.framebuffer);
    glViewport(0, 0, width, height);
    const std::shared_ptr<QNTVBGLProgram>& program = joined.foldProgram(stage);
    QNTVBGPUContext::setActiveShaderProgram(program);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lookup);
    glUniform1i(joined.foldLookupLocation(stage), 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, table);
    glUniform1i(program->uniform().texture[0], 0);
    drawQuad(program, kQuad, kNoRotation);
}

void QNTFilterBase::beginDraw() {
    QNTVBGPUContext::setActiveShaderProgram(filterProgram_);
    setFilterFBO();
    if (enabled4xMSAA_)
        setFilterMSAAFBO();
    setUniformsForProgramAtIndex(0);
    glClearColor(backgroundColor_[0], backgroundColor_[1], backgroundColor_[2], backgroundColor_[3]);
    glClear(GL_COLOR_BUFFER_BIT);
}

void QNTFilterBase::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) {
    beginDraw();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    glUniform1i(filterProgram_->uniform().texture[0], 0);
    drawQuad(filterProgram_, vertices, textureCoordinates);
    if (enabled4xMSAA_)
        resolveMSAA();
}

GLuint QNTFilterBase::textureForOutput() const {
    return passThrough_ || handedOn_ || !filterProgram_ ? filterSourceTexture_ : outputTexture();
}

GLuint QNTFilterBase::newTextureFromCurrentOutput() {
    GLuint copy = 0;
    runSynchronouslyOnContextQueue([&] {
        drawIfHandedOn();
        if (!outputFramebuffer())
            return;
        const QSizeF size = sizeOfFBO();
        glBindFramebuffer(GL_FRAMEBUFFER, outputFramebuffer());
        glActiveTexture(GL_TEXTURE0);
        copy = gl_objects::newSampledTexture(GL_LINEAR);
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, static_cast<int>(size.width()),
                         static_cast<int>(size.height()), 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    });
    return copy;
}

QImage QNTFilterBase::capture() {
    QImage image;
    runSynchronouslyOnContextQueue([&] {
        drawIfHandedOn();
        if (!outputFramebuffer())
            return;
        const QSizeF size = outputSize();
        const int width = static_cast<int>(size.width()), height = static_cast<int>(size.height());
        if (width <= 0 || height <= 0)
            return;
        glBindFramebuffer(GL_FRAMEBUFFER, outputFramebuffer());
        image = QImage(width, height, QImage::Format_RGBA8888);
        reader_.read(width, height, image.bits(), static_cast<int>(image.bytesPerLine()));
    });
    return image;
}

void QNTFilterBase::setSources(std::vector<std::shared_ptr<QNTVBOutputBase>> sources) {
    sources_ = std::move(sources);
    if (sources_.empty())
        return;
    // Slot i + 1 for source i, and there are eight indices: what lies beyond is not linked.
    if (sources_.size() > kSlotCount - 1) {
        qCWarning(lcEngine, "A filter was given %zu sources; indices 1 to 7 take the first seven", sources_.size());
        sources_.resize(kSlotCount - 1);
    }
    if (filterProgram_)
        setInteger(static_cast<int>(sources_.size()), filterProgram_->uniform().sourceCount);
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        sources_[i]->addTarget(self<QNTVBGPUInput>(), static_cast<int>(i) + 1);
        if (sources_[i]->isMovie()) {
            sources_[i]->setDelegate(self<QNTMovieDelegate>());
            sources_[i]->startReading();
        }
    }
}

void QNTFilterBase::reload() {
    currentTime_ = 0;
    if (!filterProgram_)
        return;
    setFloat(0, filterProgram_->uniform().timeStamp);
    setFloat(0, filterProgram_->uniform().progress);
}

QSizeF QNTFilterBase::sizeOfFBO() const {
    if (outputSize_.width() != 0 && outputSize_.height() != 0)
        return outputSize_;
    return QNTVBGPUFilter::sizeOfFBO();
}

QSizeF QNTFilterBase::outputSize() {
    if (outputSize_.width() == 0 && outputSize_.height() == 0)
        outputSize_ = inputTextureSize_;
    return outputSize_;
}

void QNTFilterBase::setFilterMSAAFBO() {
    const QSizeF size = sizeOfFBO();
    const bool es3 = QNTVBGPUContext::deviceSupportsES3();
    const int scale = es3 ? 1 : 2;
    const int width = static_cast<int>(size.width()) * scale, height = static_cast<int>(size.height()) * scale;
    if (!msaaFrameBuffer_) {
        msaaSize_ = size;
        msaaFrameBuffer_ = gl_objects::newFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFrameBuffer_);
        if (es3) {
            msaaRenderBuffer_ = gl_objects::newRenderbuffer();
            glBindRenderbuffer(GL_RENDERBUFFER, msaaRenderBuffer_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaRenderBuffer_);
        } else {
            supersampleTexture_ = gl_objects::newSampledTexture(GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glBindTexture(GL_TEXTURE_2D, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, supersampleTexture_, 0);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            qCWarning(lcEngine, "Failed to create MSAA Reslove Buffer.");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFrameBuffer_);
    glViewport(0, 0, static_cast<int>(msaaSize_.width()) * scale, static_cast<int>(msaaSize_.height()) * scale);
}

void QNTFilterBase::resolveMSAA() {
    resolveInto(filterFramebuffer_);
}

void QNTFilterBase::resolveInto(GLuint framebuffer) {
    if (!msaaFrameBuffer_ || !filterFramebuffer_)
        return;
    const int width = static_cast<int>(msaaSize_.width()), height = static_cast<int>(msaaSize_.height());
    if (QNTVBGPUContext::deviceSupportsES3()) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFrameBuffer_);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return;
    }
    // Each output pixel samples the middle of its four supersamples: linear filtering averages them.
    const auto program = passThroughProgram();
    if (!program)
        return;
    QNTVBGPUContext::setActiveShaderProgram(program);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, supersampleTexture_);
    glUniform1i(program->uniform().texture[0], 0);
    drawQuad(program, kQuad, kNoRotation);
}

void QNTFilterBase::destroyFilterFBO() {
    runSynchronouslyOnContextQueue([&] {
        gl_objects::deleteFramebuffer(msaaFrameBuffer_);
        gl_objects::deleteRenderbuffer(msaaRenderBuffer_);
        gl_objects::deleteRenderbuffer(msaaDepthBuffer_);
        gl_objects::deleteTexture(supersampleTexture_);
    });
    QNTVBGPUFilter::destroyFilterFBO();
}
