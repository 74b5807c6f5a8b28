// Whole rows and columns: inserting a blank row or column at the cursor, or
// deleting the cursor's, moves the screen text, the boxes and the fields
// below it (or right of it) by one. What would cut a box or a field, push one
// off the painted area or push text off its edge is refused whole.
#pragma once

namespace pano {

enum RowColOp { ROW_INSERT = 0, ROW_DELETE = 1, COLUMN_INSERT = 2, COLUMN_DELETE = 3 };

// The command a key of the editing loop stands for (Alt-I, Alt-O, Alt-K,
// Alt-L), or -1.
int ROWCOLKEY(int key);

// Applies op at the 0-based cell (row 1..24, col 0..79), repaints and names
// the undo step; 1 when done, 0 when refused (with the error tone and a note
// saying why, nothing changed).
int ROWCOLCMD(int op, int row, int col);

// Why op would be refused at the cell, or nullptr when it can be done.
const char* ROWCOLREFUSAL(int op, int row, int col);

}  // namespace pano
