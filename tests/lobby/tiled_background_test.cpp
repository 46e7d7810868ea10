#include "core/lobby/tiled_background.h"

#include <gtest/gtest.h>

namespace hangarnet {
namespace {

TEST(TiledBackground, OneStripPerRowWhenTheStripIsRowSized) {
    // A 157 x 16 strip over a 156-wide, 128-high grid: each 16-pixel row gets the whole strip,
    // cut to the cell.
    const auto copies = TiledBackground(157, 16, 156, 128, {16, 32, 83, 16});
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].source, (PixelRect{16, 0, 83, 16}));
    EXPECT_EQ(copies[0].target, (PixelRect{16, 32, 83, 16}));
}

TEST(TiledBackground, CellAcrossTileBordersTakesEachPart) {
    const auto copies = TiledBackground(10, 10, 40, 40, {5, 8, 10, 4});
    const std::vector<TileCopy> expected{
        {{5, 8, 5, 2}, {5, 8, 5, 2}},
        {{5, 0, 5, 2}, {5, 10, 5, 2}},
        {{0, 8, 5, 2}, {10, 8, 5, 2}},
        {{0, 0, 5, 2}, {10, 10, 5, 2}},
    };
    EXPECT_EQ(copies, expected);
}

TEST(TiledBackground, TilesStopOnePastTheClientArea) {
    // Client 25 wide with 10-pixel tiles: tiles 0, 1 and 2 (reaching x = 30); a cell further right
    // gets nothing.
    EXPECT_EQ(TiledBackground(10, 10, 25, 10, {28, 0, 4, 10}).size(), 1u);
    EXPECT_TRUE(TiledBackground(10, 10, 25, 10, {30, 0, 4, 10}).empty());
}

TEST(TiledBackground, DegenerateInputsGiveNothing) {
    EXPECT_TRUE(TiledBackground(0, 16, 100, 100, {0, 0, 10, 10}).empty());
    EXPECT_TRUE(TiledBackground(16, -1, 100, 100, {0, 0, 10, 10}).empty());
    EXPECT_TRUE(TiledBackground(16, 16, 100, 100, {0, 0, 0, 10}).empty());
    EXPECT_EQ(TiledBackground(16, 16, 0, 0, {0, 0, 10, 10}).size(), 1u)
        << "the first tile is always there";
}

}  // namespace
}  // namespace hangarnet
