// Undo and redo of the changes to the design: the one history that every
// design change passes. The editing loop asks it before and after each key,
// and the command dispatchers name the steps they make; nothing else keeps
// copies of the design.
#pragma once
#include <cstddef>
#include <string>

namespace pano {

void resetUndo();

// Memory the history may hold; the oldest steps go first beyond it.
constexpr size_t UNDO_BUDGET_BYTES = 64u << 20;
extern size_t undoBudget;  // UNDO_BUDGET_BYTES; tests lower it

// Set by the tests, and left alone by resetUndo: every take of the design
// that looks only at the rows GETCELL handed out is checked against a look
// at every row and field, and a difference ends the process with a report.
extern bool undoCheckMarks;

// Before the editing loop acts on a key: ends or starts the step the key
// belongs to. True when the key was undo or redo and has been handled.
bool UNDOKEY(int key);
// After the loop has acted on a key.
void UNDOKEYDONE();
// The step the running command makes is called name (" " and the file's own
// name follow when a file is given). A command that changes nothing makes
// no step, whatever its name.
void NAMESTEP(const char* name, const char* file = nullptr);

// The loop waits for its next key: when the next change will need the
// design as it is now (a run or a command has just ended), it is taken now,
// while nobody waits for it, instead of when the key comes.
void UNDOIDLE();

// Alt-U / Alt-Backspace and Alt-R: put the design back as it was before the
// last step, or as it was after the step last undone. 0 when there is none.
int UNDO();
int REDO();

// For tests and benchmarks: steps that an undo and a redo would find now,
// and the memory held. Asking ends the step under way, as an undo would.
int UNDOCOUNT();
int REDOCOUNT();
size_t UNDOBYTES();
// The name of the step the next undo would take back ("" when none).
std::string UNDONAME();

}  // namespace pano
