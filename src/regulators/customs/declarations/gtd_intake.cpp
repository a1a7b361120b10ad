/*
 * Takes in the two customs archive types by describing them to TransportWalk, which walks the
 * outer archive and calls back for its members. For type 10, Declarations keeps the nested archive
 * in the journal entry, then unpacks, decrypts, verifies and reads its declarations one by one
 * into rows of that entry. For type 11, notice parses the text, lists the files it names and
 * updates or creates the journal's group record for the archive concerned. The QAR entry is the
 * state shared by the walk, the callbacks and the summary; refused files are logged and kept
 * aside.
 */
#include "regulators/customs/declarations/gtd_intake.h"
#include "regulators/customs/customs_setting_keys.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_quarantine.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "formats/arj/arj_source.h"
#include "formats/arj/unarj.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/common/plain_name.h"
#include "regulators/customs/common/transport_intake.h"
#include "regulators/customs/declarations/esdt_message.h"
#include "regulators/customs/gtd_group_dummy.h"
#include "regulators/tax_accounts/uv_text.h"

#include <cstring>

namespace tq::modules::customs {

using namespace tq::intake;

namespace {

const std::string kTag = "ФТС-ГТД - ";

// A text longer than this is not kept in its declaration line.
constexpr std::size_t kMaxDeclaration = 95999;

// Empty parts are kept, so positions hold: "DT__A" gives "DT", "", "A".
std::vector<std::string> underscoreParts(std::string_view name) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (;;) {
        const std::size_t cut = name.find('_', at);
        parts.emplace_back(name.substr(at, cut == std::string_view::npos ? name.npos : cut - at));
        if (cut == std::string_view::npos)
            break;
        at = cut + 1;
    }
    // Padded with empty parts to at least eight, so callers may read parts[6] of a short name
    // without testing the count. Longer names keep their further parts.
    parts.resize(std::max<std::size_t>(parts.size(), 8));
    return parts;
}

// Replaces the entry's block with a copy of data. The old block is freed first, so data must not
// point into it.
void keepBlock(cEXD& exd, QAR& e, std::string_view data) {
    exd.PCIO->mHeapFree(e.ARJPTR);
    // One byte more than the data, left zero as an end mark and not counted in ARJSIZE: 5 bytes of
    // data take a block of 6 and give a size of 5. When no memory is given, the pointer stays null
    // and the size becomes 0.
    e.ARJPTR = exd.PCIO->mHeapAlloc(data.size() + 1);
    if (e.ARJPTR) {
        std::memset(e.ARJPTR, 0, data.size() + 1);
        std::memcpy(e.ARJPTR, data.data(), data.size());
    }
    e.ARJSIZE = e.ARJPTR ? int32_t(data.size()) : 0;
}

std::string gtdQuarantine(TransportWalk& w, std::string_view archiveName) {
    const std::string name = cutAtDot(archiveName);
    const std::string base =
        trimmedRight(w.exd.moduleSettings.text(customs_keys::szFTS_406FZ_SavePath));
    if (name.empty() || base.empty() || !fs::isPlainName(name))
        return {};
    return fs::withBackslash(base) + "Quarantine\\" + name + "\\";
}

// Holds what both types share; the entry points add the signature kind, the reader and the
// summary. The callbacks capture the type by value, so they do not depend on this call's
// variables.
TransportKind gtdKind(int32_t type, std::string prefix) {
    TransportKind k;
    k.archiveType = type;
    k.prefix = std::move(prefix);
    k.logTag = kTag;
    k.nameParts = 8;
    k.bankPart = 1;
    k.branchPart = 2;
    k.otherBankBox = type == 10 ? "Отладка 16590" : "Отладка";
    k.otherBranchBox = "Отладка";
    k.datePart = 3;
    k.gate = TransportGate::Skip;
    k.otherMember = unknownMember;
    k.quarantine = gtdQuarantine;
    k.memberReceived = false;
    // Both types are filed under form type 17 and told apart by the subtype: 1 for declarations, 2
    // for notices.
    k.setUp = [type](TransportWalk& w) {
        w.entry.LTYPE = 17;
        w.entry.LSUBTYPE = type == 10 ? 1 : 2;
    };
    // Logs the refusal and keeps the file aside in every case; the box is an addition for one case
    // only.
    k.refuse = [type](TransportWalk& w, const TransportFile& f, const TransportRefusal& why) {
        w.log(" файл не принят (" + why.code + "): " + f.name + " " + why.why);
        w.keepAside(f, TransportWalk::quarantineReason(why));
        // The declaration archive whose own signature fails is shown to the operator.
        if (type == 10 && f.level == 1 && why.code == "04")
            message("Подпись архива ГТД не подтверждена",
                    "Архив " + f.name + " не принят: подпись не подтверждена.||Подробности: " +
                        trimmedRight(w.entry.SZRESULTAT.view()),
                    Icon::Warning);
    };
    return k;
}

// Type 10: the declarations of one nested archive.
struct Declarations {
    long nested = 0; // entries of the last nested archive listed, its own included

    // Each call replaces the entry's block, count and rows, so the entry describes the member
    // handled last.
    void member(TransportWalk& w, TransportFile& f) {
        cEXD& exd = w.exd;
        QAR& e = w.entry;
        e.SZGTD_ESDT = cutAtDot(f.name);
        e.LTYPE = 17;
        e.ARJDATE = f.date;
        e.ARJTIME = f.time;
        e.ARJCOUNT = 0;
        keepBlock(exd, e, f.data);
        w.appendResult(f.signer);
        // The declarations are read from the entry's copy of the archive; the member's own
        // copy is released.
        std::string_view data = f.data;
        // With the block in place the member's string is emptied, so a large archive is not held
        // twice. If the block could not be had, data goes on pointing at f.data, which then stays
        // untouched.
        if (e.ARJPTR) {
            std::string().swap(f.data);
            data = {e.ARJPTR, std::size_t(e.ARJSIZE)};
        }
        // Data that do not start as an archive are not handed to the lister, which would ask
        // the operator about them.
        const bool arj = data.size() > 2 && static_cast<unsigned char>(data[0]) == 0x60 &&
                         static_cast<unsigned char>(data[1]) == 0xEA;
        const std::size_t entries = arj ? nestedEntries(data) : 0;
        if (entries == 0) {
            w.log("данные в архиве должны содержать вложенный архив(arj): " + f.name, false);
            return;
        }
        // The old rows are deleted and the pointer cleared before makeRows sets up the new queue.
        delete e.PQFTS_GTD_IN;
        e.PQFTS_GTD_IN = nullptr;
        Queue<tqFtsGtdRow>& rows = makeRows<tqFtsGtdRow>(e.PQFTS_GTD_IN);
        tqFtsGtdRow head;
        head.STR = f.name;
        head.LEVEL = 1;
        head.SZRESULT = f.signer;
        rows.add(head);
        // One line a declaration: the room for them taken at once, not by doubling.
        rows.items().reserve(rows.records() + entries);
        // The count includes the nested archive's own entry. With 3 declarations entries is 4: the
        // log says 3 files, and there is room for the head row and 4 more.
        nested = long(entries);
        w.log(" Файлов в архиве: " + std::to_string(nested - 1));
        // Four lines a declaration, in room taken at once.
        exd.mReserveLog(4 * entries);
        // src only borrows the archive's bytes to give unpack its source. Both pointers are
        // cleared after the walk so that src does not go out of scope still holding a block it
        // does not own.
        QAR src;
        src.PTR = const_cast<char*>(data.data());
        src.LSIZE = int32_t(data.size());
        // The listing read again, each declaration unpacked and read as it comes.
        std::size_t i = 0;
        (void)walkArjBuff(
            data.data(), uint32_t(data.size()),
            [&](const qArjList& m) {
                // Counted before the skip, so the logged number is the place in the listing, with
                // the archive's own entry included.
                ++i;
                if (std::abs(m.LEVEL) == 1)
                    return;
                const std::string name = trimmedRight(m.SZFN.view());
                w.log(std::to_string(i) + " Запись во вложенном архиве: " + name);
                std::string block;
                // A declaration that cannot be unpacked is logged and passed over; the walk goes
                // on with the next one.
                if (w.in.unpack(src, m, block) != 0) {
                    w.log("Вложенный архив. Ошибка разархивирования: " + name);
                    return;
                }
                w.log("Вложенный архив. Файл разархивирован: " + name);
                TransportFile d;
                d.name = name;
                d.archive = f.name;
                d.data = std::move(block);
                d.date = m.DDATE;
                d.time = m.TTIME;
                declaration(w, rows, d);
            },
            false);
        src.PTR = nullptr;
        src.PSTR = nullptr;
    }

    // Takes one unpacked file through name check, decryption, signature check and reading, in that
    // order. A file that drops out on the way adds no row and does not raise ARJCOUNT.
    void declaration(TransportWalk& w, Queue<tqFtsGtdRow>& rows, TransportFile& d) {
        cEXD& exd = w.exd;
        QAR& e = w.entry;
        const std::vector<std::string> parts = underscoreParts(d.name);
        // The list file is told by its whole first part, before the test for names starting with
        // "DT".
        if (parts[0] == "RESDT") {
            w.log(" файл со списком пропускаем " + d.name);
            return;
        }
        if (d.name.rfind("DT", 0) != 0) {
            w.log(" файл не распознан " + d.name);
            return;
        }
        cExdKeys keys(exd);
        std::string decrypted;
        if (keys.mDecryptn(d.data, 6, decrypted) != 0) {
            w.log(" mDeCryptMemAsFile вернул ошибку " + d.name);
            d.received = d.data; // a failed decryption leaves the data as they came
            w.keepAside(d, ExdQuarantine::kNotDecrypted);
            return;
        }
        w.appendResult(decrypted);
        // Copied before checkSign is given d.data, so received holds the decrypted bytes whatever
        // the check does to the buffer.
        d.received = d.data;
        std::string R;
        if (w.in.checkSign(d.data, 5, R) != 0) {
            // An unverified declaration is neither read nor answered: it is kept aside.
            w.log(" mCheckMEMSignEx вернул ошибку " + R + " " + d.name);
            w.appendResult(R);
            w.keepAside(d, ExdQuarantine::kBadSignature);
            return;
        }
        w.log("----Подпись верна " + R, false);
        tqFtsGtdRow r;
        r.LEVEL = 2;
        r.SZRESULT = R;
        r.SZFN = d.name;
        // The bank's own numbers serve as a start; once the message is read, the receiver's
        // numbers from it take their place. A text too long to be kept leaves these standing.
        r.SZRNKO = trimmedRight(exd.SZBANKREGN.view()) + trimmedRight(exd.SZNUMFIL.view());
        // For a name with fewer than seven parts parts[6] is empty, and the value is plain "DT".
        r.SZOKUD = "DT" + parts[6];
        r.SIZE = int32_t(d.data.size());
        r.SZSIGN = R;
        r.LSTATUS = 1;
        w.log("Сообщение от ФТС ГТД Буфер " + d.name, false);
        // 95999 bytes are still kept, 96000 are not. The row is added either way, but without
        // text, dates and the receiver's numbers, and the operator is told.
        if (d.data.size() > kMaxDeclaration) {
            const std::string size = "Резмер буффера слишком мал|pqAR.pqFTS_GTD_In.szBUFF|Необходимо " +
                                     std::to_string(d.data.size());
            w.log(" " + size);
            message("Декларация не сохранена",
                    "Текст декларации " + d.name + " длиннее " + std::to_string(kMaxDeclaration) +
                        " байт: строка принята без текста.||Подробности: " + size,
                    Icon::Warning);
        } else {
            // The text goes into the row before it is read, so it is there for viewing even when
            // the reading fails.
            r.SZBUFF = d.data;
            GFTS_GTD_DT g;
            // A declaration not read whole is kept with its row: the bank's receipt on it refuses.
            if (mFTS_ReadESDT_BNK(exd, d.data, g) != 0)
                w.log(" сообщение прочитано не целиком, квитанция банка - отказ " + d.name);
            r.SZRNKO = trimmedRight(g.RCP_ESDT_REGN_B.view()) + trimmedRight(g.RCP_ESDT_FIL_B.view());
            r.SZDATE = journalDate(g.LDATE);
            r.LDATE = g.LDATE;
            r.LTIME = g.LTIME;
            r.DDATE = d.date;
            r.TTIME = d.time;
        }
        // Moved, not copied, as the row may carry a text of up to 95999 bytes.
        rows.items().push_back(std::move(r));
        ++e.ARJCOUNT;
    }
};

// Type 11: the notice, and the group file of the archive it is about.
void notice(TransportWalk& w, TransportFile& f) {
    // The steps that touch the journal come after the parse. A known group is only updated; an
    // unknown one needs a form of type 17, a plain archive name and the archive on disk before a
    // group is added and the sent files are tied to it.
    cEXD& exd = w.exd;
    QAR& e = w.entry;
    e.SZGTD_ESDT = cutAtDot(f.name);
    keepBlock(exd, e, f.data);
    e.ARJDATE = f.date;
    e.ARJTIME = f.time;
    w.appendResult(f.signer);
    std::vector<std::pair<std::string, std::string>> files;
    // Cleared first, so that no figure of an earlier notice stays in the entry.
    e.GTXT_UVONARJ = tqTxtUvOnArj();
    if (std::string why; tax_accounts::mFTS_ParseUvText_Keys(f.data, e.GTXT_UVONARJ, files,
                                                             &why) != 0) {
        // Not read whole: nothing of the bank's records changes.
        w.log(" уведомление не прочитано: " + why);
        e.FOK = -1;
        return;
    }
    delete e.PQARJLISTOFFILE;
    e.PQARJLISTOFFILE = nullptr;
    Queue<tqArjFileRow>& listed = makeRows<tqArjFileRow>(e.PQARJLISTOFFILE);
    for (const auto& [key, line] : files) {
        tqArjFileRow r;
        r.OKUD = key;
        r.SZFN = line;
        listed.add(r);
    }
    // Sorted by the key once all lines are in, so the list does not depend on their order in the
    // notice.
    listed.sortBy(
        [](const tqArjFileRow& a, const tqArjFileRow& b) { return a.OKUD.view() < b.OKUD.view(); });
    const tqTxtUvOnArj& uv = e.GTXT_UVONARJ;
    // Upper case in code page 1251, as this name is what the journal is searched for and what a
    // new group is stored under.
    const std::string arj = upper1251(trimmedRight(uv.SZFNARJ.view()));
    std::string reserve;
    // Besides the number, the search fills reserve with the group's packed figures. 0 means no
    // such group, and a notice that names no archive is not searched for.
    e.ID_GF = arj.empty() ? 0 : exd.journal().mGet_ID_GF_szGF_Type(arj, 8, reserve);
    GGTD_DUMMY g = mGF_Dummy2Group(reserve);
    // The figures that come from the notice alone, shared by the update and the new group so that
    // both set the same fields.
    auto noticeFigures = [&uv](GGTD_DUMMY& d) {
        d.LDATEIN = uv.LDATEARJ;
        d.LTIMEIN = uv.LTIMEARJ;
        d.LDATE3 = uv.LDATEUV;
        d.LTIME3 = uv.LTIMEUV;
        d.LRESULT = uv.LRESULT;
    };
    // g was unpacked from the group's stored figures, so those the notice does not give, such as
    // the report date and the count, are written back unchanged. The linking of sent files below
    // is not done here.
    if (e.ID_GF != 0) {
        g.LSIZEARJ = uv.LFILESIZE;
        noticeFigures(g);
        exd.journal().mUpdate_GF_Dummy(e.ID_GF, mGF_Group2Dummy(g));
        return;
    }
    int32_t formId = 0;
    char formName[256] = {};
    exd.journal().mGetFormByType_Short(17, formId, 0, formName, sizeof formName);
    // Without a form the sent files could not be searched for, so this stops before a group is
    // added.
    if (formId == 0) {
        message("Сообщения ФТС не привязаны",
                    "Сообщения ФТС о ГТД не привязаны: заведите форму с типом \"ФТС прием ГТД\" "
                    "в списке форм.||Подробности: ФТС - ГТД (406-ФЗ)||Не заведена форма с типом "
                    "\"ФТС прием ГТД\"|"
                    "Программа не может привязать сообщения к ID_Form");
        return;
    }
    // The name comes from the notice's text and is about to become part of a path, so anything but
    // a plain file name ends here.
    if (!fs::isPlainName(arj)) {
        w.log(" имя архива в уведомлении не принято: " + arj);
        return;
    }
    // The bank's archive is looked for in its dated archive folder; the operator is told what
    // was looked for and found (a run without a window logs the boxes).
    const int32_t report = dateOf8(chars(arj, 17, 24));
    std::string folder = trimmedRight(exd.moduleSettings.text(customs_keys::szFTS_406FZ_SavePath)),
                dated;
    exd.mGetDatePath(folder, report, dated);
    // The archive lies in a folder of its own name inside the dated one: X.ARJ is looked for as
    // X\X.ARJ there.
    const std::string path = fs::withBackslash(dated) + cutAtDot(arj) + "\\" + arj;
    message("", "Исправленя - надо искать ARJ файл в архивной папке и взять его дату и время "
                "создания| " +
                    path);
    fs::Info info;
    // A missing archive ends the work with ID_GF still 0, since the new group needs the file's
    // date and time.
    if (!fs::stat(path, info).ok()) {
        w.log(" НЕ существует " + path);
        message("", "НЕ существует " + path);
        return;
    }
    w.log(" Существует " + path);
    message("", "Существует " + path + "|" + dateText(info.date, "@d06.", true) + "|" +
                    dateText(info.time, "@t04", true) + "|Размер|" +
                    std::to_string(int64_t(info.size) - 98) + "|" + std::to_string(uv.NREC));
    // Starts from an empty record, as there are no stored figures to keep: the date and time come
    // from the file, the size and count from the notice.
    g = GGTD_DUMMY();
    g.LDATEREPORT = report;
    g.LDATEARJ = info.date;
    g.LTIMEARJ = info.time;
    g.LSIZEARJ = uv.LFILESIZE;
    g.LCOUNT = uv.NREC;
    noticeFigures(g);
    e.ID_GF = exd.journal().mAdd_EXDGF_Group(arj, report, mGF_Group2Dummy(g), 8);
    // Without a group number there is nothing to tie the sent files to.
    if (e.ID_GF == 0)
        return;
    const std::string bank = exd.mBankIdentity(cEXD::BankIdentity::NumFil8);
    for (const tqArjFileRow& r : listed) {
        // Each listed key is looked up among the files sent under this form by this bank; a key
        // with no match is passed over and the rest are still linked.
        const int32_t id = exd.journal().mFindPrevSent_List(r.OKUD.view(), 0, formId, bank);
        if (id != 0)
            exd.journal().mUpdate_EXDSent_ID_GF(id, e.ID_GF);
    }
}

} // namespace

// Returns 0 whatever the walk met; the outcome is left in the entry and the log.
int mScanKVT_ARJ_onType_FTS_GTD(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list) {
    Declarations d;
    TransportKind k = gtdKind(10, "ESDT");
    k.signKind = 5;
    // The callbacks hold d by reference. That holds good because the walk is run below, before d
    // goes out of scope, and it lets the summary use the count that member left.
    k.read = [&d](TransportWalk& w, TransportFile& f) { d.member(w, f); };
    k.summary = [&d](TransportWalk& w) {
        w.entry.SZOKUD = kTag + " ARJ";
        w.appendResult("Записей " + std::to_string(d.nested - 1));
    };
    TransportWalk(in, entry, k).run(list);
    return 0;
}

// Also returns 0 in every case. No object is needed for the reader, as notice leaves its results
// in the entry and the journal.
int mScanKVT_ARJ_onType_FTS_GTD_UVKESDT(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list) {
    TransportKind k = gtdKind(11, "UVKESDT");
    k.signKind = 1;
    k.read = notice;
    k.summary = [](TransportWalk& w) {
        w.entry.SZOKUD = kTag + " UvKESDT";
        w.appendResult("Записей -1");
    };
    TransportWalk(in, entry, k).run(list);
    return 0;
}

} // namespace tq::modules::customs
