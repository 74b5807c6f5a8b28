// How keys reach us: the requests that make a terminal report every key
// unambiguously (an Esc then needs no waiting), and the grace a lone Esc
// waits elsewhere. Strings and numbers only; the terminal backend sends them.
#pragma once
#include <string>

namespace pano {

// Sent after entering the alternate screen and before leaving it: the
// keyboard protocol's "disambiguate" level pushed, and popped again.
std::string KEYREPORTON();
std::string KEYREPORTOFF();

// Bracketed paste: the terminal sends a paste between two markers, so that
// it lands as one block instead of being typed.
std::string PASTEMODEON();
std::string PASTEMODEOFF();

// The escape grace in milliseconds from the ESCDELAY convention (a number of
// milliseconds; nullptr, empty or nonsense give the default).
int ESCAPEGRACE(const char* escDelay);

}  // namespace pano
