// cUFEBC_Def.mCreateRequest: the window "Создание запроса" for a request group.
#pragma once

namespace tq {

class cUFEBC;
struct gTestEDParams;

// 1 after "День не загружен" without a loaded day; the ED243 window of the second version's
// result when the object makes ED243 only so; -1 when the requested type is not offered;
// otherwise the window's result (that of its last creating button, 0 when nothing was made).
// UFEBS_NOT_AVAILABLE when no window is bound.
int mCreateRequest(cUFEBC& u, gTestEDParams& req);

} // namespace tq
