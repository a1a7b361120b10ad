// PnuList: the PNU lists of legal entities ("pnu*.xls" workbooks in the folder of the setting
// PNU_Path), loaded into the day object once and kept in INN order; the check of single INNs,
// of a payment's parties and of the day's payments; and the names of payment fields by number.
#pragma once

#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;
struct tqPNU;
struct tqPartyHit;

class PnuList {
public:
    // Loads the list into `list` when it is empty; 0.
    static int mLoadPNU(cUFEBC& u, Queue<tqPNU>& list);
    static int mLoadPNUList(cUFEBC& u);
    // One workbook into an empty list: 0; -1 (after "Файл не найден ") when it is missing.
    static int mReadPNUFile(cUFEBC& u, Queue<tqPNU>& list, std::string_view file);
    // The entry of an INN in the day's list (nullptr none).
    static const tqPNU* find(cUFEBC& u, std::string_view inn);
    // 0 with an empty list; bit 1 INN 1 listed, bit 2 INN 2 listed.
    static int mCheckPNU(cUFEBC& u, std::string_view inn1, std::string_view inn2);
    // The day's payments against the list: the hits (emptied first); their number.
    static int mCheckPaymentsPNU(cUFEBC& u, Queue<tqPartyHit>& hits);
    // The window "PNU" over the list, loaded first when empty. 0; UFEBS_NOT_AVAILABLE when no
    // window is bound.
    static int mShowPNU(cUFEBC& u);
    // Appends the name of the payment field whose number `text` holds; unknown: unchanged.
    static int mGetEPDFieldName(std::size_t width, std::string& text);
};

} // namespace tq
