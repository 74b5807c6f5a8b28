// Reset of the dialog machinery's state.
#include "core/session.h"
#include "ui/colordlg.h"
#include "ui/forms.h"
#include "ui/listchooser.h"
#include "ui/menus.h"
#include "ui/settings.h"

namespace pano {

void resetUiState() {
  resetSettings();
  resetMenus();
  resetForms();
  resetColorDialog();
  resetListChooser();
}

}  // namespace pano
