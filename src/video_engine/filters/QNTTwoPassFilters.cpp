/*
 * Draws a picture through two programs in turn and gives out the second result. The base renders
 * the first stage, then renderToTexture samples that texture into a second framebuffer.
 * Framebuffers are made on demand: destroyFilterFBO sets their names to 0, and setSecondFilterFBO
 * takes a 0 as the sign to create them and set the filter up for its size again. The
 * texel-sampling variant works out its steps in setupFilterForSize and hands them to each stage in
 * setUniformsForProgramAtIndex.
 */
#include "video_engine/filters/QNTTwoPassFilters.h"

QNTTwoPassFilterBase::QNTTwoPassFilterBase(const QString& firstVertex, const QString& firstFragment,
                                           const QString& secondVertex, const QString& secondFragment)
    : QNTFilterBase(firstVertex, firstFragment) {
    // The base constructor has already dealt with the first program. A second program that could
    // not be had stays null, and the rest of the class tests for that.
    runSynchronouslyOnContextQueue([&] {
        secondFilterProgram_ = programFor(secondVertex, secondFragment);
        if (secondFilterProgram_) {
            QNTVBGPUContext::setActiveShaderProgram(secondFilterProgram_);
            enableAttributes(secondFilterProgram_);
        }
    });
}

QNTTwoPassFilterBase::~QNTTwoPassFilterBase() {
    gl_objects::deleteFramebuffer(secondFilterFramebuffer_);
    gl_objects::deleteTexture(secondFilterOutputTexture_);
}

std::shared_ptr<QNTVBGLProgram> QNTTwoPassFilterBase::programForStage(int stage) const {
    return stage == 0 ? filterProgram_ : secondFilterProgram_;
}

void QNTTwoPassFilterBase::deleteOutputTexture() {
    runSynchronouslyOnContextQueue([&] {
        outputTexture_.reset();
        gl_objects::deleteTexture(secondFilterOutputTexture_);
    });
}

void QNTTwoPassFilterBase::createFilterFBOofSize(QSizeF size) {
    runSynchronouslyOnContextQueue([&] {
        // The first framebuffer may already exist while the second is missing; it is then kept
        // along with what was drawn into it.
        if (!filterFramebuffer_)
            QNTFilterBase::createFilterFBOofSize(size);
        createSecondFilterFBOofSize(sizeOfFBO());
    });
}

void QNTTwoPassFilterBase::createSecondFilterFBOofSize(QSizeF size) {
    secondFilterFramebuffer_ = gl_objects::newFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, secondFilterFramebuffer_);
    // destroyFilterFBO keeps this texture, so it may outlive its framebuffer. It is then given new
    // storage and attached to the new framebuffer under the same name.
    if (!secondFilterOutputTexture_) {
        glActiveTexture(GL_TEXTURE1);
        secondFilterOutputTexture_ = gl_objects::newSampledTexture(GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, secondFilterOutputTexture_);
    allocateBoundTexture(outputTextureOptions_, static_cast<int>(size.width()), static_cast<int>(size.height()),
                         nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, secondFilterOutputTexture_, 0);
    // Targets hear of the texture only after it has a name and storage.
    notifyTargetsAboutNewOutputTexture();
    glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void QNTTwoPassFilterBase::destroyFilterFBO() {
    runSynchronouslyOnContextQueue([&] {
        gl_objects::deleteFramebuffer(filterFramebuffer_);
        gl_objects::deleteFramebuffer(secondFilterFramebuffer_);
    });
}

// Creates nothing itself: with the names at 0, the next setSecondFilterFBO builds the framebuffers
// and the texture again.
void QNTTwoPassFilterBase::recreateFilterFBO() {
    destroyFilterFBO();
    deleteOutputTexture();
}

void QNTTwoPassFilterBase::setSecondFilterFBO() {
    const QSizeF size = sizeOfFBO();
    if (!secondFilterFramebuffer_) {
        createFilterFBOofSize(size);
        // Values that depend on the size, such as the texel steps of the sampling filter, must be
        // settled before the stage's uniforms are set.
        setupFilterForSize(size);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, secondFilterFramebuffer_);
    glViewport(0, 0, static_cast<int>(size.width()), static_cast<int>(size.height()));
}

void QNTTwoPassFilterBase::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                           GLuint sourceTexture) {
    QNTFilterBase::renderToTexture(vertices, textureCoordinates, sourceTexture);
    // Without a second program the work ends here, and textureForOutput passes on the source
    // texture.
    if (!secondFilterProgram_)
        return;
    QNTVBGPUContext::setActiveShaderProgram(secondFilterProgram_);
    setSecondFilterFBO();
    // With multisampling the quad goes to the multisample framebuffer first, and resolveMSAAStep2
    // brings it into the second framebuffer after the draw.
    if (enabled4xMSAA_)
        setFilterMSAAFBO();
    // Uniform values live in the program. When both stages share one, it still holds the first
    // stage's values, so they are set again before this draw.
    setUniformsForProgramAtIndex(1);
    glActiveTexture(GL_TEXTURE0);
    // outputTexture() is the first stage's result. It is not attached to the framebuffer drawn
    // into now, as sampling a texture while rendering to it is undefined in GL.
    glBindTexture(GL_TEXTURE_2D, outputTexture());
    glUniform1i(secondFilterProgram_->uniform().texture[0], 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The first stage has already applied the caller's texture coordinates; using them again would
    // turn or crop the picture twice.
    drawQuad(secondFilterProgram_, vertices, kNoRotation);
    if (enabled4xMSAA_)
        resolveMSAAStep2();
}

GLuint QNTTwoPassFilterBase::textureForOutput() const {
    if (passThrough_ || !filterProgram_ || !secondFilterProgram_)
        return filterSourceTexture_;
    return secondFilterOutputTexture_;
}

QNTTwoPassTextureSamplingFilter::QNTTwoPassTextureSamplingFilter(const QString& firstVertex,
                                                                 const QString& firstFragment,
                                                                 const QString& secondVertex,
                                                                 const QString& secondFragment)
    : QNTTwoPassFilterBase(firstVertex, firstFragment, secondVertex, secondFragment) {
    // The uniform locations need both programs, which the base constructor has fetched by now. The
    // two setters then compute the first offsets through this class's setupFilterForSize.
    runSynchronouslyOnContextQueue([&] { lookUpTexelOffsets(); });
    setVerticalTexelSpacing(1.0);
    setHorizontalTexelSpacing(1.0);
}

// Both stages use the same uniform names but store the locations in separate fields, so one shared
// program can serve both without either lookup overwriting the other.
void QNTTwoPassTextureSamplingFilter::lookUpTexelOffsets() {
    if (filterProgram_) {
        filterProgram_->uniform().verticalPassTexelWidthOffsetUniform =
            filterProgram_->uniformIndex("texelWidthOffset");
        filterProgram_->uniform().verticalPassTexelHeightOffsetUniform =
            filterProgram_->uniformIndex("texelHeightOffset");
    }
    if (secondFilterProgram_) {
        secondFilterProgram_->uniform().horizontalPassTexelWidthOffsetUniform =
            secondFilterProgram_->uniformIndex("texelWidthOffset");
        secondFilterProgram_->uniform().horizontalPassTexelHeightOffsetUniform =
            secondFilterProgram_->uniformIndex("texelHeightOffset");
    }
}

void QNTTwoPassTextureSamplingFilter::setVerticalTexelSpacing(double spacing) {
    verticalTexelSpacing_ = spacing;
    setupFilterForSize(sizeOfFBO());
}

void QNTTwoPassTextureSamplingFilter::setHorizontalTexelSpacing(double spacing) {
    horizontalTexelSpacing_ = spacing;
    setupFilterForSize(sizeOfFBO());
}

void QNTTwoPassTextureSamplingFilter::setupFilterForSize(QSizeF size) {
    runSynchronouslyOnContextQueue([&] {
        // When the input is turned sideways, the picture's vertical axis runs along the input
        // texture's width, so the step moves to the width offset. With spacing 1 and a size of 640
        // by 480, the vertical step is 1/480 either way, and the horizontal one is 1/640. The
        // second pass needs no such case because it draws unrotated.
        if (swapsSides(inputRotation_)) {
            verticalPassTexelWidthOffset_ = static_cast<float>(verticalTexelSpacing_ / size.height());
            verticalPassTexelHeightOffset_ = 0;
        } else {
            verticalPassTexelWidthOffset_ = 0;
            verticalPassTexelHeightOffset_ = static_cast<float>(verticalTexelSpacing_ / size.height());
        }
        horizontalPassTexelWidthOffset_ = static_cast<float>(horizontalTexelSpacing_ / size.width());
        horizontalPassTexelHeightOffset_ = 0;
    });
}

// glUniform1f writes to the program in use, so the stage's program must be active before this is
// called.
void QNTTwoPassTextureSamplingFilter::setUniformsForProgramAtIndex(int stage) {
    QNTTwoPassFilterBase::setUniformsForProgramAtIndex(stage);
    if (stage == 0 && filterProgram_) {
        glUniform1f(filterProgram_->uniform().verticalPassTexelWidthOffsetUniform, verticalPassTexelWidthOffset_);
        glUniform1f(filterProgram_->uniform().verticalPassTexelHeightOffsetUniform, verticalPassTexelHeightOffset_);
    } else if (stage != 0 && secondFilterProgram_) {
        glUniform1f(secondFilterProgram_->uniform().horizontalPassTexelWidthOffsetUniform,
                    horizontalPassTexelWidthOffset_);
        glUniform1f(secondFilterProgram_->uniform().horizontalPassTexelHeightOffsetUniform,
                    horizontalPassTexelHeightOffset_);
    }
}
