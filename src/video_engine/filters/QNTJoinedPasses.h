#pragma once

#include "video_engine/gl/QNTVBGLProgram.h"

#include <array>
#include <memory>
#include <optional>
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
    /// For each stage, whether its lookups are folded into the table of the stage before it (see `foldable`).
    using Folds = std::vector<bool>;

    /// Made on the context queue; none when a stage cannot be joined, and without a program when the stages read
    /// more textures than the device has units for or the joined text does not link.
    static std::unique_ptr<QNTJoinedProgram> join(const std::vector<std::shared_ptr<QNTVBGLProgram>>& stages,
                                                  const Sharing& sharing = {}, const Folds& folds = {});

    const std::shared_ptr<QNTVBGLProgram>& program() const { return program_; }
    /// Whether it was made for these stages, in this order, with these samplers shared and these lookups folded.
    bool joins(const std::vector<std::shared_ptr<QNTVBGLProgram>>& stages, const Sharing& sharing = {},
               const Folds& folds = {}) const {
        return stages == stages_ && sharing == sharing_ && folds == folds_;
    }

    /// A stage whose output's red, green and blue are the same channels of texels of one further texture (its
    /// table), read nowhere else, writes levels of that table: a stage after it that reads its picture only through
    /// a lookup of each of those channels in a table of its own, and its alpha, can have the lookups done once for
    /// each texel of the first table, before the pass. Where both tables are 8-bit textures read at the nearest
    /// texel, the joined pass then reads the folded table in the first stage's place and the second stage takes
    /// each lookup's value from what the first gave, before it is rounded: the very values the lookups read, for
    /// three texture reads fewer a pixel.
    struct ChannelLookups {
        int slot = 0;                 ///< the slot of the table the lookups read
        QString declaration;          ///< how the stage declares its picture, "lowp vec4 c"
        std::array<QString, 3> reads; ///< the red, green and blue lookups, each reading the picture's channel
        QString folded; ///< the stage's text with each lookup replaced by that channel of the output before
    };
    /// The slot of the table whose channels a joinable stage text writes as its colours; none where it writes others.
    static std::optional<int> tableSlotOf(const QString& stage);
    /// The lookups through which a joinable stage text reads its picture's colours; none where it reads them otherwise
    /// or a lookup depends on anything but its channel.
    static std::optional<ChannelLookups> channelLookupsOf(const QString& stage);
    /// Whether the texts let the stage's lookups fold into the table of the stage before it.
    bool foldable(std::size_t stage) const;
    /// The table slot of a stage's lookups, and that of the table the stage writes, -1 for none.
    int lookupSlot(std::size_t stage) const;
    int tableSlot(std::size_t stage) const;
    /// For a folded stage, the program that draws the folded table: it reads the table before it at slot 0 (the
    /// quad covering it) and the stage's own table at the location given.
    const std::shared_ptr<QNTVBGLProgram>& foldProgram(std::size_t stage) const { return foldPrograms_[stage]; }
    GLint foldLookupLocation(std::size_t stage) const { return foldLookupLocations_[stage]; }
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
    /// The program text that draws a folded table: each texel of the table before, rounded as the joined pass
    /// rounds the stage's output, looked up as the stage `index` of the run looks its picture up.
    static QString foldShader(const QString& stage, std::size_t index, const ChannelLookups& lookups);

private:
    std::vector<std::shared_ptr<QNTVBGLProgram>> stages_;
    Sharing sharing_;
    Folds folds_;
    std::vector<std::optional<int>> tableSlots_;
    std::vector<std::optional<ChannelLookups>> lookups_;
    std::vector<std::shared_ptr<QNTVBGLProgram>> foldPrograms_;
    std::vector<GLint> foldLookupLocations_;
    std::shared_ptr<QNTVBGLProgram> program_;
    /// For each stage, the joined program's location of each of the stage's plain uniforms.
    std::vector<std::vector<GLint>> locations_;
    std::vector<std::vector<StageSampler>> samplers_;
};
