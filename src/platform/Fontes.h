#pragma once

#include <QString>

namespace plat {

// The interface fonts the gadget and its dialogs are laid out for: Tahoma for the gadget and
// the About box, Segoe UI for the settings dialog. Where Tahoma is not installed, its free,
// metric-compatible clone from the Wine fonts folder is loaded into the program (fontconfig
// does not list it). Segoe UI has no free clone: the installed font whose widths come
// closest stands in for it. Runs once per process; later calls do nothing.
void carregaFontes();

// The family that Tahoma texts are drawn in now (after carregaFontes).
QString familiaTahoma();

} // namespace plat
