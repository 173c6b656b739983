#pragma once
// The full squares of a grid of cells joined into few rectangles, for drawing them with fewer and
// larger triangles. Cells are addressed by column (left to right) and row; every full cell ends up
// in exactly one rectangle. Greedy: from each full cell not yet taken, in column order, as many
// such cells along the column as there are, then as many whole such runs in the next columns.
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

    unsigned mColumns = 0, mRows = 0;
    std::vector<std::uint8_t> mCells;  // column-major; 1 while full and not yet in a rectangle
};

template <typename Emit>
void SquareMesh::rectangles(Emit emit) {
    for (unsigned i = 0; i < mColumns; ++i) {
        for (unsigned j = 0; j < mRows; ++j) {
            if (!full(i, j)) continue;
            unsigned rows = 1;
            while (j + rows < mRows && full(i, j + rows)) ++rows;
            unsigned columns = 1;
            while (i + columns < mColumns && fullRun(i + columns, j, rows)) ++columns;
            for (unsigned c = i; c < i + columns; ++c)
                for (unsigned k = 0; k < rows; ++k) mCells[c * mRows + j + k] = 0;
            emit(Rect{i, j, columns, rows});
        }
    }
}

}  // namespace zb
