/*
 * Finds files by mask under a configured folder and deletes chosen ones, keeping the result in a
 * queue that a window can show. A search refills the queue and the total size, and a deletion then
 * works by position in that queue. A deleted entry stays in place with a marked path, so positions
 * hold until the next search.
 */
#include "regulators/cbr_reports/sw_list.h"

#include "common/tcio.h"
#include "crypto/cryptoapi/crypt32.h"
#include "exchange/core/exd.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

namespace tq::modules::cbr_reports {

namespace {
constexpr std::string_view kDeleted = "+ Удален ";
} // namespace

cSWList::cSWList(cEXD& exd)
    : SZPATH(
          exd.mGetIniValue("SW_List_Path", "R:\\Kliko\\", "Путь для поиска и уделения SW_List")) {}

const std::vector<std::string>& cSWList::masks() {
    static const std::vector<std::string> m = {"SW_List.db*", "*INN*.*", "*OKTMO*.*", "*OKATO*.*"};
    return m;
}

int cSWList::mSearch(std::string_view mask) {
    SZMASK = mask;
    Q.free();
    TOTAL = 0;
    tcIO io;
    io.mDir2Queue(Q, fs::withBackslash(SZPATH, "\\/"), false, mask);
    // Goes from the last entry down, because deleting one shifts those after it. Bit 16 is the
    // directory attribute, so only files remain.
    for (std::size_t i = Q.records(); i >= 1; --i)
        if (Q[i].ATTRIB & 16)
            Q.del(i);
    for (const tqFiles& f : Q)
        TOTAL += f.SIZE;
    Q.sortBy([](const tqFiles& a, const tqFiles& b) {
        return a.DATE != b.DATE ? a.DATE < b.DATE : a.TIME < b.TIME;
    });
    return static_cast<int>(Q.records());
}

int cSWList::mDelete(std::size_t pos, bool ask) {
    tqFiles* f = Q.get(pos);
    // The mark put on below is what makes a second call for the same entry return 0.
    if (!f || f->SZFULLNAME.view().substr(0, kDeleted.size()) == kDeleted ||
        !fs::exists(f->SZFULLNAME.view()))
        return 0;
    const std::string path = f->SZFULLNAME.str();
    if (ask && message("Внимание!", "Удалить файл " + path + "?", Icon::Question, BtnYes | BtnNo,
                       BtnNo) != BtnYes)
        return 0;
    if (Status st = fs::removeFile(path); !st.ok()) {
        message("Файл не удален", "Файл " + path + " не удален: " + cCrypt32::mGetErrorText(st.code()),
                Icon::Error);
        return -1;
    }
    f->SZFULLNAME = std::string(kDeleted) + path;
    // Subtracts the size recorded by the search, so the total matches what it added.
    TOTAL -= f->SIZE;
    return 1;
}

} // namespace tq::modules::cbr_reports
