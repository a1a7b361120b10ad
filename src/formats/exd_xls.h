// The exchange object's workbook exports over the BIFF8 writer: registerExdXls() lets cEXD
// make its workbook writer when it initialises.
#pragma once

namespace tq {

class cEXD;

void registerExdXls(cEXD& exd);

} // namespace tq
