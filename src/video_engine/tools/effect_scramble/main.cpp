// Writes an effect text (a shader or a theme description) in the scrambled form that the engine reads.
//
//   effect-scramble IN OUT [--padding N]
//
// The padding (0 to 64 bytes, 3 unless given) follows the text; the header words are drawn afresh each run.

#include "video_engine/effects/QNTVBDecoder.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <random>

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--padding") == 0)) {
        std::fprintf(stderr, "usage: %s IN OUT [--padding N]\n", argv[0]);
        return 2;
    }
    const int padding = argc == 5 ? std::atoi(argv[4]) : 3;
    if (padding < 0 || padding > 64) {
        std::fprintf(stderr, "%s: the padding runs from 0 to 64 bytes\n", argv[0]);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const QByteArray scrambled = QNTVBDecoder::scramble(in.readAll(), padding, std::random_device{}());
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(scrambled) != scrambled.size()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
