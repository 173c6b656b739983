/*
 * Sizes the grid; assign also clears the cells left from an earlier use.
 */
#include "zb/renderer/squaremesh.h"

namespace zb {

void SquareMesh::reset(unsigned columns, unsigned rows) {
    mColumns = columns;
    mRows = rows;
    mCells.assign(static_cast<std::size_t>(columns) * rows, 0);
}

}  // namespace zb
