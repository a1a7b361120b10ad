// The settings a form run reads. The settings module loads the whole of section "EXD" into
// the exchange object; a program without that module gets here the keys the form run needs
// (keys, folders, transport, bank identity), read the same way, and the form types by name.
#pragma once

namespace tq {

class cEXD;

// Loads the settings (through the settings module when there is one) and rebuilds the
// default steps. Returns 0.
int loadRunSettings(cEXD& exd);

} // namespace tq
