// The exchange object's workbook exports over the workbook writer: registerExdXls() lets cEXD
// make its writer (the XLS slot) when it first initialises.
#pragma once

namespace tq {

class cEXD;

void registerExdXls(cEXD& exd);

} // namespace tq
