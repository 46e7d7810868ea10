#include "core/lobby/tiled_background.h"

#include <algorithm>

namespace hangarnet {

namespace {

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.Right(), b.Right());
    const int bottom = std::min(a.Bottom(), b.Bottom());
    return {left, top, right - left, bottom - top};
}

// Index of the first and last tile along one axis that can touch [from, to).
int FirstTile(int from, int size) {
    return std::max(0, from / size);
}

}  // namespace

std::vector<TileCopy> TiledBackground(int bitmap_width, int bitmap_height, int client_width,
                                      int client_height, const PixelRect& cell) {
    std::vector<TileCopy> copies;
    if (bitmap_width < 1 || bitmap_height < 1 || cell.Empty()) return copies;
    const int nx = std::max(0, client_width) / bitmap_width;
    const int ny = std::max(0, client_height) / bitmap_height;
    // Only the tiles that can meet the cell are visited; the rest would give nothing.
    const int i_last = std::min(nx, (cell.Right() - 1) / bitmap_width);
    const int j_last = std::min(ny, (cell.Bottom() - 1) / bitmap_height);
    for (int i = FirstTile(cell.x, bitmap_width); i <= i_last; ++i) {
        for (int j = FirstTile(cell.y, bitmap_height); j <= j_last; ++j) {
            const PixelRect tile{i * bitmap_width, j * bitmap_height, bitmap_width, bitmap_height};
            const PixelRect target = Intersect(tile, cell);
            if (target.Empty()) continue;
            const PixelRect source{target.x - tile.x, target.y - tile.y, target.width,
                                   target.height};
            copies.push_back({source, target});
        }
    }
    return copies;
}

}  // namespace hangarnet
