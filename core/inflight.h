// Commands that wait for keys with the design half-changed (a lifted area,
// fields riding on their carrier, a box held in absolute row storage) say
// here how to finish that change. Saving the design on the way out of the
// program finishes them first, innermost first, so that what is saved is
// what the user sees, as if each command had been ended with Esc.
#pragma once

namespace pano {

constexpr int INFLIGHT_DEPTH = 8;  // nested commands that can be in flight

class InFlight {
 public:
  using Settle = void (*)(void* state);
  // Registers settle(state) until this object goes out of scope.
  InFlight(Settle settle, void* state);
  ~InFlight();
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

 private:
  int level;
};

// Runs every registered settle, innermost first, and forgets them all; a
// settle that fails (a full pool) leaves the rest to run.
void SETTLEINFLIGHT();
// How many are registered (for tests).
int INFLIGHTCOUNT();
void resetInFlight();

}  // namespace pano
