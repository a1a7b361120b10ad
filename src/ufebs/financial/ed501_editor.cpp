/*
 * Holds the state of an ED501 letter while it is composed and hands the finished message over.
 * open() comes first: it sets the date and author, takes a message number and fills the candidate
 * receivers that later name lookups search. The receiver, the answered message and the document
 * can then be set by picking, by loading a file or by import, until create() checks them all and
 * sends. Two pieces of state link the methods: loadedSize tells a raw file from typed text, and
 * created_ decides whether the destructor gives the number back.
 */
#include "ufebs/financial/ed501_editor.h"

#include "common/tcio.h"
#include "platform/codepage.h"
#include "platform/field_checks.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/fin_letter.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/ed_of_day_pick.h"
#include "ufebs/service/svc_service.h"
#include "ufebs/workplace/edno_registry.h"

#include <algorithm>
#include <cstring>

namespace tq {

std::string Ed501Editor::nameOfUis(std::string_view uis) const {
    std::string s;
    if (!uis.empty())
        DayServices::mGetNameByUIS(u_, uis, s);
    return s;
}

bool Ed501Editor::open(const gEDRef* answered) {
    if (u_.LDATE == 0) {
        message("Создание ED501", "День не загружен", Icon::Warning);
        return false;
    }
    EDDATE = u_.LDATE;
    EDAUTHOR = u_.SZCODE.str();
    if (answered) {
        GINITIALED = *answered;
        if (!GINITIALED.EDAUTHOR.empty()) {
            initialName = nameOfUis(GINITIALED.EDAUTHOR.view());
            ACTUALRECEIVER = GINITIALED.EDAUTHOR.str();
            receiverName = initialName;
        }
    }
    // reserved_ keeps the number apart from EDNO, because the destructor releases exactly what was
    // taken here. The return for an unloaded day comes earlier, so that path takes no number.
    EDNO = reserved_ = EdNoRegistry::mGetFreeEDNo_COS(u_);

    // The candidates: the participants of the bank's own territorial office, from the day's
    // directory; none when the bank itself is not in it or belongs to no office.
    candidates.free();
    const std::vector<tqCustomerInfo> rows = svcCustomerInfo(u_);
    const tqCustomerInfo* self = nullptr;
    for (const tqCustomerInfo& c : rows)
        if (c.BIC.view() == u_.SZBIC.view()) {
            self = &c;
            break;
        }
    if (self)
        ownName = self->NAME.str();
    if (self && self->ID_PARENT != 0) {
        for (const tqCustomerInfo& c : rows) {
            if (c.BIC.view() == u_.SZBIC.view())
                continue;
            if (c.MEMBERTYPE.view() != "1" && c.MEMBERTYPE.view() != "2")
                continue;
            tqReceiverRow k;
            const std::string_view bic = c.BIC.view();
            // The UIS is the BIC without its first two characters plus "000": 044500001 gives
            // 4500001000. receiverEntry() relies on this same mapping in both directions.
            k.UIS = std::string(bic.size() > 2 ? bic.substr(2, 7) : std::string_view()) + "000";
            k.BIC = bic;
            k.SZMEMBERTYPE = c.SZMEMBERTYPE.view();
            k.NAME = c.NAME.view();
            candidates.add(k);
        }
        candidates.sortBy([](const tqReceiverRow& a, const tqReceiverRow& b) {
            return a.BIC.view() < b.BIC.view();
        });
    }
    return true;
}

// Nine characters are taken for a BIC and rewritten as a UIS; other lengths stay as entered. The
// name is then looked up by the BIC rebuilt from the UIS, 4500001000 giving 044500001. A receiver
// outside the candidates keeps its code but ends with an empty name.
void Ed501Editor::receiverEntry() {
    if (ACTUALRECEIVER.size() == 9)
        ACTUALRECEIVER = ACTUALRECEIVER.substr(2, 7) + "000";
    const std::string bic = "04" + ACTUALRECEIVER.substr(0, 7);
    receiverName.clear();
    for (const tqReceiverRow& c : candidates)
        if (c.BIC.view() == bic) {
            receiverName = c.NAME.str();
            break;
        }
}

bool Ed501Editor::chooseReceiver() {
    // The picker works on a copy, so a cancelled choice leaves the current receiver and its name
    // untouched.
    std::string uis = ACTUALRECEIVER;
    if (WorkplacePickers::mSelectReceiver(u_, candidates, ReceiverSearch::NameOnly, uis) != 1)
        return false;
    ACTUALRECEIVER = uis;
    receiverEntry();
    return true;
}

bool Ed501Editor::pickAnswered() {
    gEDRef ref = GINITIALED;
    if (EdOfDayPick::mSelectEDOfDay(u_, ref, 0, "ED501") != 1)
        return false;
    GINITIALED = ref;
    refreshAnsweredName();
    // A receiver already chosen is kept; only an empty one is filled with the author of the
    // answered message. initialName must have been refreshed before this, since it becomes the
    // receiver's name.
    if (ACTUALRECEIVER.empty()) {
        ACTUALRECEIVER = GINITIALED.EDAUTHOR.str();
        receiverName = initialName;
    }
    return true;
}

void Ed501Editor::refreshAnsweredName() {
    initialName = nameOfUis(GINITIALED.EDAUTHOR.view());
}

bool Ed501Editor::chooseFile() {
    char name[255] = {};
    std::snprintf(name, sizeof name, "%s",
                  lastFile.empty() ? "ED501_Letter.txt" : lastFile.c_str());
    tcIO io;
    if (!io.mFileDialogByExt(name, sizeof name))
        return false;
    // Remembered before loading, so the next dialog proposes this file even when it could not be
    // read or was too large.
    lastFile = name;
    return loadFile(name);
}

bool Ed501Editor::loadFile(std::string_view path) {
    tcIO io;
    std::size_t size = 0;
    char* block = io.ReadFile(path, size);
    if (!block)
        return false;
    // Cleared only after the read succeeded: an unreadable file leaves the previous document in
    // place, while one over the limit leaves the document empty.
    clearDocument();
    if (size > kEd501DocumentLimit) {
        message("Создание ED501",
                "Файл слишком велик " + std::to_string(size) + "|Ограничено " +
                    std::to_string(kEd501DocumentLimit),
                Icon::Warning);
        io.mHeapFree(block);
        return false;
    }
    document.assign(block, size);
    // A non-zero size marks the document as raw file content, which create() sends whole. An empty
    // file leaves 0 and is then refused by create() as a missing document.
    loadedSize = size;
    // Either kind of slash ends the folder part, so C:\docs\a.pdf is announced as a.pdf; a path
    // without a slash is used whole.
    const std::size_t slash = path.find_last_of("\\/");
    attachment = "FORMAT:FileAttachment\r\nFileName=" +
                 std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    io.mHeapFree(block);
    return true;
}

// Both members change together, because a stale loadedSize would make later typed text pass for a
// loaded file.
void Ed501Editor::clearDocument() {
    document.clear();
    loadedSize = 0;
}

int Ed501Editor::runImport() {
    if (importDate == 0)
        importDate = EDDATE;
    std::string receiver = ACTUALRECEIVER;
    std::string a = attachment, b = document;
    const int r = ed501RunImportHook(u_, importDate, receiver, a, kEd501AttachmentLimit + 1, b,
                                     kEd501DocumentLimit + 1, RUR6);
    // The hook filled copies, so results 0, -1 and -2 leave the letter as it was. Any other result
    // takes over receiver, attachment and document together.
    if (r > 0 || r < -2) {
        ACTUALRECEIVER = receiver;
        attachment = a;
        // An imported document is text: it is edited and encoded as such.
        document = b;
        loadedSize = 0;
        receiverEntry();
    }
    return r;
}

Ed501Editor::~Ed501Editor() {
    // A number taken for a letter that never left is free again.
    if (reserved_ != 0 && !created_)
        EdNoRegistry::mReleaseEDNo(u_, reserved_);
}

int Ed501Editor::create() {
    // Runs before the checks so that a receiver entered as a BIC is already a UIS when it is
    // tested.
    receiverEntry();
    // The envelope names its receiver by its UIS and carries a document: without them it is
    // not made.
    for (const std::string& wrong :
         {checks::required("Получатель", ACTUALRECEIVER), checks::uis("Получатель", ACTUALRECEIVER),
          (loadedSize ? document : document.substr(0, std::strlen(document.c_str()))).empty()
              ? std::string("Не заполнено поле ProprietoryDocument: ED501")
              : std::string()})
        if (!wrong.empty()) {
            // Only the first failure is shown, in the order of the list: an empty receiver is
            // reported as missing before its format matters.
            message("Создание ED501", wrong + "|Сообщение не создано.", Icon::Warning);
            return 0;
        }
    // No message leaves with EDNo 0.
    if (EDNO == 0) {
        message("Создание ED501", "Нет свободного номера EDNo: сообщение не создано", Icon::Error);
        return 0;
    }
    // The day's list is searched by author, date and number together; when there is no list, this
    // check is passed over.
    if (u_.PQED && u_.PQED->find(EDAUTHOR, EDDATE, EDNO)) {
        message("Создание ED501", "ED с номерм " + std::to_string(EDNO) + " уже существует", Icon::Warning);
        return 0;
    }
    Ed501Letter l;
    l.EDNO = EDNO;
    l.EDDATE = EDDATE;
    l.EDAUTHOR = EDAUTHOR;
    l.ACTUALRECEIVER = ACTUALRECEIVER;
    // A typed attachment and a typed document end at their first zero; a loaded file goes
    // whole, zeros and all.
    l.attachment = attachment.substr(0, std::strlen(attachment.c_str()));
    l.document = loadedSize ? document : document.substr(0, std::strlen(document.c_str()));
    // Checked here too, because typed and imported documents do not pass through loadFile(). The
    // size is taken after the cut at the first zero, and a document of exactly the limit is
    // accepted.
    if (l.document.size() > kEd501DocumentLimit) {
        message("Создание ED501",
                "Документ слишком велик " + std::to_string(l.document.size()) + "|Ограничено " +
                    std::to_string(kEd501DocumentLimit),
                Icon::Warning);
        return 0;
    }
    if (l.attachment.size() > kEd501AttachmentLimit) {
        message("Создание ED501",
                "Приложение слишком велико " + std::to_string(l.attachment.size()) +
                    "|Ограничено " + std::to_string(kEd501AttachmentLimit),
                Icon::Warning);
        return 0;
    }
    l.initial = GINITIALED;
    std::string text = ed501Text(u_, l);
    EdHandOverFn handOver = edHandOver();
    if (!handOver)
        return 0;
    u_.FENCENV_SKIPPREVIEW = 0;
    int32_t no = EDNO;
    if (handOver(u_, text, no, EDDATE, EDAUTHOR, "ED501") == 0)
        return 0;
    // Reached only after a successful hand-over. Every earlier return leaves created_ unset, so
    // create() can be tried again with the same number, and the destructor frees it if no attempt
    // succeeds.
    DayServices::mAddED2List(u_, EDAUTHOR, EDDATE, EDNO);
    created_ = true;
    return 1;
}

} // namespace tq
