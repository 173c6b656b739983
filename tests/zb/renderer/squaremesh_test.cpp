/*
 * Fills a mesh from small pictures and checks the rectangles it reports: together they must cover
 * the full cells once each, touch no empty cell and be as many as the table says. Counting covers
 * per cell catches gaps, overlaps and spills alike.
 */
#include "zb/renderer/squaremesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pictures of full cells ('#'), top row first; the mesh's rows count from the bottom.
struct Case {
    const char* name;
    std::vector<std::string> picture;
    unsigned rectangles;  // what the greedy join makes of it
};

TEST(SquareMeshTest, EveryFullCellLiesInExactlyOneRectangleAndNothingElseDoes) {
    const Case cases[] = {
        {"empty", {"...", "..."}, 0},           {"one cell", {"...", ".#."}, 1},
        {"solid", {"####", "####", "####"}, 1}, {"column then a shorter one", {"#.", "##", "##"}, 2},
        {"hole", {"###", "#.#", "###"}, 4},     {"stairs", {"#...", "##..", "###.", "####"}, 4},
        {"checks", {"#.#", ".#.", "#.#"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = static_cast<unsigned>(c.picture.size()),
                   columns = static_cast<unsigned>(c.picture[0].size());
        // Turns the picture upside down: with three rows, mesh row 0 reads picture[2], the bottom
        // line.
        auto full = [&](unsigned column, unsigned row) { return c.picture[rows - 1 - row][column] == '#'; };
        zb::SquareMesh mesh;
        mesh.reset(columns, rows);
        for (unsigned i = 0; i < columns; ++i)
            for (unsigned j = 0; j < rows; ++j)
                if (full(i, j)) mesh.add(i, j);
        std::vector<int> covered(columns * rows, 0);
        unsigned count = 0;
        mesh.rectangles([&](const zb::SquareMesh::Rect& r) {
            ++count;
            // These bounds must hold before the loops index covered. A failed ASSERT leaves just
            // this callback, so the checks after it still run.
            ASSERT_LE(r.column + r.columns, columns);
            ASSERT_LE(r.row + r.rows, rows);
            for (unsigned i = r.column; i < r.column + r.columns; ++i)
                for (unsigned j = r.row; j < r.row + r.rows; ++j) ++covered[i * rows + j];
        });
        // A gap shows as 0 where 1 is expected, an overlap as 2.
        for (unsigned i = 0; i < columns; ++i)
            for (unsigned j = 0; j < rows; ++j)
                EXPECT_EQ(covered[i * rows + j], full(i, j) ? 1 : 0) << i << "," << j;
        EXPECT_EQ(count, c.rectangles);
    }
}

}  // namespace
