// The mover: rebuilds the receipt list qKVT from the received items qAr after every search.
// Most form types go through the common path; the tax-service text messages, the customs
// declarations and the account messages have movers of their own here, and the regulators
// that file their receipts themselves are asked through their handlers.
#include "common/crc32.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake_kinds.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <string>

namespace tq {

int32_t kvtStyleOf(int32_t fok) {
    return fok == -1 ? 3 : fok == 1 ? 1 : 0;
}

// The print settings are copied once, so later changes in the window's lists don't reach this run.
ExdIntake::ExdIntake(cEXD& e, ExdReceiptLists& l) : exd(e), lists(l), moves_(e) {
    fPrint = l.printFlag;
    printer = l.printer;
    printCopies = l.printCopies;
    preview = l.preview;
}

// The ID is cleared first, so a lookup that finds nothing and leaves it alone reads as no form.
bool ExdIntake::activeForm(int32_t type, int32_t& id, std::string& name) {
    char text[256] = {};
    id = 0;
    exd.journal().mGetFormByType_Short(type, id, 0, text, sizeof text);
    name = text;
    return id != 0;
}

uint32_t ExdIntake::crcOf(std::string_view s) {
    return Crc32NoFinalXor(s.data(), uint32_t(s.size()));
}

void ExdIntake::setAllStyles(QKVT& e, int32_t v) {
    e.LSTYLE01 = e.LSTYLE02 = e.LSTYLE03 = e.LSTYLE04 = e.LSTYLE05 = e.LSTYLE06 = e.LSTYLE07 =
        e.LSTYLE08 = v;
}

// Looks the pair up in a table and sets the status text and the column styles; LSTATUS is left to
// the caller.
bool ExdIntake::setReceiptPairStatus(QKVT& e, std::string_view method) {
    struct Row {
        int32_t f1, f2;
        const char* status;
        int32_t s1, s5, s7;
    };
    // A row holds FOK1, FOK2, the text, then the styles of columns 1-4, 5-6 and 7-8. For example,
    // FOK1 1 with FOK2 -1 gives styles 3, 1 and 3. The pairs -1/1 and -1/-1 have no row and end in
    // the message box.
    static const Row rows[] = {
        {0, -1, "ФНС отказ (нет квитанции от ТУ)", 3, 1, 3},
        {0, 1, "Нет квитанции от ТУ", 2, 0, 1},
        {1, -1, "ФНС отказ", 3, 1, 3},
        {1, 0, "Ожидает извещ. от ФНС", 2, 1, 0},
        {1, 1, "Выполнено", 1, 1, 1},
        {-1, 0, "Ошибка от ТУ", 3, 3, 0},
    };
    // With neither receipt in, only the text is set; the styles keep their values.
    if (e.FOK1 == 0 && e.FOK2 == 0) {
        e.SZSTATUS = "????";
        return true;
    }
    for (const Row& r : rows)
        if (r.f1 == e.FOK1 && r.f2 == e.FOK2) {
            e.SZSTATUS = r.status;
            e.LSTYLE01 = e.LSTYLE02 = e.LSTYLE03 = e.LSTYLE04 = r.s1;
            e.LSTYLE05 = e.LSTYLE06 = r.s5;
            e.LSTYLE07 = e.LSTYLE08 = r.s7;
            return true;
        }
    message("Состояние квитанций не определено",
            "Квитанции с такими итогами не предусмотрены.||Подробности: " +
                std::string(method) + "|" + std::to_string(e.FOK1) + "|" + std::to_string(e.FOK2),
            Icon::Warning);
    return false;
}

std::size_t ExdIntake::findKvt(int32_t idSent, int32_t type, int32_t subType) const {
    for (std::size_t i = 1; i <= lists.qKVT.records(); ++i) {
        const QKVT& k = lists.qKVT[i];
        if (k.ID_SENT == idSent && k.LTYPE == type && k.LSUBTYPE == subType)
            return i;
    }
    return 0;
}

namespace {
// Orders by sent record, then type, then subtype, the same three fields findKvt() compares.
bool keyLess(const QKVT& a, const QKVT& b) {
    if (a.ID_SENT != b.ID_SENT)
        return a.ID_SENT < b.ID_SENT;
    if (a.LTYPE != b.LTYPE)
        return a.LTYPE < b.LTYPE;
    return a.LSUBTYPE < b.LSUBTYPE;
}
} // namespace

// Inserts before the first entry with a greater key, so an equal key goes after those present.
// With sent IDs 5 and 7 in the list, 6 is put at position 2 and 8 at position 3.
std::size_t ExdIntake::addKvt(const QKVT& e) {
    std::size_t pos = lists.qKVT.records() + 1;
    for (std::size_t i = 1; i <= lists.qKVT.records(); ++i)
        if (keyLess(e, lists.qKVT[i])) {
            pos = i;
            break;
        }
    return lists.qKVT.add(e, pos);
}

ExdIntakeHandler* ExdIntake::handlerFor(int32_t formType) const {
    // The handler of the module that provides the form type.
    return exd.modules().intakeHandler(formType);
}

// Without items of the type the result is 0 and nothing is logged. A missing handler and one that
// itself answers EXD_NOT_AVAILABLE are treated alike: the type's items are reported in the log.
int ExdIntake::callMove(int32_t formType, const char* name) {
    if (!anyItem(formType))
        return 0;
    ExdIntakeHandler* h = handlerFor(formType);
    int rc = h ? h->mIntakeMove(formType, lists.qAr, lists.qKVT) : EXD_NOT_AVAILABLE;
    if (rc == EXD_NOT_AVAILABLE)
        exd.mLog(std::string(name) + ": обработчик не подключен, записи типа " +
                     std::to_string(formType) + " не разобраны",
                 1);
    return rc;
}

bool ExdIntake::anyItem(int32_t formType) const {
    for (const QAR& a : lists.qAr)
        if (a.LTYPE == formType)
            return true;
    return false;
}

// Works in two stages. Each bound item is first merged into the entry of its sent record, type and
// subtype, so several receipts of one record meet in one entry; then the modules' passes run over
// the result. The local kinds object must last to the end, as the kinds and passes used here point
// into it.
int ExdIntake::mMove_qAr_qKVT_Main() {
    const IntakeKinds kinds(exd);
    exd.mWStatus_SetProp(1, cEXD::StatusProp::Text, "Обработка");
    exd.mWStatus_SetProp(2, cEXD::StatusProp::Text, "");
    // The list is emptied first, so its entries come only from the present items and the passes.
    exd.mFree_qKVT(lists.qKVT);
    int32_t unknown = 0;
    for (const QAR& a : lists.qAr)
        unknown += a.LTYPE == 0;
    lists.unrecognised = unknown ? "Нераспознано " + std::to_string(unknown) : std::string();
    exd.mWStatus_SetPropLong(1, cEXD::StatusProp::Progress, 0);
    exd.mWStatus_SetPropLong(1, cEXD::StatusProp::RangeHigh, int32_t(lists.qAr.records()));

    for (std::size_t pos = 1; pos <= lists.qAr.records(); ++pos) {
        QAR& a = lists.qAr[pos];
        // The message doesn't end the work on the item: a failed receipt bound to a sent record
        // still goes on and marks its entry.
        if (a.FOK < 0)
            message("Ошибка",
                    std::string(trimRight(a.NAME.view())) + "|" + a.SZRESULTAT.str() + "|" +
                        a.SZOKUD.str() + "|" + a.SZFNFULL.str() +
                        "|-|разберитесь с ошибкой и пренесите этот файл руками в архив",
                    Icon::Question);
        // An item without an outcome or without a sent record has no entry to change.
        if (a.FOK == 0 || a.ID_SENT == 0)
            continue;
        // Kinds with their own move never reach the common path. An empty moveItem means nothing
        // is done for the single item here.
        if (const ExdIntakeKind* k = kinds.find(a.LTYPE); k && k->ownMove) {
            if (k->moveItem.empty())
                continue;
            ExdIntakeHandler* h = handlerFor(a.LTYPE);
            int rc =
                h ? h->mIntakeMoveItem(a.LTYPE, lists.qAr, pos, lists.qKVT) : EXD_NOT_AVAILABLE;
            if (rc == EXD_NOT_AVAILABLE)
                exd.mLog(k->moveItem + ": обработчик не подключен, пропускаем " +
                             std::string(trimRight(a.NAME.view())),
                         1);
            continue;
        }
        // ---- the common path ----
        exd.mWStatus_Step("Обработка " + std::string(trimRight(a.NAME.view())));
        std::size_t at = findKvt(a.ID_SENT, a.LTYPE, a.LSUBTYPE);
        int32_t expected = 0;
        {
            int32_t idList = 0;
            std::string name;
            // Asked for existing entries too, because the status rules below need the result for
            // each item.
            expected = exd.journal().mGetFormOfSent(a.ID_SENT, idList, name);
            if (!at) {
                QKVT e;
                e.ID_SENT = a.ID_SENT;
                e.LTYPE = a.LTYPE;
                e.LSUBTYPE = a.LSUBTYPE;
                e.SZOKUD = a.SZOKUD.view();
                e.SZDTMO = a.SZDTMO.view();
                e.SZDTMF = a.SZDTMF.view();
                e.ID_LIST = idList;
                e.SZDESCR = name;
                ZN_EXDList form;
                if (idList)
                    exd.journal().mGet_EXDList_rec(form, idList);
                e.LFLAG = form.lFlag;
                e.SZIES = a.SZNN1.view();
                e.SZIES_N = a.SZNN2.view();
                e.FTEST = a.FTEST;
                if (e.FTEST == 1)
                    e.SZDESCR = "-тест- " + name;
                std::string arc;
                exd.mKVT_TestArcPath(arc, idList, e.SZDTMO.view());
                e.SZSAVEDIRKVT = arc;
                // Leaves before addKvt(), so an item whose sent record has no form adds no entry
                // when this setting is on.
                if (exd.FSKIPNONACTIVE && idList == 0)
                    continue;
                at = addKvt(e);
            }
        }
        QKVT& e = lists.qKVT[at];
        const std::string tied(trimRight(a.SZTIED.view()));
        // The tie is the bare digit or the version followed by it: with KVTVER "A", both "2" and
        // "A2" name slot 2.
        auto is = [&](char digit) {
            std::string d(1, digit);
            return tied == d || (!a.KVTVER.empty() && tied == a.KVTVER.str() + d);
        };
        // Slots 1 and 2 are the two receipts the status is built from; slot 3 fills the fields
        // ending in 0, which count only while both are absent.
        int slot = is('1') ? 1 : is('2') ? 2 : is('3') ? 3 : 0;
        if (slot == 0)
            continue;
        // A null pointer or a size of zero or less gives empty content, and the slot then keeps
        // the text it had.
        const std::string_view content = a.PTR && a.LSIZE > 0
                                             ? std::string_view(a.PTR, std::size_t(a.LSIZE))
                                             : std::string_view();
        const std::string name(trimRight(a.NAME.view()));
        if (slot == 1) {
            e.FOK1 = a.FOK;
            e.SZDTMR = a.SZDTMR.view();
            e.SZFN1 = a.SZFNFULL.view();
            e.SZFILE1 = name;
            e.SZRESULTAT1 = a.SZRESULTAT.view();
            if (!content.empty())
                e.SZBUFF1 = content;
            e.LSTYLE05 = e.LSTYLE06 = kvtStyleOf(e.FOK1);
            e.LORIGINBUFF1LEN = a.LORIGINBUFFLEN;
            e.SZORIGINBUFF1 = a.SZORIGINBUFF.view();
        } else if (slot == 2) {
            e.FOK2 = a.FOK;
            e.SZDTMG = a.SZDTMG.view();
            e.SZFN2 = a.SZFNFULL.view();
            e.SZFILE2 = name;
            e.SZRESULTAT2 = a.SZRESULTAT.view();
            if (!content.empty())
                e.SZBUFF2 = content;
            e.LSTYLE07 = e.LSTYLE08 = kvtStyleOf(e.FOK2);
            // Unlike slot 1, the original text is replaced only when the item brings one.
            if (a.LORIGINBUFFLEN > 0) {
                e.LORIGINBUFF2LEN = a.LORIGINBUFFLEN;
                e.SZORIGINBUFF2 = a.SZORIGINBUFF.view();
            }
        } else {
            e.FOK0 = a.FOK;
            e.SZFN0 = a.SZFNFULL.view();
            e.SZFILE0 = name;
            e.SZDTMR = a.SZDTMR.view();
            e.SZRESULTAT0 = a.SZRESULTAT.view();
            if (!content.empty())
                e.SZBUFF0 = content;
        }
        if (slot != 3 && a.LTYPE == 1 && a.FXML == 1) {
            e.LTYPEREC = 1;
            (slot == 1 ? e.ID_QAR : e.ID_QAR2) = int32_t(pos);
        }
        // The status is worked out again after each item, so it follows from what has been merged
        // so far. FOK1 0 with FOK2 1, for instance, falls through to the last branch until the
        // first receipt is merged.
        if (e.FOK1 == 1 && e.FOK2 == 1) {
            e.LSTATUS = 1;
            e.SZSTATUS = "Выполнен";
        } else if (e.FOK1 == 1 && e.FOK2 == 0 && expected == 1) {
            // When the journal answers 1 for the sent record, the first receipt is enough and the
            // second is set as accepted. This test must stay before the next one, which would
            // otherwise leave the entry waiting.
            e.FOK2 = 1;
            e.LSTATUS = 1;
            e.SZSTATUS = "Выполнен";
        } else if (e.FOK1 == 1 && e.FOK2 == 0) {
            e.LSTATUS = 2;
            e.SZSTATUS = "Ожидает 2 квиток";
        } else if (e.FOK1 == 0 && e.FOK2 == 0 && e.FOK0 != 0) {
            e.LSTATUS = e.FOK0 == 1 ? 2 : 3;
            e.SZSTATUS = e.SZRESULTAT0.view();
        } else {
            e.LSTATUS = 3;
            e.SZSTATUS = "Ошибки!";
        }
        // For type 10 an accepted second receipt completes the entry whatever the rules above
        // gave. The first is filled in as accepted, with its text and file name read from the
        // journal by the sent record in AID[2].
        if (a.LTYPE == 10 && e.FOK2 == 1) {
            e.FOK1 = 1;
            e.SZDTMR = a.SZDTMR.view();
            e.SZRESULTAT1 = "Принят";
            e.LSTATUS = 1;
            e.SZSTATUS = "Выполнен";
            e.LSTYLE05 = e.LSTYLE06 = 1;
            std::string text, file;
            exd.journal().mGetKVTFileFromDB(a.AID[2], 1, 0, nullptr, text, file);
            e.SZBUFF1 = text;
            e.SZFILE1 = file;
            e.ID_SENT_2 = a.AID[2];
            e.ID_QAR = int32_t(pos);
            e.SZFN3 = a.SZFNFULL.view();
            e.SZFILE3 = name;
            e.SZSAVEPATH =
                std::string(trimRight(a.SZSAVEPATH.view())) + "\\" + e.SZDTMO.str() + "\\";
            e.SZACCNAME = a.SZSIGNBY.view();
            // Changes part of the key after the entry was placed, so the list may be out of order
            // until the sort at the end.
            e.LSUBTYPE = a.FIK_ARJ;
        }
        // The first four columns take the status as their style: 1 done, 2 waiting, 3 error.
        e.LSTYLE01 = e.LSTYLE02 = e.LSTYLE03 = e.LSTYLE04 = e.LSTATUS;
    }

    // Runs after the loop, so the passes find the common entries already in place. A pass with its
    // own function gets this whole object; one without goes by name to the handler of its form
    // type.
    for (const auto& [kind, pass] : kinds.moves())
        if (pass->run)
            pass->run(*this);
        else
            callMove(kind->formType, pass->name.c_str());
    // Restores key order after the changed subtypes and whatever the passes did to the list.
    lists.qKVT.sortBy(keyLess);
    return 0;
}

} // namespace tq
