// The windows in which the operator looks at 365-P material: a document (its service part, the
// tab of its kind with its accounts, a statement's operations loaded from its file), a receipt
// with its codes, an office notice, an entry of a received archive's file list and a parsed
// file name. Each is described here as a read-only view and shown by the module's window library.
#pragma once

#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_receipt_queues.h"
#include "regulators/tax/fns365_doc.h"
#include "regulators/tax/fns_names.h"
#include "regulators/tax/tax_365p_receipts.h"
#include "regulators/tax/tax_view.h"

namespace tq {
class cEXD;
}

namespace tq::modules::tax {

// An account of 20 digits in groups of 5, 3, 1, 6 and 5 separated by points; another text as
// it stands.
std::string accountPicture365(std::string_view account);

// The descriptions. A document of an unknown kind has the service tab only (false).
bool p365DocView(cEXD* exd, const G365PGN& g, P440View& v);
void p365ReceiptView(const G365P_KWT& k, P440View& v);
void p365NoticeView(cEXD* exd, const tq365pIzv& n, P440View& v);
void p365NameView(const G365P_FT& f, P440View& v);

// The statement rows of a 365-P file (read from CP866); false with a box when the file is
// missing ("Файл не найден: ") or not a statement ("Это не выписка!").
bool m365P_File2qBV(std::string_view path, std::vector<Q365P_BV_VIP>& rows);
// The rows as the "Операции" list shows them.
void statementList365(const std::vector<Q365P_BV_VIP>& rows, P440ViewList& list);

// The windows; each returns when it is closed. Result 0.
int mViewDocWindow(cEXD& exd, const G365PGN& g);
// The receipt text of a sent record: a notice when it begins "AFN_", else a document; a text
// that is neither is shown in a box.
int mViewDocBySent(cEXD& exd, std::string_view text);
int mViewListWindow(cEXD& exd, const G365P_KWT& k);
int mViewIzvWindow(cEXD& exd, const tq365pIzv& n);
int mViewQueueRecord(cEXD& exd, const tq365pRow& r);
int mViewFileName(cEXD& exd, const G365P_FT& f);

} // namespace tq::modules::tax
