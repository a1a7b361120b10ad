// The customs declarations' part of the customs module: the archive types 10 and 11, the
// currency-control database link's test in the settings window, and what the rest of the
// module reads of the declarations.
#pragma once

namespace tq {
class cEXD;
}

namespace tq::modules::customs {

void assembleDeclarations(cEXD& exd);

} // namespace tq::modules::customs
