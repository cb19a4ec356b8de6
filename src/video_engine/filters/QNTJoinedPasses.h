#pragma once

#include "video_engine/gl/QNTVBGLProgram.h"

#include <memory>
#include <vector>

/// One program that draws a run of joinable stages (see `QNTVBGLProgram::joinableStage`) in a single pass: each
/// stage reads what the one before it wrote, rounded to eight bits a channel as a texture between two passes
/// would hold it, so that the run draws what its passes drew one by one.
class QNTJoinedProgram {
public:
    /// A further sampler of a stage that holds, for the draw, the same texture as a sampler before it: it reads
    /// through that one instead, so that the renderer reads a texel once where both read it at the same place.
    /// Slot 0 of stage 0 is the run's picture; a later stage's slot 0 is what the stage before it gives.
    struct SharedSampler {
        std::size_t stage = 0;
        int slot = 0;
        std::size_t readsStage = 0;
        int readsSlot = 0;
        bool operator==(const SharedSampler&) const = default;
    };
    using Sharing = std::vector<SharedSampler>;

    /// Made on the context queue; none when a stage cannot be joined, and without a program when the stages read
    /// more textures than the device has units for or the joined text does not link.
    static std::unique_ptr<QNTJoinedProgram> join(const std::vector<std::shared_ptr<QNTVBGLProgram>>& stages,
                                                  const Sharing& sharing = {});

    const std::shared_ptr<QNTVBGLProgram>& program() const { return program_; }
    /// Whether it was made for these stages, in this order, with these samplers shared.
    bool joins(const std::vector<std::shared_ptr<QNTVBGLProgram>>& stages, const Sharing& sharing = {}) const {
        return stages == stages_ && sharing == sharing_;
    }
    /// Copies the values that a stage's program holds now into the joined program, which must be active.
    void copyValuesOfStage(std::size_t stage);
    /// A sampler that a stage reads past its picture: the stage's texture of `slot` is bound to `unit` for the draw.
    struct StageSampler {
        int slot = 0;
        GLint location = -1;
        int unit = 0;
    };
    /// Unit 0 holds the run's picture; each stage's further samplers have units of their own after it.
    const std::vector<StageSampler>& samplersOfStage(std::size_t stage) const { return samplers_[stage]; }

    /// The joined shader texts, for a run of stage texts. A shared sampler is read under the name of the one it
    /// shares, where both are declared alike; it is kept where they are not.
    static QString vertexShader();
    static QString fragmentShader(const std::vector<QString>& stages, const Sharing& sharing = {});

private:
    std::vector<std::shared_ptr<QNTVBGLProgram>> stages_;
    Sharing sharing_;
    std::shared_ptr<QNTVBGLProgram> program_;
    /// For each stage, the joined program's location of each of the stage's plain uniforms.
    std::vector<std::vector<GLint>> locations_;
    std::vector<std::vector<StageSampler>> samplers_;
};
