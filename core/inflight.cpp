// The stack of in-flight commands. A guard leaves it when its command ends
// (also by an exception); SETTLEINFLIGHT empties it, after which the guards
// still alive leave nothing behind.
#include "core/inflight.h"

namespace pano {

namespace {

struct Pending {
  InFlight::Settle settle;
  void* state;
  const InFlight* owner;
};

Pending pending[INFLIGHT_DEPTH];
int depth = 0;

}  // namespace

InFlight::InFlight(Settle settle, void* state) : level(depth) {
  // Deeper nesting than any command has: the innermost ones go unsettled.
  if (depth < INFLIGHT_DEPTH) pending[depth++] = Pending{settle, state, this};
}

InFlight::~InFlight() {
  if (level < depth && pending[level].owner == this) depth = level;
}

void SETTLEINFLIGHT() {
  while (depth > 0) {
    Pending p = pending[--depth];
    try {
      p.settle(p.state);
    } catch (...) {
      // What could not be finished is saved as it stands.
    }
  }
}

int INFLIGHTCOUNT() { return depth; }

void resetInFlight() { depth = 0; }

}  // namespace pano
