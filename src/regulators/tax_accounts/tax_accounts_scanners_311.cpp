// The answers on the bank's account messages: the territorial office's notices on its transport
// archives (archive type 16) and the recipients' receipts on its messages (17). A notice or
// receipt whose signature is not accepted is listed with that status and bound to nothing: it
// changes no status, sends no mail and is not cut about.
#include "exchange/core/exd.h"
#include "exchange/core/exd_quarantine.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_receipt_readers.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax_accounts/acc_receipts.h"
#include "regulators/tax_accounts/f311_names.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"
#include "regulators/tax_accounts/uv_text.h"

#include <cstdlib>
#include <cstring>

namespace tq::modules::tax_accounts {

namespace scanners311 {

// Registers and runs the scanners for two kinds of incoming 311-P archive.
// assembleAccountMessageScanners ties archive types 16 and 17 to scanNotices and scanReceipts and
// lists the name rules that lead to those types. Both scanners walk the listed members in order,
// check that the bank part of a name is this bank's, unpack, and write their findings into the
// shared entry e and its row queue e.PQFNS. scanNotices hands each unpacked text to fileNotice,
// while scanReceipts hands receipts to fileAccReceipt, opening nested archives first where the
// archive name calls for it. Since one entry serves the whole archive, its single-valued fields
// keep what the last member set.
const std::string kPrefix = "311П - ";

std::string recipientName(int32_t subtype) {
    return subtype == 1 ? "ФНС" : subtype == 2 ? "ПФ" : subtype == 3 ? "ФСС" : "???";
}

// The dated folder of a message in the save folder: its characters 18-25 as year\month\day\,
// only when they are digits (a name never leads the path anywhere else).
std::string savedFolder(cEXD& exd, std::string_view name) {
    const std::string d = intake::chars(name, 18, 25);
    // A name too short to hold all eight characters gives an empty folder too, so the caller's row
    // simply carries no path.
    if (d.size() != 8 || d.find_first_not_of("0123456789") != std::string::npos)
        return {};
    // With 20240315 in those positions the result is the save path followed by 2024\03\15\. The
    // save path is joined as it stands, so it has to end with its own separator.
    return exd.SZFNSSAVEPATH.str() + d.substr(0, 4) + "\\" + d.substr(4, 2) + "\\" +
           d.substr(6, 2) + "\\";
}

// "... не для вас": logged and shown; false when the bank part is another bank's.
bool forThisBank(cEXD& exd, const std::string& name, const std::string& bankPart) {
    // Names carry five characters of the bank code, so only characters 5-9 of the configured one
    // are compared: 123456789 gives 56789. The comparison is exact, so a bank part cut short by a
    // short name does not match.
    const std::string mine = intake::chars(exd.SZBANKBIC.view(), 5, 9);
    if (bankPart == mine)
        return true;
    const std::string text = "Архивный файл \"" + name + "\" не для вас|БИК банка в имени файла " +
                             bankPart + " не совпадает в устанвкой " + mine;
    exd.mLog(kPrefix + " " + text, 1);
    message("Отладка", text, Icon::Warning);
    return false;
}

// Appends to the result text instead of replacing it, so the signature results that fileNotice
// added earlier stay in front of the count.
void addRecords(QAR& e, int32_t count) {
    e.SZRESULTAT = e.SZRESULTAT.str() + " Записей " + std::to_string(count);
}

// One notice: its rows (a heading and one row per message it lists) and its mail.
void fileNotice(ExdIntakeService& in, QAR& e, const qArjList& m, const std::string& name,
                std::string text, Queue<tqFnsRow>& rows) {
    cEXD& exd = in.exd();
    std::string R;
    // Keep this copy ahead of checkSign: quarantine must store the notice as it arrived, with its
    // signature, while the rest of the function works on the stripped text.
    const std::string received = text; // the check strips the signature
    const int rc = in.checkSign(text, 1, R);
    if (rc != 0) {
        exd.mLog(kPrefix + " mCheckMEMSignEx вернул ошибку " + R + " " + name, 1);
        ExdQuarantine q(exd);
        (void)q.keep(q.receivedFolder(trimmedRight(e.NAME.view()), e.ID_LIST), name, received,
                     ExdQuarantine::kBadSignature, kPrefix);
    } else
        exd.mLog("----Подпись верна " + R, 1);
    // Added for accepted and refused notices alike, so an archive of several notices gathers one
    // signature result per notice in the entry.
    e.SZRESULTAT = e.SZRESULTAT.str() + " " + R;
    e.ARJDATE = m.DDATE;
    e.ARJTIME = m.TTIME;
    // The type fields are set before the signature result is acted on, so an entry with a refused
    // notice is still classed as a 311-P one.
    e.LTYPE = 6;
    e.LSUBTYPE = 1;
    e.SZTIED = "1";
    e.FXML = 1;
    // A notice refused is its head row alone, kept out of every binding.
    auto refused = [&](const std::string& state, const std::string& reason) {
        // Besides building the row, the lambda marks the whole entry as failed. The caller still
        // has to add the returned row to the queue.
        e.FOK = -1;
        tqFnsRow head;
        head.STR = "ФНС счета. Отбойка ТУ";
        head.LEVEL = 1;
        setRowStyles(head, 3);
        head.STR1 = name;
        head.SZSTR2 = state;
        head.SZRESULT = state + ": " + reason;
        return head;
    };
    // Leaving here comes before setEntryData, the parser and the mail, so nothing from an
    // unaccepted text reaches the entry's data. The row is still added, and scanNotices still
    // counts the notice.
    if (rc != 0) {
        // Not the office's word.
        tqFnsRow head = refused("Подпись не принята", R);
        head.SZSIGNEDBY = R;
        rows.add(head);
        return;
    }
    // The text ends at its first zero byte, if it has one: ten bytes with a zero in the seventh
    // place give a string of six. The parser, the entry data and the mail all get this same cut
    // text.
    const std::string plain(text.data(), strnlen(text.data(), text.size()));
    // This replaces the data of the entry, which held the archive until now. scanNotices therefore
    // unpacks from its own copy, and after several notices the entry holds the last text stored.
    in.setEntryData(e, plain);

    tqKvtTuArh g;
    std::string why;
    if (mParse_KVT_TU_ARH_ES(exd, plain, g, &why) != 0) {
        // A notice that cannot be read whole binds nothing and sends no mail.
        mFreeGroupQueue(g);
        exd.mLog(kPrefix + " Уведомление " + name + " не прочитано: " + why, 1);
        rows.add(refused("Уведомление не прочитано", why));
        return;
    }

    // Zero stands for "no form found": the lookup has to change it before any mail is made. The
    // mail also needs the handler to be registered; without either, the notice is still filed
    // below.
    int32_t formId = 0;
    char formName[256] = {};
    exd.journal().mGetFormByType_Short(6, formId, 0, formName, sizeof formName);
    if (formId != 0)
        if (auto* h = exd.modules().handler<cExdTaxAccountsHandler>())
            h->mail().mAdd_311P_Uv(formId, formName, plain, name);

    // Any verdict other than 1 becomes -1, and the row style follows it: 2 for accepted, 3 for
    // rejected. The mail above goes out before this, so it does not depend on the verdict.
    e.FOK = g.FOK == 1 ? 1 : -1;
    const int32_t s = e.FOK == 1 ? 2 : 3;
    const std::string arh = g.ARH.str();
    // The archive name without its extension: ABC.ARJ gives ABC. With no dot, find returns npos
    // and substr keeps the whole name. The heading and the message rows share this value.
    const std::string a = arh.substr(0, arh.find('.'));
    tqFnsRow head;
    head.STR = "ФНС счета. Отбойка ТУ";
    head.LEVEL = 1;
    setRowStyles(head, s);
    head.STR1 = std::string(trimRight(arh));
    head.SZSTR2 = a;
    rows.add(head);
    // The journal date followed by the time as six digits, so 9:05:07 adds 090507. A zero date
    // leaves the whole string empty, whatever the time says.
    const std::string date =
        g.LDATE ? journalDate(g.LDATE) +
                      [&] {
                          Hms t = hmsFromClock(g.LTIME);
                          // Six digits and the closing zero need seven bytes, so two-digit hours,
                          // minutes and seconds fit.
                          char b[8];
                          std::snprintf(b, sizeof b, "%02d%02d%02d", t.hour, t.minute, t.second);
                          return std::string(b);
                      }()
                : std::string();
    // The list of messages may be absent; the notice then leaves its heading alone in the rows.
    if (g.GNAME.PQ311P_UV_XML_ES)
        for (const tqTuArhEs& es : *g.GNAME.PQ311P_UV_XML_ES) {
            tqFnsRow r;
            r.STR = es.NAME_ES.view();
            r.SZFN = es.NAME_ES.view();
            r.LEVEL = 2;
            setRowStyles(r, s);
            r.FLAG = 1;
            r.SZORIGINMESS = es.NAME_ES.view();
            // The folder comes from the date inside the message name, not from the notice's own
            // date.
            r.SZORIGINFILE = savedFolder(exd, es.NAME_ES.view());
            r.STR1 = g.REZ_ARCH.view();
            r.SZRESULT = g.REZ_ARCH.view();
            r.SZDATE = date;
            r.SZFNTR = a;
            rows.add(r);
        }
    // Has to stay after the loop, which reads the message list held in the group.
    mFreeGroupQueue(g);
}

// Archive type 16: the territorial office's notices, one per member.
int scanNotices(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    e.FOK = 1;
    e.ID_SENT = -1;
    int32_t count = 0;
    // The archive stays apart from the notice texts that replace the entry's data.
    const std::string archive(e.PTR ? e.PTR : "", e.PTR && e.LSIZE > 0 ? e.LSIZE : 0);
    // src only borrows the copy's bytes in the shape unpack expects. The string is declared first
    // and must stay unchanged while src is in use.
    QAR src;
    src.PTR = const_cast<char*>(archive.data());
    src.LSIZE = int32_t(archive.size());
    // Stays null until a notice has been unpacked, so an archive that yields none leaves the
    // entry's existing rows untouched.
    Queue<tqFnsRow>* rows = nullptr;
    // With transport type "2" no member is looked at, yet the entry still gets its title and a
    // count of 0 below.
    if (exd.SZTRANSPORTTYPE.view() != "2") {
        for (const qArjList& m : list) {
            // Levels 1 and -1 mark the archive's own heading entry, which has nothing to unpack.
            if (m.LEVEL == 1 || m.LEVEL == -1)
                continue;
            const std::string name(trimRight(m.SZFN.view()));
            std::size_t bankAt = 0;
            // The name length tells where the five-character bank part starts, counting from 1: 24
            // gives characters 6-10, 23 gives 5-9, 20 gives 4-8. The lengths match those in the UV
            // header rules at the end of the file.
            switch (name.size()) {
            case 24:
                bankAt = 6;
                break;
            case 23:
                bankAt = 5;
                break;
            case 20:
                bankAt = 4;
                break;
            default:
                message("Уведомление ТУ не разобрано",
                        "Имя файла уведомления не той длины, уведомления архива дальше не "
                        "разобраны: " +
                            name + "||Подробности: mScanKVT_ARJ_onType_FNS_311P_Uv||Неверная "
                                   "длина имени файла " +
                            std::to_string(name.size()) + "|" + name);
                break;
            }
            // The breaks above leave only the switch. This one ends the loop, so an unknown length
            // stops the members that follow, while notices already filed stay.
            if (!bankAt)
                break;
            // The six characters right after the bank part are a two-digit year, month and day. In
            // a 24-character name they are 11-16, and 240315 becomes 15 March 2024. Fewer than six
            // characters give a zero date.
            const std::string d = intake::chars(name, bankAt + 5, bankAt + 10);
            e.LDATE_GF = d.size() == 6 ? dateFromYmd(2000 + std::atoi(d.substr(0, 2).c_str()),
                                                     std::atoi(d.substr(2, 2).c_str()),
                                                     std::atoi(d.substr(4, 2).c_str()))
                                       : 0;
            // A notice for another bank ends the scan of the archive, whereas a failed unpack
            // below skips just that member.
            if (!forThisBank(exd, name, intake::chars(name, bankAt, bankAt + 4)))
                break;
            e.SZUV = name;
            std::string text;
            if (in.unpack(src, m, text) != 0) {
                exd.mLog(kPrefix + "Ошибка встроенного UnArj: " + name, 1);
                continue;
            }
            exd.mLog(kPrefix + "Файл разархивирован: " + name, 1);
            if (!rows) {
                // Done once per archive, before the first notice is filed. Clearing the pointer
                // after the delete keeps it from dangling while makeRows builds the new queue.
                delete e.PQFNS;
                e.PQFNS = nullptr;
                rows = &makeRows<tqFnsRow>(e.PQFNS);
            }
            fileNotice(in, e, m, name, std::move(text), *rows);
            // Counts the notices that were unpacked, refused ones included.
            ++count;
        }
    }
    e.SZOKUD = kPrefix + " Uv";
    addRecords(e, count);
    return 0;
}

// Archive type 17: the receipts of the tax service, the pension fund or the social insurance
// fund, as members or inside nested archives.
int scanReceipts(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    cUnArj& arj = in.arj();
    exd.mWriteLog("mScanKVT_ARJ_onType_FNS_311P_N", 1);
    e.LTYPE = 6;
    e.SZTIED = "2";
    e.FXML = 1;
    // Unlike in scanNotices, the old rows are dropped at once, so even an archive that yields no
    // receipt ends with a fresh queue.
    delete e.PQFNS;
    e.PQFNS = nullptr;
    Queue<tqFnsRow>& rows = makeRows<tqFnsRow>(e.PQFNS);
    // The heading entry decides how the members after it are read: Plain members are receipts
    // themselves, Nested ones are archives of receipts. Until a heading sets it, members are
    // counted but not opened.
    enum class Mode { None, Plain, Nested } mode = Mode::None;
    std::string P, bankPart;
    int32_t S = 0, count = 0;
    // Each heading sets S back to 1 before the receipts under it are filed, as S is passed on to
    // fileAccReceipt with every receipt.
    auto heading = [&](const std::string& second) {
        S = 1;
        tqFnsRow h;
        h.STR = P + " квитанция";
        h.LEVEL = 1;
        setRowStyles(h, 1);
        h.STR1 = std::string(trimRight(e.NAME.view()));
        h.SZSTR2 = second;
        rows.add(h);
    };
    // Built anew for each receipt because P is known only once the archive's heading entry has
    // been read.
    auto way = [&] {
        return AccReceiptWay{.queries = false,
                             .recipient = P,
                             .badSignHead = kPrefix + " mCheckMEMSignEx вернул ошибку ",
                             .nameAfterBadSign = true,
                             .codeResult = true};
    };
    for (const qArjList& m : list) {
        const std::string name(trimRight(m.SZFN.view()));
        exd.mLog(kPrefix + " " + name, m.LEVEL);
        // The archive's own entry comes here, and its name settles the mode, the recipient and the
        // bank part. It must come before the members, which rely on all three.
        if (m.LEVEL == 1 || m.LEVEL == -1) {
            const std::string head = upper1251(intake::chars(name, 1, 2));
            if (head == "GU") {
                if (name.size() == 24) {
                    mode = Mode::Nested;
                    e.LSUBTYPE = 1;
                    bankPart = intake::chars(name, 6, 10);
                } else if (name.size() == 21) {
                    mode = Mode::Nested;
                    // In the 21-character form the fourth letter names the recipient, in either
                    // case: S gives subtype 3 and P gives 2. Any other letter is logged and leaves
                    // the subtype as it was.
                    const char c4 = char(cp1251Upper((unsigned char)name[3]));
                    if (c4 == 'S')
                        e.LSUBTYPE = 3;
                    else if (c4 == 'P')
                        e.LSUBTYPE = 2;
                    else
                        exd.mLog("mScanKVT_ARJ_onType_FNS_311P_N нераспознанный архив " + name, 1);
                    bankPart = intake::chars(name, 5, 9);
                }
            } else if (head == "NN" || head == "ON") {
                mode = Mode::Plain;
                e.LSUBTYPE = 1;
                bankPart = intake::chars(name, 3, 7);
            } else {
                mode = Mode::Nested;
                std::string archiveName, member;
                // The archive name has no known beginning, so the recipient is sought through the
                // name of a file inside. No bank part is taken from the name on this path.
                mF311_ArjNames(list, archiveName, member);
                const int type = mF311_ArchiveTypeByLetter(member);
                if (type == 0) {
                    message("Квитанция не распознана",
                            "Получатель квитанций не определен ни по имени архива, ни по имени "
                            "файла в нем: архив не разобран.||Подробности: "
                            "mScanKVT_ARJ_onType_FNS_311P_N|Начало имени архива ? " +
                                intake::chars(name, 1, 2) + "|" + name + "|" + archiveName + "|" +
                                member);
                    break;
                }
                // Type 5 becomes subtype 1, 9 becomes 2, and any other nonzero type becomes 3.
                e.LSUBTYPE = type == 5 ? 1 : type == 9 ? 2 : 3;
            }
            P = recipientName(e.LSUBTYPE);
            if (e.LSUBTYPE >= 1 && e.LSUBTYPE <= 3)
                e.SZOKUD = kPrefix + " отбойка " + P;
            // An empty bank part means the name did not supply one, and the check is passed over.
            // A mismatch ends the scan, but the record count is still added after the loop.
            if (!bankPart.empty() && !forThisBank(exd, name, bankPart))
                break;
            // A plain archive gets one heading for all its receipts; in a nested one every member
            // gets its own heading further down.
            if (mode == Mode::Plain)
                heading(name);
            continue;
        }
        // Counted before unpacking, so members that fail are included. A nested archive counts as
        // one, however many receipts it holds.
        ++count;
        if (mode == Mode::Plain) {
            std::string block;
            if (in.unpack(e, m, block) != 0) {
                exd.mLog(kPrefix + "Ошибка встроенного UnArj: " + name, 1);
                continue;
            }
            exd.mLog(kPrefix + "Файл разархивирован: " + name, 1);
            fileAccReceipt(in, e, rows, name, std::move(block), S, way());
        } else if (mode == Mode::Nested) {
            // The heading is added before unpacking, so a nested archive that cannot be opened
            // still shows in the rows.
            heading(name);
            std::string outer;
            if (in.unpack(e, m, outer) != 0) {
                exd.mLog(P + " Ошибка встроенного UnArj: " + name, 1);
                continue;
            }
            exd.mLog(P + " Файл разархивирован: " + name, 1);
            Queue<qArjList> inner;
            // Both an unreadable buffer and an empty listing mean the member is not a usable
            // archive; the scan goes on with the next member.
            if (arj.mARJ_ListBuff(outer.data(), uint32_t(outer.size()), inner) != 0 ||
                inner.empty()) {
                exd.mLog(P + " Acc: данные в архиве должны содержать вложенный архив(arj): " + name,
                         1);
                continue;
            }
            // One is taken off for the entry of the nested archive itself, which is listed along
            // with its files: a listing of 4 is logged as 3 files.
            exd.mLog(P + " Acc: Файлов в архиве: " + std::to_string(inner.records() - 1), 1);
            for (const qArjList& r : inner) {
                const std::string rname(trimRight(r.SZFN.view()));
                if (r.LEVEL == 1 || r.LEVEL == -1) {
                    exd.mLog(P + " (2) Архив: " + rname, 1);
                    continue;
                }
                std::string B;
                // The entry r was listed from outer, so its file has to be unpacked from that same
                // unchanged buffer.
                if (unpackNested(arj, outer, r, B) != 0) {
                    exd.mLog(P + " Вложенный архив. Ошибка разархивирования: " + rname, 1);
                    continue;
                }
                exd.mLog(P + " Вложенный архив. Файл разархивирован: " + rname, 1);
                fileAccReceipt(in, e, rows, rname, std::move(B), S, way());
            }
        }
    }
    addRecords(e, count);
    return 0;
}

} // namespace scanners311

void assembleAccountMessageScanners(cEXD& exd) {
    ExdModule m;
    m.name = "311p_notices";
    // The lambdas fit the scanners to the common intakeScan signature and drop the entry queue,
    // which neither scanner uses.
    m.archiveKinds.push_back(
        {.type = 16,
         .name = "mScanKVT_ARJ_onType_FNS_311P_Uv",
         .intakeScan = [](ExdIntakeService& in, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
             return scanners311::scanNotices(in, e, list);
         }});
    m.archiveKinds.push_back(
        {.type = 17,
         .name = "mScanKVT_ARJ_onType_FNS_311P_N",
         .intakeScan = [](ExdIntakeService& in, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
             return scanners311::scanReceipts(in, e, list);
         }});
    // Repeats the type numbers and names given above; keep both places in step when either
    // changes.
    m.ownedArchiveTypes = {{16, "mScanKVT_ARJ_onType_FNS_311P_Uv"},
                           {17, "mScanKVT_ARJ_onType_FNS_311P_N"}};
    using S = ExdArchiveSite;
    using M = ExdArchiveMatch;
    // Each rule leads a name to type 16 or 17. The scanners cut names by position, so a new length
    // here also needs its branch there: notices take 24, 23 or 20 characters, and GU archives 24
    // or 21. The UVAN and UVBN rules set no length, which leaves that check to scanNotices.
    m.archiveRules = {
        // The name in the archive's main header tells a 311-P notice ("UV...") from its receipts
        // ("GU_NN...", "GU_ON...", "NN...", "ON...").
        {.site = S::Header, .match = M::Part, .text = "UV", .type = 16, .length = 24, .rank = 40},
        {.site = S::Header,
         .match = M::Part,
         .text = "GU",
         .type = 17,
         .second = "NN",
         .secondLength = 21,
         .rank = 60},
        {.site = S::Header,
         .match = M::Part,
         .text = "GU",
         .type = 17,
         .second = "ON",
         .secondLength = 21,
         .rank = 70},
        {.site = S::Header,
         .match = M::Begins,
         .text = "UV",
         .type = 16,
         .length = 23,
         .rank = 110},
        {.site = S::Header,
         .match = M::Begins,
         .text = "UV",
         .type = 16,
         .length = 20,
         .rank = 120},
        {.site = S::Header,
         .match = M::Begins,
         .text = "NN",
         .type = 17,
         .length = 21,
         .rank = 130},
        {.site = S::Header,
         .match = M::Begins,
         .text = "ON",
         .type = 17,
         .length = 21,
         .rank = 140},
        // A packed archive's first-level members and the members under them.
        {.site = S::Top, .match = M::Begins, .text = "GU", .type = 17, .length = 24, .rank = 400},
        {.site = S::Top, .match = M::Begins, .text = "NN", .type = 17, .rank = 410},
        {.site = S::Top, .match = M::Begins, .text = "ON", .type = 17, .rank = 420},
        {.site = S::Inner, .match = M::Begins, .text = "UVAN", .type = 16, .rank = 430},
        {.site = S::Inner, .match = M::Begins, .text = "UVBN", .type = 16, .rank = 440},
        // An archive nested in a packed one with an XML second member is a receipt.
        {.site = S::Nested, .match = M::Begins, .text = "", .type = 17, .ext = "XML", .rank = 550}};
    // The territorial office's text notices on the bank's archives (account queries, customs).
    m.uvOnArjParser = [](cEXD& exd, std::string_view text, tqTxtUvOnArj& g,
                         std::vector<std::pair<std::string, std::string>>& files) {
        std::string why;
        const int rc = mFTS_ParseUvText(text, g, files, &why);
        // The reason is logged here, and the parser's code goes back to the caller unchanged.
        if (rc != 0)
            exd.mLog(why, 1);
        return rc;
    };
    // The module is moved away, so everything has to be set on m before this call.
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::tax_accounts
