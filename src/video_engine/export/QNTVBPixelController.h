#pragma once

#include "video_engine/effects/QNTVBParser.h"
#include "video_engine/export/QNTVBTransverters.h"
#include "video_engine/gl/ForegroundObserver.h"
#include "video_engine/gl/QNTVBGPUView.h"
#include "video_engine/player/QNTVBSourceRegistry.h"

#include <QJsonArray>
#include <QSize>

#include <atomic>
#include <functional>

/// Runs live camera frames through an effect configuration: one chain of uploader, filters, downloader and, when
/// attached, a display view. A frame goes in and the filtered frame comes back through a callback before the call
/// returns. Chain changes and frames run on the engine player's queue, so they never overlap. The chain's sources
/// are its own graph's: cleaning up the engine player or a preview leaves them alone.
class QNTVBPixelController {
public:
    /// BGRA rows, valid only during the call; the receiver copies what it keeps.
    using FrameCallback = std::function<void(const std::uint8_t* bgra, int width, int height, int bytesPerRow)>;

    /// The controller, made on first use.
    static std::shared_ptr<QNTVBPixelController> instance();
    /// Forgets the controller (cleaned up first when set up) so that the next use makes a new one.
    static void reset();

    /// Makes the uploader, downloader and display view; presenting then stops while the application is not active
    /// and comes back when it is.
    void setup();
    bool isSetUp() const { return uploader_ && downloader_; }
    void cleanup();
    /// Replaces the whole chain; a configuration change also cleans up the engine player. A chain with filters draws
    /// one blank frame before it returns (see `warmUp`), so that the camera's next frame does not wait for the
    /// renderer to compile the chain's programs.
    void setConfiguration(const QJsonArray& configuration);
    const QJsonArray& configuration() const { return configuration_; }
    /// Where the chain's output is also shown from the next chain build on; none stops that.
    void attachDisplay(const std::shared_ptr<QNTVBGPUView>& view, int fillMode);
    void setEnableCropSquare(bool crop);
    /// Filters one frame at time 0 and calls back with the result, or with the frame itself when the chain holds
    /// no filter.
    void process(const std::uint8_t* bgra, int width, int height, int bytesPerRow, const FrameCallback& callback);

    bool isNeedProcess() const { return isNeedProcess_; }
    bool isNeedDisplay() const { return isNeedDisplay_; }
    const std::vector<QNTVBParser::Filter>& filters() const { return filters_; }
    const std::shared_ptr<QNTVBGPUView>& displayView() const { return displayView_; }
    QNTVBSourceRegistry& graph() { return graph_; }

private:
    void breakFilterChain();
    void buildFilterChain();
    /// Draws a blank frame through the chain before the display view is linked and without a callback: the joined
    /// programs are made and the renderer compiles what it draws with, as the first camera frame would have it do.
    void warmUp();

    std::atomic<bool> isNeedProcess_ = false;
    bool isNeedDisplay_ = false;
    bool enableCropSquare_ = false;
    /// The size of the last camera frame; before one comes, a small picture of the camera's shape, neither side a
    /// power of two as the camera's are not (the renderer compiles such textures' reads apart).
    QSize frameSize_{46, 80};
    std::shared_ptr<QNTVBOpenGLESTextureTransverter> uploader_;
    std::shared_ptr<QNTVBCVPixelBufferTransverter> downloader_;
    std::shared_ptr<QNTVBGPUView> displayView_;
    std::vector<QNTVBParser::Filter> filters_;
    QJsonArray configuration_;
    QNTVBSourceRegistry graph_;
    QNTVBForegroundObserver foreground_;
};

/// The live camera's five calls on the one controller.
void resetPixelController();
void setUpPixelControllerIfNeeded();
void attachPixelControllerDisplayView(const std::shared_ptr<QNTVBGPUView>& host, int fillMode);
void setPixelControllerConfiguration(const QJsonArray& configuration);
void processPixelBufferWithPixelController(const std::uint8_t* bgra, int width, int height, int bytesPerRow,
                                           const QNTVBPixelController::FrameCallback& callback);
