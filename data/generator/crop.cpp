// art-crop IN X Y W H SCALE OUT: cuts a region out of a picture and enlarges it without
// smoothing, to look closely at the generated artwork.
#include <QImage>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: %s IN X Y W H SCALE OUT\n", argv[0]);
        return 2;
    }
    const QImage in(argv[1]);
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]),
              h = std::atoi(argv[5]), scale = std::atoi(argv[6]);
    const QImage part = in.copy(x, y, w, h).scaled(w * scale, h * scale);
    return part.save(argv[7]) ? 0 : 1;
}
