// Reset of the dialog machinery's state.
#include "core/session.h"
#include "ui/colordlg.h"
#include "ui/forms.h"
#include "ui/listchooser.h"
#include "ui/menus.h"
#include "ui/settings.h"
#include "ui/setup.h"

namespace pano {

void resetUiState() {
  resetSettings();
  resetSetup();
  resetMenus();
  resetForms();
  resetColorDialog();
  resetListChooser();
}

}  // namespace pano
