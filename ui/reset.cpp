// Reset of the dialog machinery's state.
#include "core/session.h"
#include "ui/settings.h"

namespace pano {

void resetUiState() {
  resetSettings();
}

}  // namespace pano
