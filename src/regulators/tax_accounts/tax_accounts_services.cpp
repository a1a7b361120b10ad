// The module's services to other regulators: the move-file queue of a receipt run and the
// receipt text of kind 8.
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_lists.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/queue.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"

namespace tq::modules::tax_accounts {

int cExdTaxAccountsHandler::mAdd_qMoveFile(Queue<tqKvtTransfer>& queue, std::string_view name,
                                           std::string_view targetFolder,
                                           std::string_view currentPath) {
    if (name.empty())
        return 0;
    // A name from a received archive becomes part of a path: a plain name, kept whole, or
    // nothing (a cut name could meet another file's). So are both paths: a path cut to its
    // field's room names another file.
    constexpr std::size_t kRoom = decltype(tqKvtTransfer::SZNEWFN)::capacity - 1;
    if (!fs::isPlainName(name) || name.size() > 254 ||
        targetFolder.size() + name.size() > kRoom || currentPath.size() > kRoom) {
        if (PCEXD)
            PCEXD->mLog("файл для переноса отклонен: имя " + std::string(name) + " из " +
                            std::string(currentPath),
                        1);
        return -1;
    }
    // File names are one whatever the case of their letters: the first request wins.
    for (const tqKvtTransfer& t : queue)
        if (t.LTYPE == 1 && equalNoCase1251(t.SZKVT.view(), name))
            return 0;
    tqKvtTransfer t;
    t.SZKVT = name;
    t.LTYPE = 1;
    t.SZCURRFN = currentPath;
    t.SZNEWFN = std::string(targetFolder) + std::string(name);
    std::size_t at = queue.records() + 1;
    for (std::size_t i = 1; i <= queue.records(); ++i)
        if (queue[i].SZKVT.view() > name || (queue[i].SZKVT.view() == name && queue[i].LTYPE > 1)) {
            at = i;
            break;
        }
    queue.add(t, at);
    if (PCEXD)
        PCEXD->mLog("файл для переноса " + t.SZCURRFN.str() + " в " + t.SZNEWFN.str(), 1);
    return 0;
}

int cExdTaxAccountsHandler::mGetKVTText_Kind8(int32_t idSent, std::string& text) {
    if (!PCEXD)
        return 0;
    Queue<tqKvtText> list;
    PCEXD->journal().mFill_qKVT_BySent(idSent, list);
    for (const tqKvtText& k : list)
        if (k.lTypeKVT == 8) {
            std::string whole, reserve;
            if (PCEXD->journal().mGetKVTText_ByID(k.ID, whole, reserve) == 0)
                text = whole;
            break;
        }
    return 0;
}

} // namespace tq::modules::tax_accounts
