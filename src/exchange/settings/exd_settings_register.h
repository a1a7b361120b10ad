// Registers the settings subsystem with an exchange object: its settings handler (cEXD_Def in
// PCEXD_DEF) and its journal maintenance object (cEXD_IO, the ExdIoService). The program calls it
// once at start-up for gEXD, before the object's first initialisation; tools and tests call it
// for their own objects.
#pragma once

namespace tq {

class cEXD;

void registerExdSettings(cEXD& exd);

} // namespace tq
