// The receipt-entry inspector's services: the account shown grouped, the first receipt stored
// on request and the signature file read into a tree.
#include "exchange/core/exd.h"
#include "exchange/core/exd_receipt_queues.h"

#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_windows.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

namespace tq {

namespace {

// A detached signature file is small; anything larger is not one.
constexpr uint64_t kMaxSignFile = 16u << 20;

} // namespace

// Serves a window on one receipt entry: it opens the window through the bound ExdWindows, groups
// an account number for display, stores the entry's first receipt in the journal after a yes from
// the user, and parses the signature file into a tree. The entry is only read here; results go to
// the journal or to the caller's tree. Opening returns 0 in every case, so a caller cannot tell
// from it whether a window was shown.
int cEXD::mViewKVT(QKVT& entry) {
    if (mInit() != 0)
        return 0;
    if (ExdWindows* w = ExdWindows::bound())
        if (w->mViewKVT(*this, entry) != EXD_NOT_AVAILABLE)
            return 0;
    mNotAvailable("Отчет об отправке ОЭС");
    return 0;
}

// Cuts the text into groups of 5, 3, 1, 6 and 5 characters: 40702810900000012345 becomes
// 40702.810.9.000000.12345. Shorter text stops early (4070281 gives 40702.81) and characters past
// the twentieth are dropped.
std::string cEXD::mViewKVT_Account(std::string_view a) {
    if (a.empty())
        return {};
    std::string out;
    std::size_t at = 0;
    for (std::size_t len : {5u, 3u, 1u, 6u, 5u}) {
        if (at >= a.size())
            break;
        if (!out.empty())
            out += '.';
        out += a.substr(at, len);
        at += len;
    }
    return out;
}

// Returns 1 when stored, -1 when the journal refuses, and 0 when there is no file name or sent ID
// or the user declines.
int cEXD::mViewKVT_SaveKVT1(const QKVT& e) {
    if (e.SZFILE1.view().empty() || e.ID_SENT == 0)
        return 0;
    if (!askYesNo("Внимание!", "Сохранить первую квитанцию (" + e.SZFILE1.str() +
                                   ") записи " + std::to_string(e.ID_SENT) +
                                   " журнала отправленных?||Подробности: Сохранить 1 квиток (" +
                                   e.SZFILE1.str() + ") ID_Sent = " + std::to_string(e.ID_SENT) +
                                   "?"))
        return 0;
    std::string_view text = e.SZBUFF1.view();
    text = text.substr(0, std::min<std::size_t>(text.size(), 120000));
    return journal().mSaveKVTFileInDB_Short(e.ID_SENT, 1, text, e.SZFILE1.view()) > 0 ? 1 : -1;
}

int cEXD::mViewKVT_LoadSign(const QKVT& e, Queue<tqDerNode>& tree) {
    // Emptied before any check, so a file that cannot be read does not leave the previous entry's
    // tree behind.
    tree.free();
    std::string data;
    fs::Info info;
    const std::string path = e.SZFILESIGN.str();
    if (path.empty() || !fs::stat(path, info).ok() || info.size > kMaxSignFile ||
        !fs::readAll(path, data).ok()) {
        message("УКЭП", "Ошибка загрузки файла|" + path, Icon::Error);
        return -1;
    }
    int rc = PCCRYPTO->mDERTree(data, tree);
    if (rc == EXD_NOT_AVAILABLE)
        message("УКЭП", "Криптографический модуль не подключен", Icon::Warning);
    return rc;
}

} // namespace tq
