#pragma once
// A bitmap repeated over a grid's whole client area from its top-left corner, painted one cell at
// a time: which part of the bitmap lands where inside a cell.

#include <vector>

namespace hangarnet {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct TileCopy {
    PixelRect source;  // in the bitmap
    PixelRect target;  // on the grid, inside the cell
    friend bool operator==(const TileCopy&, const TileCopy&) = default;
};

// The copies for one cell, tile by tile, left to right then top to bottom within each column of
// tiles. Tiles reach one past the last whole tile in each direction, as far as the client
// area's size divided by the bitmap's; a bitmap without pixels gives none.
std::vector<TileCopy> TiledBackground(int bitmap_width, int bitmap_height, int client_width,
                                      int client_height, const PixelRect& cell);

}  // namespace hangarnet
