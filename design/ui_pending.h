// Temporary stand-ins for the dialog machinery until it is merged.
#pragma once
#include <functional>
#include "core/display.h"
namespace pano {
struct MenuDef {};
struct QuickDef {};
inline MenuDef boxMenu;
inline const QuickDef boxQuick{};
inline int PULLDOWN(MenuDef&) { return -1; }
inline int QUICKMENU(const QuickDef&) { BEEP(); return -1; }
using ColorPreview = std::function<void(AttrWord)>;
inline AttrWord PICKCOLOR(const char*, AttrWord current, const ColorPreview&, int) { return current; }
}  // namespace pano
