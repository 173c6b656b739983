#pragma once
// The full squares of a grid of cells joined into few rectangles, for drawing them with fewer and
// larger triangles. Cells are addressed by column and row; every full cell ends up in exactly one
// rectangle. Greedy: from each full cell not yet taken, in row order, the largest square of such
// cells, then as many whole columns of its height as follow along the row, then as many whole rows
// of its width. Squares first, because a renderer can drop the earlier work under an opaque
// triangle only where the triangle covers a whole tile of its own, which thin strips never do.
#include <cstdint>
#include <cstring>
#include <vector>

namespace zb {

class SquareMesh {
public:
    // A rectangle of cells: its first column and row, and how many of each.
    struct Rect {
        unsigned column, row, columns, rows;
    };

    // Empties the grid and sizes it.
    void reset(unsigned columns, unsigned rows);
    void add(unsigned column, unsigned row) { mCells[row * mColumns + column] = 1; }
    // Calls emit(rect) for each rectangle; the grid is empty afterwards.
    template <typename Emit>
    void rectangles(Emit emit);

private:
    bool full(unsigned column, unsigned row) const { return mCells[row * mColumns + column] != 0; }
    bool fullRow(unsigned column, unsigned row, unsigned columns) const {
        const std::uint8_t* cell = &mCells[row * mColumns + column];
        return std::memchr(cell, 0, columns) == nullptr;
    }
    bool fullColumn(unsigned column, unsigned row, unsigned rows) const {
        for (unsigned k = 0; k < rows; ++k)
            if (!full(column, row + k)) return false;
        return true;
    }

    unsigned mColumns = 0, mRows = 0;
    std::vector<std::uint8_t> mCells;  // row-major; 1 while full and not yet in a rectangle
};

template <typename Emit>
void SquareMesh::rectangles(Emit emit) {
    for (unsigned j = 0; j < mRows; ++j) {
        std::uint8_t* row = &mCells[j * mColumns];
        for (unsigned i = 0; i < mColumns; ++i) {
            // Empty stretches are passed over a machine word at a time.
            const void* next = std::memchr(row + i, 1, mColumns - i);
            if (!next) break;
            i = static_cast<unsigned>(static_cast<const std::uint8_t*>(next) - row);
            unsigned n = 1;
            while (i + n < mColumns && j + n < mRows && fullColumn(i + n, j, n) && fullRow(i, j + n, n + 1))
                ++n;
            unsigned columns = n, rows = n;
            while (i + columns < mColumns && fullColumn(i + columns, j, rows)) ++columns;
            while (j + rows < mRows && fullRow(i, j + rows, columns)) ++rows;
            for (unsigned k = 0; k < rows; ++k) std::memset(&mCells[(j + k) * mColumns + i], 0, columns);
            emit(Rect{i, j, columns, rows});
            i += columns - 1;
        }
    }
}

}  // namespace zb
