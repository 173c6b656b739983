#pragma once
// The full squares of a grid of cells joined into few rectangles, for drawing them with fewer and
// larger triangles. Cells are addressed by column (left to right) and row; every full cell ends up
// in exactly one rectangle. Greedy: from each full cell not yet taken, in column order, the
// largest square of such cells, then as many whole rows of its width as follow, then as many whole
// columns of its height. Squares first, because a renderer can drop the earlier work under an
// opaque triangle only where the triangle covers a whole tile of its own, which thin strips never do.
#include <cstdint>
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
    void add(unsigned column, unsigned row) { mCells[column * mRows + row] = 1; }
    // Calls emit(rect) for each rectangle; the grid is empty afterwards.
    template <typename Emit>
    void rectangles(Emit emit);

private:
    bool full(unsigned column, unsigned row) const { return mCells[column * mRows + row] != 0; }
    bool fullRun(unsigned column, unsigned row, unsigned rows) const {
        for (unsigned k = 0; k < rows; ++k)
            if (!full(column, row + k)) return false;
        return true;
    }

    bool fullRow(unsigned column, unsigned row, unsigned columns) const {
        for (unsigned c = 0; c < columns; ++c)
            if (!full(column + c, row)) return false;
        return true;
    }

    unsigned mColumns = 0, mRows = 0;
    std::vector<std::uint8_t> mCells;  // column-major; 1 while full and not yet in a rectangle
};

template <typename Emit>
void SquareMesh::rectangles(Emit emit) {
    for (unsigned i = 0; i < mColumns; ++i) {
        for (unsigned j = 0; j < mRows; ++j) {
            if (!full(i, j)) continue;
            unsigned n = 1;
            while (i + n < mColumns && j + n < mRows && fullRun(i + n, j, n) && fullRow(i, j + n, n + 1)) ++n;
            unsigned rows = n, columns = n;
            while (j + rows < mRows && fullRow(i, j + rows, columns)) ++rows;
            while (i + columns < mColumns && fullRun(i + columns, j, rows)) ++columns;
            for (unsigned c = i; c < i + columns; ++c)
                for (unsigned k = 0; k < rows; ++k) mCells[c * mRows + j + k] = 0;
            emit(Rect{i, j, columns, rows});
        }
    }
}

}  // namespace zb
