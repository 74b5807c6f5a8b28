// DOS names: which characters a DOS name takes, which texts are valid
// 8.3 file parts, and the device names that are refused (with their
// message on row 25). The file layer's PARSENAME and the file lists ask here.
#pragma once

namespace pano {

// Whether an upper-cased character may stand in a DOS name or extension:
// digits, letters and everything from 0x30 to 0x5A, and "!$#%&@-_".
bool DOSNAMECHAR(int c);

// Whether a file part (up to a blank, a tab or the end) is a valid DOS
// name: 1 to 8 name characters, then optionally a period and up to 3
// extension characters, in any letter case.
bool DOSFILEPART(const char* p);

// Whether the 8-byte, blank-filled, upper-cased name field is a device word
// (CON COM1 COM2 AUX LPT1 LPT2 LPT3 PRN NUL).
bool DOSDEVICENAME(const char* nameField);

// The refusal of a device name: the file part as typed and the reason on
// row 25, one key awaited, the row and the cursor put back.
void REPORTDEVICENAME(const char* filePart);

}  // namespace pano
