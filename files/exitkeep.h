// Nothing lost on a deliberate exit: a design changed since it was last
// saved, loaded or started is written as the recovery file writes it when
// the exit question is answered yes, and the next start in that directory
// says so on the top line.
#pragma once
#include <string>

namespace pano {

void resetExitKeep();

// After the exit question was answered yes, before the pool is released:
// writes a changed design through the recovery writer and keeps what to say.
void KEEPONEXIT();
// EXITKEEPREPORT (core/session.h) says what happened once the terminal is back.
// At start: a note on the top line (until the next key) when the current
// directory holds a recovery file written less than a day ago.
void KEPTDESIGNNOTE();
// The newest recovery file of dir written since notBefore (seconds since
// the epoch), by its program name, or "" when there is none.
std::string RECENTKEPTDESIGN(const std::string& dir, long long notBefore);

}  // namespace pano
