#include "core/handedrows.h"

namespace pano {

uint32_t handedOutRows = 0;

}  // namespace pano
