// Runs the beauty filter over raw 368 x 640 BGRA frames, as the live room sets it up, from one file to another.
//
//   beauty-bench IN OUT [--radius N] [--workers N]
//
// IN holds whole frames back to back; OUT gets as many. The filter reads each frame from the mapped input file and
// writes it to a picture of its own, which goes to OUT from there. --radius sets the smoothing radius setting (default
// 20: a window of 47 x 47); --workers runs a core with that many workers in place of the engine's own.

#include "going_live/beauty/BeautyEngine.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace beauty;

namespace {

constexpr int kWidth = 368;
constexpr int kHeight = 640;
constexpr std::size_t kFrameBytes = std::size_t{kWidth} * kHeight * 4;

// A file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// The whole input mapped for reading: the filter reads each frame where the file's pages lie, with no copy of its
// own. An empty file maps nothing.
class Mapping {
public:
    Mapping(int fd, std::size_t size) : size_(size) {
        if (size_ > 0 && (data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0)) != MAP_FAILED)
            ::madvise(data_, size_, MADV_SEQUENTIAL);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping() {
        if (valid() && size_ > 0)
            ::munmap(data_, size_);
    }
    bool valid() const { return data_ != MAP_FAILED; }
    // The filter leaves its input as it was when it writes elsewhere; the mapping is read-only all the same.
    std::uint8_t* data() const { return static_cast<std::uint8_t*>(data_); }

private:
    std::size_t size_;
    void* data_ = nullptr;
};

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= std::size_t(written);
    }
    return true;
}

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s IN OUT [--radius N] [--workers N]\n", program);
    return 2;
}

bool number(const char* text, int& out) {
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), out);
    return error == std::errc() && end == view.data() + view.size();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return usage(argv[0]);
    int radius = 20, workers = 0;
    for (int i = 3; i < argc; i += 2) {
        if (i + 1 >= argc)
            return usage(argv[0]);
        if (!std::strcmp(argv[i], "--radius")    ? !number(argv[i + 1], radius)
            : !std::strcmp(argv[i], "--workers") ? !number(argv[i + 1], workers) || workers < 1
                                                 : true)
            return usage(argv[0]);
    }

    // The colour grade sits beside the programs, in the build's resource folder.
    const auto resources = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "resources";
    BeautyEngine engine(resources);
    // The live room's settings.
    engine.setSoftenSkinIntensity(300);
    engine.setWhitenIntensity(100);
    engine.core().setSmoothRadius(radius);
    CBeautyResourceLoader loader(resources);
    std::unique_ptr<IFastEdgePreserved> core;
    if (workers > 0) {
        core = CFastEdgePreservedFactory().create(workers, &loader);
        core->setSoftenSkinIntensity(300);
        core->setWhitenIntensity(100);
        core->setSmoothRadius(radius);
    }

    const Descriptor in(::open(argv[1], O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (in.get() < 0 || ::fstat(in.get(), &status) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const Mapping input(in.get(), std::size_t(status.st_size));
    if (!input.valid()) {
        std::perror(argv[1]);
        return 1;
    }
    const Descriptor out(::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.get() < 0) {
        std::perror(argv[2]);
        return 1;
    }
    // A picture like the engine's own, for a core run in its place.
    const std::shared_ptr<PixelBufferPool> pool = PixelBufferPool::make(kWidth, kHeight);
    std::optional<PixelBuffer> result = core ? pool->take() : std::nullopt;
    const int count = int(std::size_t(status.st_size) / kFrameBytes);
    // The output's blocks are reserved in one go rather than page by page as the frames come (where the file system
    // cannot, page by page it is).
    if (count > 0)
        ::fallocate(out.get(), 0, 0, off_t(count) * off_t(kFrameBytes));
    int frames = 0;
    for (; frames < count; ++frames) {
        std::uint8_t* const frame = input.data() + std::size_t(frames) * kFrameBytes;
        const std::uint8_t* filtered = nullptr;
        std::optional<PixelBuffer> buffer;
        if (core) {
            if (core->processBGRA(frame, kWidth, kHeight, kWidth * 4, result->data(), kWidth * 4, ChannelOrder::BGRA) ==
                0)
                filtered = result->data();
        } else if ((buffer = engine.processVideoWithPixelBuffer(
                        PixelBufferView::bgra(frame, kWidth, kHeight, kWidth * 4)))) {
            filtered = buffer->data();
        }
        if (!filtered) {
            std::fprintf(stderr, "frame %d was refused\n", frames);
            return 1;
        }
        // Straight from where the filter wrote it.
        if (!writeAll(out.get(), filtered, kFrameBytes)) {
            std::perror(argv[2]);
            return 1;
        }
    }
    // Every frame goes on its way to the disk before the end, as when closing a file that replaced an older one.
    if (frames > 0 && ::sync_file_range(out.get(), 0, 0, SYNC_FILE_RANGE_WRITE) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    std::fprintf(stderr, "%d frames\n", frames);
    return 0;
}
