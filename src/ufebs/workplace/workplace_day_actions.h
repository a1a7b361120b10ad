// The workplace entries of the day's lists and prints: "База" and "Ошибки", the day tree's
// F8 ("Ожидаемые платежи"), F9 ("НОП 2 АБС"), the statement print, "Список отправленных",
// the contour switch's own part and the opening of received documents.
#pragma once

#include "platform/queue.h"
#include "ufebs/incoming/day_tree_rows.h"
#include "ufebs/workplace/workplace_rows.h"

#include <vector>

namespace tq {

class cUFEBC;

// Fills those entries of workplaceActions(); called by registerUfebsWorkplace().
void registerWorkplaceDayActions();

// The rows of a day tree list in the layout of the statement prints.
std::vector<tqTreeRow> printRowsOf(const Queue<tqURow>& rows);

// The contour switch's part of the UFEBS object: on the test contour the transport kind
// becomes "3" and the key profile 0, the production's being kept; back on production they
// and the encryption kind return. 0.
int switchContourKinds(cUFEBC& u);

} // namespace tq
