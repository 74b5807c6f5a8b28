// Headless backend: scripted keys and a virtual clock.
#include "platform/headless.h"

namespace pano {

uint16_t videoMem[SCREEN_CELLS];

namespace {
HeadlessBackend defaultBackend;
Backend* current = &defaultBackend;
IdleWork idleWork = nullptr;
}  // namespace

void SETIDLEWORK(IdleWork work) { idleWork = work; }

void RUNIDLEWORK() {
  // Cleared before the call, so that work naming its successor through SETIDLEWORK keeps it.
  IdleWork work = idleWork;
  idleWork = nullptr;
  if (work) work();
}

HeadlessBackend& headless() { return defaultBackend; }

Backend& backend() { return *current; }

void setBackend(Backend* b) { current = b ? b : &defaultBackend; }

void HeadlessBackend::takeText() {
  // A KEY_PASTE queued by plain push has no text; keyText then keeps the previous one.
  if (texts.empty()) return;
  text = std::move(texts.front());
  texts.pop_front();
}

int HeadlessBackend::readKey() {
  RUNIDLEWORK();
  // Thrown after the idle work has run, with keysRead and clock unchanged.
  if (keys.empty()) throw ScriptEnd();
  int k = keys.front();
  keys.pop_front();
  if (k == KEY_PASTE || k == KEY_FOREIGN) takeText();
  if (k == KEY_MOUSE && !mice.empty()) {
    mouse = mice.front();
    mice.pop_front();
  }
  ++keysRead;
  // Each key takes one virtual millisecond: 1000 keys advance clockSecond by one.
  clock += 1;
  return k;
}

}  // namespace pano
