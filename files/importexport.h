// Import of screen text from ASCII files and dBASE @ SAY lines, and export
// of the displayed screen as ASCII text.
#pragma once
#include <cstdint>
#include <vector>

namespace pano {

constexpr int EXPORT_BYTES = 24 * 82 + 1;

// Main menu A, D and X.
void IMPORTASCII();
void IMPORTDBASE();
void EXPORTASCII();

// A byte stream with one byte of push-back: get gives 0..255 or -1 at the end.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int get() = 0;
  virtual void unget() = 0;
};

// Places the text of an import onto the (already reset) design with PUTCELL.
// Characters that would land outside the screen are dropped; 0 and 0xFF are
// placed as blanks. Returns the number of such bytes replaced.
int READASCII(ByteSource& in);
int READDBASE(ByteSource& in);

// The export file's bytes, from video memory.
std::vector<uint8_t> EXPORTBYTES();

}  // namespace pano
