// Hostile effect files never crash the decoder, and whatever text it reads from one comes back unchanged from the
// scrambled form of that text.

#include "video_engine/effects/QNTVBDecoder.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QByteArray> text = QNTVBDecoder::decode(file);
    if (!text || text->isEmpty() || text->contains('\0'))
        return 0;
    const int padding = size > 0 ? data[0] % 32 : 0;
    const QByteArray again = QNTVBDecoder::scramble(*text, padding, static_cast<quint32>(size));
    if (QNTVBDecoder::decode(again) != text) {
        std::fprintf(stderr, "effect file: a text read from a file does not survive scrambling\n");
        std::abort();
    }
    return 0;
}
