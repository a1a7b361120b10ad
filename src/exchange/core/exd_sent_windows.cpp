// The exchange object's side of the windows over sent records and receipts: the window calls
// through the bound ExdSentWindows, and what those windows need of the journal (the sent
// list of a form and its order, the choice of a sent record, the sent-report view's texts,
// the save of an edited record).
#include "exchange/core/exd_sent_windows.h"

#include "common/misc.h"
#include "common/tcio.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_sent_view.h"
#include "exchange/core/exd_windows.h"
#include "exchange/core/journal_lock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/isam/isam_file.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <climits>
#include <cstdint>

namespace tq {

namespace {


// The text up to and including the first occurrence of `mark`; the whole text without one.
std::string upToMark(const std::string& text, std::string_view mark) {
    // With the mark "\r\n\r\n", "head\r\n\r\ntail" gives "head\r\n\r\n": the mark itself stays in
    // the result.
    std::size_t at = text.find(mark);
    return at == std::string::npos ? text : text.substr(0, at + mark.size());
}

// Up to the end of the first line that contains "Оператор ".
std::string upToOperator(const std::string& text) {
    std::size_t at = text.find("Оператор ");
    if (at == std::string::npos)
        return text;
    // The search for the line end starts at the found word, so earlier lines are kept whole. The 2
    // added below keeps the "\r\n" itself; a last line without one means the whole text is
    // returned.
    std::size_t eol = text.find("\r\n", at);
    return eol == std::string::npos ? text : text.substr(0, eol + 2);
}

// A receipt file of the archive as CP1251 text ("" when it cannot be read). Only a plain
// file name is looked for in the folder.
std::string archiveText(const std::string& folder, const std::string& name) {
    // The name comes from journal records and is joined to the folder as it stands, so a name with
    // a path in it is turned away before any file is opened.
    if (name.empty() || !fs::isPlainName(name))
        return {};
    std::string raw;
    if (!fs::readAll(folder + name, raw))
        return {};
    // The cut comes before the conversion and before the callers look for their end mark. A mark
    // that lies beyond 8,047 bytes is therefore not found, and the caller gets the whole cut text.
    if (raw.size() > 8047)
        raw.resize(8047);
    return cp866ToCp1251(raw);
}

} // namespace

int cEXD::mSentByForm(int32_t idList) {
    // Checked before mInit(), so a call without a form tells the operator so and does not start
    // the exchange object.
    if (idList == 0) {
        message("Список отправленных не открыт",
                "Форма не выбрана: выберите форму в списке форм.||Подробности: p_ID_List = 0",
                Icon::Warning);
        return 0;
    }
    if (mInit() != 0)
        return 0;
    // With no windows bound the call falls through to the same 0 as a closed window, so a caller
    // cannot tell the two apart.
    if (ExdSentWindows* w = ExdSentWindows::bound())
        w->mSentByForm(*this, idList);
    return 0;
}

int cEXD::mSent(int32_t idList, std::string_view OKUD) {
    mInit();
    if (ExdSentWindows* w = ExdSentWindows::bound())
        w->mSent(*this, idList, OKUD);
    return 0;
}

int cEXD::mSent_EI_Window() {
    mInit();
    if (ExdSentWindows* w = ExdSentWindows::bound())
        w->mSent_EI_Window(*this);
    return 0;
}

int cEXD::mViewSent(int32_t idSent) {
    if (idSent == 0)
        return 0;
    mInit();
    if (ExdSentWindows* w = ExdSentWindows::bound())
        w->mViewSent(*this, idSent);
    return 0;
}

int cEXD::mView_GF(int32_t idGF) {
    mInit();
    if (ExdSentWindows* w = ExdSentWindows::bound())
        w->mView_GF(*this, idGF);
    return 0;
}

int32_t cEXD::mSelectSent(std::string_view OKUD, std::string_view RNKO, std::string_view DTMO) {
    mInit();
    ExdSentWindows* w = ExdSentWindows::bound();
    // 0 stands both for "no record chosen" and for "no windows bound"; a caller has to treat it as
    // no choice.
    return w ? w->mSelectSent(*this, OKUD, RNKO, DTMO) : 0;
}

int cEXD::mManualAccept(tqSecondReceiptEntry& entry) {
    mInit();
    if (ExdSentWindows* w = ExdSentWindows::bound())
        w->mManualAccept(*this, entry);
    return 0;
}

int cEXD::mPrintSetupWindow(std::string_view title, std::string& printer, int32_t& copies,
                            int32_t& preview) {
    ExdSentWindows* w = ExdSentWindows::bound();
    return w ? w->mPrintSetupWindow(title, printer, copies, preview) : 0;
}

int cEXD::mPrintKVTSetupWindow(std::string_view title, std::string& printer, int32_t& copies,
                               int32_t& preview, int32_t& fromFiles) {
    ExdSentWindows* w = ExdSentWindows::bound();
    return w ? w->mPrintKVTSetupWindow(title, printer, copies, preview, fromFiles) : 0;
}

int cEXD::mSelectKeyWindow(std::string& key, std::size_t size, int32_t mode, int32_t kind,
                           std::string_view folder, std::string_view partnerKey,
                           std::string_view partnerSetting) {
    // Kinds other than 1 and 2 are turned away before the window is asked, and `key` stays as it
    // was.
    if (kind != 1 && kind != 2)
        return 0;
    ExdSentWindows* w = ExdSentWindows::bound();
    // The window works on a copy. `key` is written after an answer of 1, so a cancelled choice
    // cannot leave a half-changed key with the caller.
    std::string chosen = key;
    if (!w ||
        w->mSelectKeyWindow(*this, chosen, mode, kind, folder, partnerKey, partnerSetting) != 1)
        return 0;
    // `size` is counted like a character buffer with its terminator: a size of 13 keeps at most 12
    // characters, and 0 gives an empty key instead of wrapping around below zero.
    key = leftChars(chosen, size ? size - 1 : 0);
    return 1;
}

int cEXD::mSelectKey(std::string& key, std::size_t size, int32_t kind, std::string_view folder) {
    return mSelectKeyWindow(key, size, 0, kind, folder);
}

int cEXD::mLoadKeyLists(int32_t emptyFirst) {
    if (mInit() != 0)
        return 0;
    // With `emptyFirst` 0 the lists are not emptied here before the scan, so what they hold is
    // handed to it as it is. The lists belong to the exchange object and are shared by its users.
    if (emptyFirst) {
        PQSIGNEXT->free();
        PQCRYPTEXT->free();
    }
    std::vector<std::pair<std::string, std::string>> folders{{SZBASEDIR.str(), ""},
                                                             {SZKFMPATH.str(), "B:"}};
    // The second base folder is added when it differs from the first one; otherwise the same
    // folder would stand in the list twice and be scanned twice.
    if (detail::compareText(SZBASEDIRFNS.view(), SZBASEDIR.view(), true) != 0)
        folders.emplace_back(SZBASEDIRFNS.str(), "");
    PCCRYPTO->mScanKeyDirs(folders, 0, *PQSIGNEXT, *PQCRYPTEXT);
    return 0;
}

int cEXD::mKeysWindow() {
    mInit();
    // The one answer that is told to the operator is the missing crypto module; other results of
    // the view are dropped.
    if (PCCRYPTO->mViewKeyDirs({{SZBASEDIR.str(), ""}, {SZKFMPATH.str(), "B:"}}) ==
        EXD_NOT_AVAILABLE)
        message("Верба - OW", "Криптографический модуль не подключен", Icon::Warning);
    return 0;
}

int cEXD::mSelectKey_Fill(int32_t mode, int32_t kind, std::string_view folder,
                          Queue<tqExdKey>& sign, Queue<tqExdKey>& crypt) {
    mInit();
    // Both lists are emptied first, so they describe this one folder and nothing from an earlier
    // call.
    sign.free();
    crypt.free();
    std::vector<std::pair<std::string, std::string>> one{{std::string(folder), ""}};
    PCCRYPTO->mScanKeyDirs(one, mode, sign, crypt);
    // Second attempt for a folder where the scan in mode 1 found no signing key. The key number is
    // read from the file DB1\Num, the folder is scanned again in mode 0, and of the signing keys
    // those with that number are kept. The encryption keys of the second scan stay unfiltered. If
    // the file is missing or empty, the results of the first scan stand.
    if (mode == 1 && kind == 2 && sign.empty()) {
        std::string numFile = std::string(folder) + "\\DB1\\Num";
        // The key number is the first characters of a small file: no more than 63 bytes are
        // read, however long the file is.
        char head[64] = {};
        if (fs::exists(numFile) && tcIO().File2Buff(numFile, head, sizeof head, true) > 0) {
            // The key number is at most the first 10 characters; the comparison below is exact, so
            // a blank or line end among them would match no key.
            std::string number = leftChars(std::string_view(head), 10);
            sign.free();
            crypt.free();
            PCCRYPTO->mScanKeyDirs(one, 0, sign, crypt);
            Queue<tqExdKey> kept;
            // Each key is taken by value, so the path can be replaced by that of the number file
            // without touching the list being read.
            for (tqExdKey k : sign)
                if (k.KEY_ID.view() == number) {
                    k.SZPATH = numFile;
                    kept.add(k);
                }
            // When no key has the number, this leaves the signing list empty, though the second
            // scan may have found others.
            sign = kept;
        }
    }
    return 0;
}

int cEXD::mMailRegRequestWindow(int32_t kind, std::string_view folder, std::string_view phone,
                                std::string_view person) {
    if (mInit() != 0)
        return 0;
    ExdSentWindows* w = ExdSentWindows::bound();
    return w ? w->mMailRegRequestWindow(*this, kind, folder, phone, person) : 0;
}

int cEXD::mMailRegRequest(int32_t kind) {
    return mMailRegRequestWindow(kind, {}, {}, {});
}

// ---- Sent lists ------------------------------------------------------------------------------

void cEXD::mSortSentList(Queue<ZN_EXDSent>& q, int32_t choice) {
    // Sorts ascending by one field, which the caller gives as a small function. The text fields
    // are compared as strings, not as dates or times.
    auto by = [&](auto field) {
        q.sortBy([field](const ZN_EXDSent& a, const ZN_EXDSent& b) { return field(a) < field(b); });
    };
    switch (choice) {
    case 0:
        // Choice 0 is the one descending order: the latest DTMO first, and within one DTMO the
        // latest DTMF first. Choices 1 to 6 sort ascending by a single field.
        q.sortBy([](const ZN_EXDSent& a, const ZN_EXDSent& b) {
            int c = a.DTMO.view().compare(b.DTMO.view());
            if (c != 0)
                return c > 0;
            return a.DTMF.view().compare(b.DTMF.view()) > 0;
        });
        break;
    case 1:
        by([](const ZN_EXDSent& r) { return r.ID; });
        break;
    case 2:
        by([](const ZN_EXDSent& r) { return r.OKUD.str(); });
        break;
    case 3:
        by([](const ZN_EXDSent& r) { return r.DTMO.str(); });
        break;
    case 4:
        by([](const ZN_EXDSent& r) { return r.DTMF.str(); });
        break;
    case 5:
        by([](const ZN_EXDSent& r) { return r.DTMR.str(); });
        break;
    case 6:
        by([](const ZN_EXDSent& r) { return r.DTMG.str(); });
        break;
    // An unknown choice leaves the list in the order it was filled.
    default:
        break;
    }
}

int ExdJournal::mFill_qSent_OfForm(int32_t idList, Queue<ZN_EXDSent>& q) {
    // The whole int32_t range serves as "no date limit", so the one range reader does both jobs.
    return mFill_qSent_ByList_inDateRange(idList, INT32_MIN, INT32_MAX, q);
}

int ExdJournal::mFill_qSent_ByIDs(int32_t id, Queue<ZN_EXDSent>& q) {
    q.free();
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    ZN_EXDSent r;
    r.ID = id;
    // Read by the record's ID, so the list ends up with one record or none. A missing record and a
    // journal file that cannot be opened look the same to the caller: an empty list and 0.
    if (f && f->get(1, &r) == isam::Ok)
        q.add(r);
    return 0;
}

int ExdJournal::mFill_qSent_OfOKUD(int32_t idList, std::string_view OKUD, Queue<ZN_EXDSent>& q) {
    q.free();
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    if (!f)
        return 0;
    // The key starts with OKUD. With the other key fields left blank, the read is placed before
    // the records of this form code, and next() then walks through them.
    ZN_EXDSent r;
    r.OKUD = OKUD;
    f->set(3, &r);
    // The records of one OKUD lie together in key order, so the first other code ends the walk. A
    // record of another form (ID_List) is passed over without ending it, because records of the
    // wanted form may follow.
    while (f->next(&r) == isam::Ok &&
           detail::compareText(r.OKUD.view(), leftChars(OKUD, 30), true) == 0)
        if (idList == 0 || r.ID_List == idList)
            q.add(r);
    // Highest ID first. The key order of the walk does not matter to the caller after this.
    q.sortBy([](const ZN_EXDSent& a, const ZN_EXDSent& b) { return a.ID > b.ID; });
    return 0;
}

report::Report cEXD::mSentViewReport(const ExdSentView& v) {
    report::Report r;
    r.title = "Отчет об отправке ОЭС";
    const report::Font head{"Courier New", 12, true};
    const report::Font body{"Courier New", 9};
    // A page holds text from y 600 to 11100. At 170 a line that is 61 body lines: (11100 - 600) /
    // 170 = 61.7, and a line that would not fit whole goes to the next page.
    const int left = 600, width = 7100, line = 170, bottom = 11100;
    report::Page* page = &r.addPage();
    int y = 600;
    // Every text of the report goes through here, so this is the one place that starts a new page.
    // `page` and `y` are captured by reference and must change together: a new page without
    // resetting `y` would put each following line on a page of its own.
    auto put = [&](std::string_view text, const report::Font& f, int h) {
        if (y + h > bottom) {
            page = &r.addPage();
            y = 600;
        }
        page->text(left, y, width, h, text, f);
        y += h;
    };
    auto block = [&](const std::string& text) {
        std::size_t pos = 0;
        // Takes both "\n" and "\r\n" as line ends. "a\r\n\r\nb" puts "a", an empty line and "b"; a
        // line end at the very end of the text adds no further line.
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            std::string l =
                text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            if (!l.empty() && l.back() == '\r')
                l.pop_back();
            put(l, body, line);
            if (end == std::string::npos)
                break;
            pos = end + 1;
        }
    };
    put("Отчет об отправке ОЭС  " + v.form.szName.str(), head, 300);
    put("ОКУД: " + v.sent.OKUD.str() + "   Рег.номер: " + v.sent.RNKO.str() +
            "   Отчетная дата: " + v.sent.DTMO.str(),
        body, line);
    put("Время формирования ОЭС: " + v.sent.DTMF.str(), body, line);
    put("Время регистрации ОЭС: " + v.sent.DTMR.str() + "  " + v.sent.szTIED1.str(), body, line);
    put("Время приема ОЭС: " + v.sent.DTMG.str() + "  " + v.sent.szTIED2.str(), body, line);
    // The gap is added without looking at the page bottom; the next put() sees the larger `y` and
    // starts a new page if needed.
    y += line;
    // The entries point at the texts inside `v` and do not copy them, so the array must not
    // outlive this call.
    const std::pair<std::string, const std::string*> parts[] = {
        {"Квитанция 1: " + v.sent.szKVT1_FN.str(), &v.text1},
        {"Квитанция 2: " + v.sent.szKVT2_FN.str(), &v.text2},
        {"Отчет: " + v.reportFN, &v.text3}};
    for (const auto& [title, text] : parts) {
        // A receipt without text is left out together with its title, even when its file name is
        // known.
        if (text->empty())
            continue;
        put(title, head, 250);
        block(*text);
        y += line;
    }
    return r;
}

int ExdJournal::mFill_qSent_ForSelect(std::string_view OKUD, std::string_view RNKO,
                                      std::string_view DTMO, Queue<ZN_EXDSent>& q) {
    q.free();
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    if (!f)
        return 0;
    // Read along the key OKUD, RNKO, DTMO, DTMF from the first record of the three values.
    ZN_EXDSent r;
    r.OKUD = OKUD;
    r.RNKO = RNKO;
    r.DTMO = DTMO;
    f->set(3, &r);
    while (f->next(&r) == isam::Ok) {
        // The three values are the leading part of the key, so the first record that differs in
        // one of them ends the read. Each argument is cut to 30, 12 and 8 characters before it is
        // compared.
        if (detail::compareText(r.OKUD.view(), leftChars(OKUD, 30), true) != 0 ||
            detail::compareText(r.RNKO.view(), leftChars(RNKO, 12), true) != 0 ||
            detail::compareText(r.DTMO.view(), leftChars(DTMO, 8), true) != 0)
            break;
        // Records with another status are skipped, but the read goes on, since later records of
        // the same key values may still have status 0.
        if (r.lStatus == 0)
            q.add(r);
    }
    // Latest first, the same order as choice 0 of mSortSentList().
    q.sortBy([](const ZN_EXDSent& a, const ZN_EXDSent& b) {
        int c = a.DTMO.view().compare(b.DTMO.view());
        if (c != 0)
            return c > 0;
        return a.DTMF.view().compare(b.DTMF.view()) > 0;
    });
    return 0;
}

int ExdJournal::mSent_SaveEdit(const ZN_EXDSent& edited) {
    // The caller's record stays untouched; the quotation marks are changed in this copy.
    ZN_EXDSent e = edited;
    // Apostrophes of the texts become double quotation marks.
    const RecordDesc& d = descriptor<ZN_EXDSent>();
    // Goes through the fields by the record's descriptor, whose numbering starts at 1, so a field
    // added to the record is covered without a change here. Fields without an apostrophe are not
    // written back.
    for (int i = 1; i <= int(d.count()); ++i) {
        std::string v = d.get(&e, i);
        if (v.find('\'') == std::string::npos)
            continue;
        for (char& c : v)
            if (c == '\'')
                c = '"';
        d.set(&e, i, v);
    }
    // The lock is held over both the read and the write, so that no other holder of it changes the
    // record between the two.
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    ZN_EXDSent r;
    r.ID = e.ID;
    if (!f || f->get(1, &r) != isam::Ok)
        return 0;
    // The edited values are laid over the record as it stands in the journal now. Fields not named
    // here, such as the receipt names, keep their journal values even if the window's copy is
    // older. A new editable field has to be added to this list to be saved.
    r.OKUD = e.OKUD.view();
    r.RNKO = e.RNKO.view();
    r.DTMO = e.DTMO.view();
    r.DTMF = e.DTMF.view();
    r.szSentBy = e.szSentBy.view();
    r.szStr = e.szStr.view();
    r.lStatus = e.lStatus;
    if (f->put(&r) != isam::Ok) {
        say("Запись об отправке не сохранена", "Запись журнала отправленных не записана: " +
                                                   f->errorText() +
                                                   "||Подробности: Error put(dbEXDSent)");
        return 0;
    }
    return 1;
}

int cEXD::mManualAccept_Process(const tqSecondReceiptEntry& entry, const Queue<ZN_EXDSent>& sent,
                                Queue<tqKvtText>& receipts) {
    // The journal is updated first, and 0 means nothing was accepted. From here on the answer is 1
    // even when the file cannot be archived: the acceptance stands in the journal, and the
    // messages below tell the operator about the file.
    if (mZN_EXDKVT_Update_lTypeKVT(entry, sent, receipts) != 1)
        return 0;
    // The receipt's name comes with the received file: only a plain name is put into the
    // archive folder.
    if (!fs::isPlainName(entry.SZFILE2)) {
        message("Квитанция не принята вручную", "Недопустимое имя файла " + entry.SZFILE2,
                Icon::Error);
        return 1;
    }
    std::string target = fs::withBackslash(SZSAVEDIR.view(), fs::kBackslash) + entry.SZFILE2;
    // A file already in the archive is not overwritten; the received file stays where it is for
    // the operator to move by hand.
    if (fs::exists(target)) {
        message("Квитанция не принята вручную",
                "В архиве такой файл уже есть " + target + "||Переместите руками в архив",
                Icon::Warning);
        return 1;
    }
    // Copy first, delete afterwards: when the copy fails, the function returns before the removal
    // and the received file remains. A failed removal is ignored, as the archive has its copy by
    // then.
    if (Status st = fs::copyFile(entry.SZFN2, target, true); !st) {
        message("Квитанция не принята вручную",
                "Ошибка копирования: " + cMisc().mGetErrorText(int32_t(st.code())) + "|" +
                    entry.SZFN2 + "|" + target,
                Icon::Error);
        return 1;
    }
    (void)fs::removeFile(entry.SZFN2);
    return 1;
}

// Answers 0 when the name is written, -1 when the group file cannot be read and -2 when the write
// fails. Nothing but the name changes, because the record is read whole before it is put back.
int ExdJournal::mUpdate_GF_Name(int32_t idGF, std::string_view name) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfGF);
    ZN_EXDGF r;
    r.ID = idGF;
    if (!f || f->get(1, &r) != isam::Ok) {
        say("Групповой файл не прочитан", "Групповой файл " + std::to_string(idGF) +
                                              " не найден в журнале.||Подробности: Error get rec " +
                                              std::to_string(idGF));
        return -1;
    }
    r.szFN = name;
    if (f->put(&r) != isam::Ok) {
        say("Групповой файл не прочитан", "Имя группового файла не записано: " + f->errorText());
        return -2;
    }
    return 0;
}

int ExdJournal::mViewSent_Load(ExdSentView& v) {
    exd_.mInit();
    // `v` carries the request in and the result out. The two request values are saved across the
    // reset, so nothing of an earlier record can remain in the view.
    int32_t id = v.idSent;
    int32_t fromFiles = v.fromFiles;
    v = ExdSentView{};
    v.idSent = id;
    v.fromFiles = fromFiles;
    {
        // The lock covers the reading of the three records and ends with this block, before the
        // slower work with the archive files.
        JournalLock lock(*this);
        isam::IsamFile* s = need(jfSent);
        ZN_EXDSent r;
        r.ID = id;
        // Without the sent record there is nothing to show, so this is the one failure that ends
        // the load. A form that cannot be read is reported, a missing group file is not, and both
        // leave their part of `v` at its defaults.
        if (!s || s->get(1, &r) != isam::Ok) {
            say("Запись об отправке не прочитана",
                "Error get(dbEXDSent, st:iID) " +
                    (s ? s->errorText() : isam::errorText(isam::FileNotOpen)));
            return -1;
        }
        v.sent = r;
        isam::IsamFile* l = need(jfList);
        ZN_EXDList form;
        form.ID = r.ID_List;
        if (!l || l->get(1, &form) != isam::Ok)
            say("Запись об отправке не прочитана",
                "Error get(dbEXDList, l:iID) " +
                    (l ? l->errorText() : isam::errorText(isam::FileNotOpen)));
        else
            v.form = form;
        isam::IsamFile* g = need(jfGF);
        ZN_EXDGF gf;
        gf.ID = r.ID_GF;
        if (r.ID_GF && g && g->get(1, &gf) == isam::Ok)
            v.gf = gf;
    }
    // Decides where the texts are looked for. It rests on the form's type, so a form that was not
    // read is judged by the default type of an empty record.
    const ExdSentRecords kept = exd_.modules().formTypeTraits(v.form.lType).sentRecords;
    const int32_t reportDate = journalDateValue(v.sent.DTMO.view());
    std::string name1 = v.sent.szKVT1_FN.str(), name2 = v.sent.szKVT2_FN.str();

    // The journal's store first: in use, it decides the names and texts.
    auto fromStore = [&](int32_t kvtType, std::string& text, std::string& name) {
        if (exd_.FSKIPUSING_KVT_TPS)
            return;
        text.clear();
        name.clear();
        mGetKVTFileFromDB_Short(id, kvtType, text, name);
        if (text.size() > 8047)
            text.resize(8047);
    };
    if (kept == ExdSentRecords::Accounts) {
        std::string p1, p2, p3, p4;
        // For these records the sent text holds "name|account|...|short name". The third part is
        // split off but not shown.
        exd_.mSplitSentStr(v.sent.szStr.view(), &p1, &p2, &p3, &p4);
        v.accountName = p1;
        v.account = p2;
        v.shortName = p4;
        // For account records the store's type 1 goes with the short name and type 3 with the
        // report. The name in szKVT1_FN is left alone, because the archive search below needs it.
        fromStore(1, v.text1, v.shortName);
        fromStore(2, v.text2, name2);
        fromStore(3, v.text3, v.reportFN);
    } else {
        fromStore(1, v.text1, name1);
        fromStore(2, v.text2, name2);
    }
    // Drops the store's texts but keeps its names, so the archive is searched under the names the
    // store gave. Every "text is empty" test below then succeeds.
    if (v.fromFiles)
        v.text1.clear(), v.text2.clear(), v.text3.clear();

    if (kept == ExdSentRecords::Accounts) {
        std::string folder = fs::withBackslash(
            exd_.mExpandTokens(exd_.SZMASKSAVEDIR.view(), v.sent.ID_List, 0, reportDate),
            fs::kBackslash);
        if (v.text1.empty() && !v.shortName.empty()) {
            // A text found in the archive is saved into the store, so a later view need not read
            // the file. An empty result is not saved and cannot replace a stored text.
            v.text1 = upToMark(archiveText(folder, v.shortName), "\r\n\r\n");
            if (!v.text1.empty())
                mSaveKVTFileInDB_Short(id, 1, v.text1, v.shortName);
        }
        std::string k1 = v.sent.szKVT1_FN.str();
        std::string dated;
        // The date sits in the name of receipt 1 at offset 17 and takes 8 characters, hence at
        // least 17 + 8 = 25. With "20240315" there, the folder is the save path plus "2024\03\15\"
        // and the first 8 characters of the group file's name. A shorter name leaves `dated`
        // empty, and the two reads below are skipped.
        if (k1.size() >= 25) {
            std::string ymd = k1.substr(17, 8);
            dated = fs::withBackslash(exd_.SZFNSSAVEPATH.view(), fs::kBackslash) +
                    ymd.substr(0, 4) + "\\" + ymd.substr(4, 2) + "\\" + ymd.substr(6, 2) + "\\" +
                    leftChars(v.gf.szFN.view(), 8) + "\\";
        }
        if (v.text2.empty() && !name2.empty() && !dated.empty()) {
            v.text2 = upToMark(archiveText(dated, name2), "\r\n===\r\n");
            if (!v.text2.empty())
                mSaveKVTFileInDB_Short(id, 2, v.text2, name2);
        }
        // The report's file is the one named in szKVT1_FN. The name is set even when the file
        // cannot be read, so the view can still show which file was expected.
        if (v.text3.empty() && !k1.empty()) {
            v.reportFN = k1;
            if (!dated.empty()) {
                v.text3 = upToMark(archiveText(dated, k1), "\r\n===\r\n");
                if (!v.text3.empty())
                    mSaveKVTFileInDB_Short(id, 3, v.text3, k1);
            }
        }
    } else if (kept == ExdSentRecords::Fsfm) {
        std::string folder = fs::withBackslash(
            exd_.mExpandTokens(exd_.SZMASKSAVEDIRFSFM.view(), v.sent.ID_List, 0, reportDate),
            fs::kBackslash);
        // Viewing a record creates the archive folder when it is missing. A failure is ignored:
        // the reads below then find no file and give empty texts.
        if (!folder.empty() && !fs::isDir(folder))
            (void)fs::createFolders(folder);
        // Unlike the account texts, those read in this branch and the next one are not saved into
        // the store, so a text missing there is read from the archive on each view.
        if (v.text1.empty())
            v.text1 = upToOperator(archiveText(folder, name1));
        if (v.text2.empty())
            v.text2 = upToOperator(archiveText(folder, name2));
    } else {
        std::string folder = fs::withBackslash(
            exd_.mExpandTokens(exd_.SZMASKSAVEDIR.view(), v.sent.ID_List, 0, reportDate),
            fs::kBackslash);
        if (v.text1.empty())
            v.text1 = upToMark(archiveText(folder, name1), "\r\n\r\n");
        if (v.text2.empty())
            v.text2 = upToMark(archiveText(folder, name2), "\r\n\r\n");
    }
    // The names actually used are put into the view's copy of the record; the journal is not
    // changed. For account records the store's first name is already in `shortName`, so szKVT1_FN
    // keeps the record's own value.
    if (kept != ExdSentRecords::Accounts) {
        v.sent.szKVT1_FN = name1;
        v.sent.szKVT2_FN = name2;
    } else {
        v.sent.szKVT2_FN = name2;
    }
    mFind_AF_ByObject(2, id, v.fields);
    // 0 means the sent record was read. Texts may still be empty, so callers have to look at each
    // one.
    return 0;
}

} // namespace tq
