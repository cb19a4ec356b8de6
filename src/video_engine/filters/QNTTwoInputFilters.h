#pragma once

#include "video_engine/filters/QNTFilterBase.h"

/// Blends the picture at slot 0 with a second input at slot 1 (sampler "tex2"). It draws once every input that is
/// waited for has delivered a new frame. An input counts as always ready when it shows a still (indefinite time),
/// when it is not waited for (outside the filter's range, or told so), and when it can never deliver: its source
/// lies outside its own window, it has ended, or it never got a texture.
class QNTTwoInputFilterBase : public QNTFilterBase {
public:
    using QNTFilterBase::QNTFilterBase;

    void setInputTexture(GLuint texture, int index) override;
    void newFrameReadyAtTime(FrameTime time, int index) override;
    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;
    void enableSecondFrameCheck() { secondFrameCheckDisabled_ = false; }
    void disableSecondFrameCheck() override { secondFrameCheckDisabled_ = true; }
    void enable() override;
    void disable() override;

protected:
    GLuint inputTextureAtSlot(int slot) const override;
    bool drawsItsProgramOnce() const override;
    /// Whether the input at the slot cannot hold a frame back now (see the class comment).
    bool slotCannotDeliver(int slot, GLuint texture) const;
    void markSourceEnded(const QNTVBOutputBase& movie);
    void runBaseArrival(int index);

    GLuint filterSourceTexture2_ = 0;
    bool hasReceivedFirstFrame_ = false;
    bool hasReceivedSecondFrame_ = false;
    bool secondFrameCheckDisabled_ = false;
    FrameTime secondFrameTime_;
    std::array<bool, kSlotCount> ended_{};
};

/// A two-input filter whose second input is a source it owns; the end of that movie stops it being waited for.
class QNTTwoSourceFilter : public QNTTwoInputFilterBase {
public:
    using QNTTwoInputFilterBase::QNTTwoInputFilterBase;
    void movieHadProcessedToEnd(QNTVBOutputBase& movie) override;
};

/// Adds a third input at slot 2 (sampler "tex3"), waited for only once the filter has been in its range.
class QNTThreeInputFilterBase : public QNTTwoInputFilterBase {
public:
    using QNTTwoInputFilterBase::QNTTwoInputFilterBase;

    void enableThirdFrameCheck() { thirdFrameCheckDisabled_ = false; }
    void disableThirdFrameCheck() override { thirdFrameCheckDisabled_ = true; }
    void enable() override;
    void disable() override;
    void setInputTexture(GLuint texture, int index) override;
    void newFrameReadyAtTime(FrameTime time, int index) override;
    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;

protected:
    GLuint inputTextureAtSlot(int slot) const override;
    bool drawsItsProgramOnce() const override;

    GLuint filterSourceTexture3_ = 0;
    bool thirdFrameCheckDisabled_ = true;
    bool hasReceivedThirdFrame_ = false;
    FrameTime thirdFrameTime_;
};

/// A three-input filter over its own sources: the end of the movie at slot 1 or 2 stops that slot being waited for.
class QNTThreeSourceFilter : public QNTThreeInputFilterBase {
public:
    using QNTThreeInputFilterBase::QNTThreeInputFilterBase;
    void movieHadProcessedToEnd(QNTVBOutputBase& movie) override;
};
