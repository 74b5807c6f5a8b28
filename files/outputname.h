// Output names checked against the current screen file: an export or a
// generated file must never replace the design's own screen file, whatever
// letter case or directory form names it.
#pragma once

namespace pano {

// Whether name names the current screen file (only while one is known).
bool ISSCREENFILE(const char* name);
// ISSCREENFILE with the refusal on the top line; true when refused.
bool REFUSESCREENFILE(const char* name);

}  // namespace pano
