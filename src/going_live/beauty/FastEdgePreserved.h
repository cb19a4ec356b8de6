#pragma once

#include "going_live/beauty/ToneTables.h"
#include "going_live/beauty/WorkerCrew.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class IBeautyResourceLoader;

/// Byte order of the pictures a call writes (and reads, for BGRA input).
enum class ChannelOrder : std::uint8_t {
    BGRA = 0,
    RGBA = 1, ///< Bytes 0 and 2 swap roles; NV12 input then holds Cr before Cb.
};

/// The beauty filter core: colour grade, then edge-preserving smoothing of the luma where the chroma looks like skin.
///
/// A call processes one whole picture and blocks until it is done; calls on one core run one after another. Sizes
/// must be even, from 2 to kMaxSide; rows hold at least width pixels. A call with other arguments, or one for which
/// memory runs out, is refused (-1) and touches nothing. Without an output the result replaces the input; the input
/// is otherwise left as it was. The output may be the input itself.
class IFastEdgePreserved {
public:
    static constexpr int kMaxSide = 8192;

    virtual ~IFastEdgePreserved() = default;

    /// NV12 input (a luma plane and an interleaved Cb, Cr plane of half height); 0 when done.
    virtual int processNV12(std::uint8_t* luma, int lumaBytesPerRow, std::uint8_t* chroma, int chromaBytesPerRow,
                            int width, int height, std::uint8_t* output, int outputBytesPerRow, ChannelOrder order) = 0;
    /// Pixels of 4 bytes in; 0 when done.
    virtual int processBGRA(std::uint8_t* input, int width, int height, int inputBytesPerRow, std::uint8_t* output,
                            int outputBytesPerRow, ChannelOrder order) = 0;

    /// Strength of the whitening curve, 0 to 100 (default 50).
    virtual int getWhitenIntensity() const = 0;
    virtual void setWhitenIntensity(int value) = 0;
    /// Smoothing window radius r = (value + 7) rounded down to a multiple of 8, less 1; 0 to 128 (default 20: r 23).
    virtual int getSmoothRadius() const = 0;
    virtual void setSmoothRadius(int value) = 0;
    /// Smoothing strength, 0 (off) to 1000 (default 1000).
    virtual int getSoftenSkinIntensity() const = 0;
    virtual void setSoftenSkinIntensity(int value) = 0;
    /// Above 0 the colour cube replaces the curves, 0 to 100 (default 100).
    virtual int getLookupStrength() const = 0;
    virtual void setLookupStrength(int value) = 0;
    /// Strength of the rosy pull on green, 0 to 100 (default 9).
    virtual int getRosyIntensity() const = 0;
    virtual void setRosyIntensity(int value) = 0;
    /// Variance correction of the smoothing, 0 to 100 (default 20).
    virtual int getVarCorrectIntensity() const = 0;
    virtual void setVarCorrectIntensity(int value) = 0;

    /// A processing entry this core does not provide: always -1.
    virtual int processUnsupported() = 0;
};

/// Setters clamp to the ranges above. A change of whiten, rosy or lookup strength rebuilds the colour tables at the
/// next call; the work buffers are kept between calls and remade when the picture size changes.
class CFastEdgePreserved : public IFastEdgePreserved {
public:
    /// The loader must outlive the core.
    CFastEdgePreserved(int workers, IBeautyResourceLoader* loader);
    ~CFastEdgePreserved() override;

    int processNV12(std::uint8_t* luma, int lumaBytesPerRow, std::uint8_t* chroma, int chromaBytesPerRow, int width,
                    int height, std::uint8_t* output, int outputBytesPerRow, ChannelOrder order) override;
    int processBGRA(std::uint8_t* input, int width, int height, int inputBytesPerRow, std::uint8_t* output,
                    int outputBytesPerRow, ChannelOrder order) override;

    int getWhitenIntensity() const override { return whiten_; }
    void setWhitenIntensity(int value) override;
    int getSmoothRadius() const override { return smoothRadius_; }
    void setSmoothRadius(int value) override;
    int getSoftenSkinIntensity() const override { return softenSkin_; }
    void setSoftenSkinIntensity(int value) override;
    int getLookupStrength() const override { return lookupStrength_; }
    void setLookupStrength(int value) override;
    int getRosyIntensity() const override { return rosy_; }
    void setRosyIntensity(int value) override;
    int getVarCorrectIntensity() const override { return varCorrect_; }
    void setVarCorrectIntensity(int value) override;

    int processUnsupported() override { return -1; }

private:
    struct Call;
    struct Workspace;

    int process(Call& call);
    void prepareBeautyBuffers(int width, int height);
    void buildToneTables(const Call& call);
    void applyCurves(const Call& call, std::uint32_t* pixels) const;
    void convertRows(const Call& call, Workspace& work, int first, int end);
    void filterStripe(const Call& call, int part);
    void writePixels(const Call& call, Workspace& work, int y, const std::uint8_t* luma) const;
    void windowSums(const Call& call, Workspace& work, std::size_t begin, std::size_t end) const;

    std::atomic<int> whiten_{50};
    std::atomic<int> smoothRadius_{20};
    std::atomic<int> softenSkin_{1000};
    std::atomic<int> lookupStrength_{100};
    std::atomic<int> rosy_{9};
    std::atomic<int> varCorrect_{20};
    std::atomic<bool> tablesDirty_{true};

    IBeautyResourceLoader* const loader_;
    std::mutex callMutex_; // held for a whole call

    // Kept between calls; only touched under callMutex_.
    ChannelOrder lastOrder_ = ChannelOrder::BGRA;
    bool colourOn_ = false;
    beauty::ToneCurves curves_{};
    std::vector<std::uint32_t> grade_; // the cube's colours as luma and chroma, see kernels::gradeSlot()
    int width_ = 0, height_ = 0;
    std::size_t stride_ = 0; // padded row length of the planes below
    std::size_t run_ = 0;    // pixels a row's kernels cover: the width rounded up to whole runs
    std::vector<std::uint8_t> luma_, chroma_;
    // The smoothed luma of the rows that the calling thread turns into pixels after their workers, and the luma each
    // such row goes out with (its smoothed row, or its plane's row where nothing was smoothed).
    std::vector<std::uint8_t> smoothedLuma_;
    std::vector<const std::uint8_t*> outgoingLuma_;
    std::vector<std::unique_ptr<Workspace>> workspaces_;
    beauty::WorkerCrew crew_;
    // For each worker, how far its stripe's boundary rows are converted in this call: 1 the bottom ones, 2 all.
    std::unique_ptr<std::atomic<int>[]> boundaries_;
};

/// Makes cores; the engine uses one on the stack.
class CFastEdgePreservedFactory {
public:
    virtual ~CFastEdgePreservedFactory() = default;
    virtual std::unique_ptr<IFastEdgePreserved> create(int workers, IBeautyResourceLoader* loader);
};
