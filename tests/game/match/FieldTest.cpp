/*
 * Checks that Field::CellAt gives null outside the 8 x 8 grid.
 */
#include "game/match/Field.h"

#include <gtest/gtest.h>

TEST(FieldModel, CellAtRejectsOutsideCells) {
    Field field;
    EXPECT_EQ(field.CellAt(-1, 0), nullptr);
    EXPECT_EQ(field.CellAt(0, 8), nullptr);
    EXPECT_EQ(field.CellAt(8, 8), nullptr);
    EXPECT_EQ(field.CellAt(7, 7), &field.Cells[7][7]);
}
