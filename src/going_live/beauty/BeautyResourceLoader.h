#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

/// Reads the filter's resource files into memory.
class IBeautyResourceLoader {
public:
    virtual ~IBeautyResourceLoader() = default;
    /// Fills the whole destination from the named file: 0 on success, -1 when the file is missing or does not hold
    /// exactly as many bytes as the destination (the destination is then unspecified).
    virtual int loadResource(const char* name, std::span<std::uint8_t> destination) = 0;
};

/// Loads from "liveMakeupEngine.bundle" in the application's resource folder and unscrambles the colour grade (the
/// file layout and the scheme are described in AdjustmentFile.h).
class CBeautyResourceLoader : public IBeautyResourceLoader {
public:
    explicit CBeautyResourceLoader(const std::filesystem::path& resourceFolder);
    int loadResource(const char* name, std::span<std::uint8_t> destination) override;

private:
    const std::filesystem::path bundle_;
};
