// The directory prefixes of the setup form: what a typed directory becomes
// (a prefix that a file name can follow), or why it cannot be one.
#pragma once

namespace pano {

enum class DirCheck { Ok, NotADirectory, TooLong };

// Trims the text (a 20-character value in a buffer of 21) of blanks and tabs
// and completes it in place. A host directory (one that starts with "/") is
// kept as typed and gets its closing "/" ("/tmp/Forms" gives "/tmp/Forms/").
// Any other is a DOS directory, upper-cased: "/" is a separator like "\", a
// drive letter alone gets its colon ("B" gives "B:"), and an absolute
// directory its closing backslash ("\dbase" gives "\DBASE\", "C:/DBASE"
// gives "C:\DBASE\"). Empty, "D:" and texts already complete stay as they
// are. A relative directory ("DBASE", "C:DBASE") is NotADirectory and a
// completed text longer than 20 characters is TooLong; either leaves the
// trimmed text as typed.
DirCheck NORMALDIR(char* text);

// "~" or "~/..." at the start of the trimmed text becomes $HOME in place,
// when the result fits in 20 characters; false when it does not (the text
// is then left as it was).
bool EXPANDHOME(char* text);

// Whether a completed prefix names a directory that exists (empty and a
// drive alone name the current one).
bool PREFIXEXISTS(const char* prefix);

}  // namespace pano
