// The 115-FZ operation files: listing, kinds, rows and sending.
#include "regulators/finmon/fz115_files.h"

#include "common/crc32.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_batch.h"
#include "exchange/core/exd_records.h"
#include "exchange/core/fsfm_file_kind.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "formats/arj/arj_list.h"
#include "formats/arj/unarj.h"
#include "crypto/verba/wbotho.h"
#include "formats/dbf.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/finmon/fsfm_outgoing.h"

#include <cstdlib>
#include <set>

namespace tq::modules::finmon {

namespace {

// Marks the log lines about keys, signing, encryption and packing in mMake_qDBF_FZ115, and the
// captions of its signing errors.
const std::string kFz115Log = "FSFM";
// A 115-FZ table larger than this is not loaded for sending.
constexpr uint64_t kMostFz115 = 256u << 20;

// A "yyyymmdd" text as a day number; 0 when it is not one.
int32_t fzDate(std::string_view s) {
    // Exactly eight digits are required after trimming: "20240315" is passed on as 2024, 3, 15,
    // while "2024-3-1" also has eight characters but gives 0 because of the dashes. Whether month
    // and day make a real date is left to dateFromYmd.
    const std::string t = trimmedBoth(s);
    if (t.size() != 8 || t.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return dateFromYmd(std::atoi(t.substr(0, 4).c_str()), std::atoi(t.substr(4, 2).c_str()),
                       std::atoi(t.substr(6, 2).c_str()));
}

int32_t fzNumber(std::string_view s) {
    // Reads the text as a decimal number and cuts the fraction: "12.00" gives 12, "7.9" gives 7,
    // and blank text gives 0. A zero can therefore mean a missing value as well as a real one.
    return int32_t(std::atof(trimmedBoth(s).c_str()));
}

// The fields of a refusal or check table, read by name as text.
struct RefuseDbf {
    // Numbers and dates are held as text here and converted row by row in mFZ115_ReadRefuse, so a
    // malformed value becomes 0 or blank there.
    cstring<16> VERSION, ACTION, NUMB_P, DATE_P, SUM, CURREN, PART;
    cstring<255> PRIM, DESCR, NAMEU;
};
// The field names are matched with the table's columns. A new field has to be added in three
// places: the struct, this record and the column list in mFZ115_ReadRefuse.
TQ_RECORD(RefuseDbf, TQ_FIELD(VERSION), TQ_FIELD(ACTION), TQ_FIELD(NUMB_P), TQ_FIELD(DATE_P),
          TQ_FIELD(SUM), TQ_FIELD(CURREN), TQ_FIELD(PART), TQ_FIELD(PRIM), TQ_FIELD(DESCR),
          TQ_FIELD(NAMEU))

struct CheckDbf {
    // The same two-step scheme as RefuseDbf, with mFZ115_ReadCheck doing the conversion.
    cstring<16> VERSION, ACTION, NUMB_P, DATE_P;
    cstring<11> TIPINF;
    cstring<16> DATE_PP, DATE_TP;
    cstring<24> KOL10, KOL11, KOL12;
    cstring<255> DESCR;
};
// These names must agree with the column list in mFZ115_ReadCheck.
TQ_RECORD(CheckDbf, TQ_FIELD(VERSION), TQ_FIELD(ACTION), TQ_FIELD(NUMB_P), TQ_FIELD(DATE_P),
          TQ_FIELD(TIPINF), TQ_FIELD(DATE_PP), TQ_FIELD(DATE_TP), TQ_FIELD(KOL10), TQ_FIELD(KOL11),
          TQ_FIELD(KOL12), TQ_FIELD(DESCR))

} // namespace

Fz115Kind fz115Kind(std::string_view name) {
    struct Row {
        char c;
        Fz115Kind k;
    };
    // The type numbers are compared and stored elsewhere as plain integers, so a row must keep its
    // number. The three 321-П characters share type 1, whereas each of the other letters has a
    // type of its own.
    static const Row rows[] = {
        {'0', {1, "ФСФМ первичное 321-П", "321-П ФСФМ"}},
        {'1', {1, "ФСФМ корр 321-П", "321-П ФСФМ"}},
        {'5', {1, "ФСФМ п.2.10 321-П", "321-П ФСФМ"}},
        {'a', {4, "Отказ первичное 3041-У", "3041-У отказ"}},
        {'b', {5, "Отказ корр 3041-У", "3041-У отказ"}},
        {'d', {6, "Блок д\\с первичное 3063-У п.2", "3063-У блок"}},
        {'f', {7, "Блок д\\с корр 3063-У п.2", "3063-У блок"}},
        {'k', {8, "Проверка первичное 3063-У п.3", "3063-У проверка"}},
        {'m', {9, "Проверка корр 3063-У п.3", "3063-У проверка"}},
    };
    // Index 5 is read below, so a name needs at least six characters. A shorter one gets the empty
    // kind.
    if (name.size() < 6)
        return {};
    // Case is ignored: in "REPORA01.DBF" the sixth character "A" becomes "a" and selects type 4.
    // The cast keeps Cyrillic bytes from turning negative before the lookup.
    const char c = char(cp1251Lower(static_cast<unsigned char>(name[5])));
    for (const Row& r : rows)
        if (r.c == c)
            return r.k;
    // An unknown character is not an error. mFZ115_ListFiles still lists such a file but leaves it
    // unmarked, because its type is zero.
    return {};
}

std::string fz115RefuseAction(int32_t action) {
    static const char* const t[] = {"добавление", "исправление", "замена", "удаление"};
    // The code comes from the file and may be anything, including the 0 that fzNumber returns for
    // a blank. Values outside 1 to 4 give an empty text instead of reading beyond the table.
    return action >= 1 && action <= 4 ? t[action - 1] : "";
}

std::string fz115CheckAction(int32_t action) {
    static const char* const t[] = {"добавить", "исправить", "заменить/дополнить", "удаленить"};
    // The same four codes as for refusals, but with the wording for checks, so the two tables
    // cannot be merged.
    return action >= 1 && action <= 4 ? t[action - 1] : "";
}

std::string fz115RefuseGround(int32_t part) {
    // Entry part - 1 belongs to ground `part`. The empty sixth entry holds the place of ground 6;
    // without it, grounds 7 to 9 would move up and show the wrong text.
    static const char* const t[] = {
        "банк-нерез. без постоянно действующих органов управления",
        "банк-нерез., его счета в банках без постоянно действующих органов управления",
        "отказ от заключения договора в соответствии с правилами внутреннего контроля кредитной "
        "организации в случае наличия подозрений о том, что целью заключения такого договора "
        "является совершение операций в целях легализации (отмывания) доходов, полученных "
        "преступным путем, или финансирования терроризма",
        "непредставление клиентом, представителем клиента, документов, необходимых для "
        "идентификации клиента, представителя клиента в случаях, установленных Федеральным "
        "законом",
        "при открытии счета (вклада) не присутствует физическое лицо, открывающее счет (вклад) "
        "либо его представитель. В случае отказа в выполнении распоряжения клиента о совершении "
        "операции - код основания отказа в проведении операции",
        "",
        "по операции не представлены документы, необходимые для фиксирования информации в "
        "соответствии с положениями Федерального закона",
        "в результате реализации правил внутреннего контроля в целях противодействия легализации "
        "(отмыванию) доходов, полученных преступным путем, и финансированию терроризма у "
        "работников кредитной организации возникли подозрения, что операция совершается в целях "
        "легализации (отмывания) доходов, полученных преступным путем, или финансирования "
        "терроризма",
        "расторжение договора банковского счета (вклада) с клиентом в случае принятия в течение "
        "календарного года двух и более решений об отказе в выполнении распоряжения клиента о "
        "совершении операции",
    };
    return part >= 1 && part <= 9 ? t[part - 1] : "";
}

int mFZ115_ListFiles(cEXD& exd, const Fz115Log& log, Queue<tqFz115File>& list, int32_t date,
                     std::string_view mask, std::string_view folders) {
    // The list is rebuilt from nothing, so marks and errors from an earlier listing are lost.
    list.free();
    std::string all(trimRight(folders));
    while (!all.empty() && all.back() == '\\')
        all.pop_back();
    // `folders` may hold several paths divided by "|". Trailing backslashes were removed above, so
    // exactly one is added before the date tokens are expanded.
    all = exd.mExpandTokens(all + "\\", 0, 0, date);
    const std::string m = exd.mExpandTokens(mask, 0, 0, date);
    // Walks the pieces between bars. For "A|B\" the first bar is at 1 and the next start is 2; the
    // second piece ends at the length 4, which sets the start to 5 and ends the loop. An empty
    // piece, as in "A||B", is skipped.
    for (std::size_t at = 0; at <= all.size();) {
        std::size_t bar = all.find('|', at);
        if (bar == std::string::npos)
            bar = all.size();
        std::string folder = trimmedBoth(std::string_view(all).substr(at, bar - at));
        at = bar + 1;
        if (folder.empty())
            continue;
        // Only the last piece got its backslash above, so the others need one here before the mask
        // and file names are appended.
        folder = fs::withBackslash(folder, fs::kBackslash);
        std::vector<fs::Entry> found, files;
        (void)fs::list(folder, found, m);
        for (const fs::Entry& e : found)
            if (!(e.info.attrib & fs::AttrDirectory))
                files.push_back(e);
        // Logged even when the count is 0, because the result of the listing call is not checked
        // and this line is the only trace of a folder that gave nothing.
        log("FZ115. Путь: " + folder + m + ". Файдено файлов: " + std::to_string(files.size()));
        for (const fs::Entry& e : files) {
            tqFz115File f;
            f.NAME = e.name;
            f.DATE = e.info.date;
            f.TIME = e.info.time;
            // A size above 2147483647 is stored as that limit. Such a file cannot be sent by
            // accident: mMake_qDBF_FZ115 compares this field with the real size, and the two
            // differ.
            f.SIZE = int32_t(std::min<uint64_t>(e.info.size, INT32_MAX));
            f.ATTRIB = int32_t(e.info.attrib);
            f.SZFULLNAME = folder + e.name;
            f.SZFN = std::string_view(e.name).substr(0, 63);
            const std::size_t dot = e.name.rfind('.');
            // Text after the last dot, or empty when the name has none.
            const std::string ext = dot == std::string::npos ? "" : e.name.substr(dot + 1);
            // "REPORA01.DBF" gives "fz115.DBFA". The name depends only on the extension and the
            // sixth character, so two files of one kind get the same one, which mMake_qDBF_FZ115
            // refuses to send together.
            f.SZTRNFN = "fz115." + ext + (e.name.size() >= 6 ? e.name.substr(5, 1) : "");
            const Fz115Kind k = fz115Kind(e.name);
            f.LTYPE = k.type;
            f.SZTYPE = k.text;
            f.SZFORMAT = k.format;
            // Files of a known kind are marked for sending in advance; the mark is taken away
            // again below if the table cannot be read.
            f.M = k.type ? "*" : "";
            int32_t count = 0;
            const int rc = cDBF().mGetRecCount(f.SZFULLNAME.view(), count);
            // This field serves two purposes: the record count on success, the error code
            // otherwise. LERROR tells which one it is.
            f.LRECS = rc == 0 ? count : rc;
            // A table that cannot be opened or whose header counts more records than the file
            // holds is listed with its code but never marked for sending.
            if (rc != 0) {
                f.M = "";
                f.LERROR = rc;
                f.SZERROR = "Таблица DBF повреждена или не открывается (код " +
                            std::to_string(rc) + "): " + f.SZFULLNAME.str();
            }
            list.add(std::move(f));
        }
    }
    return 0;
}

int mFZ115_Read321(Queue<tq321Row>& rows, std::string_view path) {
    // Old rows are dropped before reading, so a failed read does not leave the previous file's
    // rows on show.
    rows.free();
    // The table is read straight into the output rows, without the intermediate text record that
    // refusals and checks need for their conversions.
    const int rc = cDBF().mDBF2Queue(path, rows, cDBF::kOem2Ansi, 0,
                                     "NUMB_P,DATE_P,VO,DOP_V,SUME,SUM,PRIM_1,NUM_PAY_D,DATE_PAY_D,"
                                     "NAMEU0,NAMEU1,NAME_B3,NAMEU3");
    // Negative codes are errors and are passed on; anything else becomes 0, so callers can test
    // for zero.
    return rc < 0 ? rc : 0;
}

int mFZ115_ReadRefuse(Queue<tqFz115Refuse>& rows, std::string_view path) {
    rows.free();
    Queue<RefuseDbf> raw;
    const int rc =
        cDBF().mDBF2Queue(path, raw, cDBF::kOem2Ansi | cDBF::kUpperNames, 0,
                          "VERSION,ACTION,NUMB_P,DATE_P,SUM,CURREN,PART,PRIM,DESCR,NAMEU");
    if (rc < 0)
        return rc;
    // Copies each text record into a typed row. The wording for action and ground is derived from
    // the numeric codes here, so it cannot disagree with them.
    for (const RefuseDbf& d : raw) {
        tqFz115Refuse r;
        r.NUMB_P = fzNumber(d.NUMB_P.view());
        r.DATE_P = fzDate(d.DATE_P.view());
        r.VERSION = trimmedBoth(d.VERSION.view());
        r.LACTION = fzNumber(d.ACTION.view());
        r.SZACTION = fz115RefuseAction(r.LACTION);
        r.PART = fzNumber(d.PART.view());
        r.SZPART = fz115RefuseGround(r.PART);
        r.DESCR = trimmedBoth(d.DESCR.view());
        r.NAMEU = trimmedBoth(d.NAMEU.view());
        // The sum is handed over as text instead of going through fzNumber, which would cut
        // "12.50" down to 12.
        r.SUM.setText(trimmedBoth(d.SUM.view()));
        r.CURREN = trimmedBoth(d.CURREN.view());
        r.PRIM = trimmedBoth(d.PRIM.view());
        rows.add(std::move(r));
    }
    return 0;
}

int mFZ115_ReadCheck(Queue<tqFz115Check>& rows, std::string_view path) {
    rows.free();
    Queue<CheckDbf> raw;
    const int rc = cDBF().mDBF2Queue(
        path, raw, cDBF::kOem2Ansi | cDBF::kUpperNames, 0,
        "VERSION,ACTION,NUMB_P,DATE_P,TIPINF,DATE_PP,DATE_TP,KOL10,KOL11,KOL12,DESCR");
    // Only a negative code stops the read. `rows` is already empty by then, so the caller sees no
    // partial result.
    if (rc < 0)
        return rc;
    for (const CheckDbf& d : raw) {
        tqFz115Check r;
        r.NUMB_P = fzNumber(d.NUMB_P.view());
        // A blank or malformed date becomes 0, as do DATE_PP and DATE_TP below, and the row is
        // still kept.
        r.LDATE_P = fzDate(d.DATE_P.view());
        r.VERSION = trimmedBoth(d.VERSION.view());
        r.ACTION = fzNumber(d.ACTION.view());
        r.SZACTION = fz115CheckAction(r.ACTION);
        r.TIPINF = trimmedBoth(d.TIPINF.view());
        r.LDATE_PP = fzDate(d.DATE_PP.view());
        r.LDATE_TP = fzDate(d.DATE_TP.view());
        // The three KOL values become whole numbers, with any fraction cut and blanks read as 0.
        r.KOL10 = fzNumber(d.KOL10.view());
        r.KOL11 = fzNumber(d.KOL11.view());
        r.KOL12 = fzNumber(d.KOL12.view());
        r.DESCR = trimmedBoth(d.DESCR.view());
        rows.add(std::move(r));
    }
    return 0;
}

namespace {

struct Fz115Send {
    // Points at the row inside the caller's list, so rows must not be added to or removed from
    // that list while these entries are in use. Results such as LCTRLSUM are written back through
    // it.
    tqFz115File* entry;
    // One buffer through all steps: first the file's bytes, then the signed and finally the
    // encrypted content, each replacing the one before.
    std::string data;
};

} // namespace

// Goes through the marked files several times: check all, load all, sign all, encrypt all, then
// pack and commit them one by one. Up to the last pass nothing is journaled or placed in the
// output folder, so an earlier failure leaves only kept copies behind. Returns 0 when done or when
// nothing is marked, 253 when a key cannot be loaded and 255 for other failures.
int mMake_qDBF_FZ115(cEXD& exd, const Fz115Log& log, Queue<tqFz115File>& list, int32_t date,
                     std::string_view outFolder, int32_t formId) {
    log("mMake_qDBF_FZ115 вход");
    std::string mask;
    exd.mGetFSFMArhMask(formId, mask);
    std::string arh = exd.mExpandTokens(mask, formId, 0, date);
    if (!arh.empty())
        arh = fs::withBackslash(arh, fs::kBackslash);
    std::string out(trimRight(outFolder));
    if (!out.empty())
        out = fs::withBackslash(out, fs::kBackslash);
    // Logs, tells the operator and returns the given code, so that a check can report and leave in
    // a single statement.
    auto fail = [&](const std::string& text, int rc) {
        log(text);
        message("Файлы 115-ФЗ не отправлены", text, Icon::Error);
        return rc;
    };
    // Every marked file is checked before any is changed.
    std::vector<Fz115Send> files;
    // The transport names already taken in this call. The check against the output folder cannot
    // find a clash between two files that are both still to be written.
    std::set<std::string> transports;
    for (tqFz115File& f : list) {
        if (f.M.view() != "*")
            continue;
        const std::string path = f.SZFULLNAME.str();
        // The listing leaves unreadable tables unmarked, so this catches a row that was marked
        // afterwards.
        if (f.LERROR != 0)
            return fail(f.SZERROR.str(), 255);
        // Size, date and time are compared with the values from the listing. A file changed since
        // the operator saw it is refused, and the list has to be read again.
        fs::Info info;
        if (!fs::stat(path, info).ok())
            return fail("Файл не найден: \"" + path + "\"", 255);
        const std::string head = "Файл: " + path + "\"";
        if (int64_t(info.size) != f.SIZE)
            return fail(head + " Размер " + std::to_string(info.size) +
                            " не совпадает с ожидаемым " + std::to_string(f.SIZE),
                        255);
        if (info.date != f.DATE)
            return fail(head + " Дата создания " + dateText(info.date, "@d06.") +
                            " не совпадает с ожидаемым " + dateText(f.DATE, "@d06."),
                        255);
        // Differences within a block of one hundred are ignored: 360001 and 360100 both give 3600,
        // while 360101 gives 3601 and counts as a change.
        if ((info.time - 1) / 100 != (f.TIME - 1) / 100)
            return fail(head + " Время создания " + dateText(info.time, "@t08.") +
                            " не совпадает с ожидаемым " + dateText(f.TIME, "@t08."),
                        255);
        const std::string t = out + f.SZTRNFN.str();
        if (fs::exists(t))
            return fail("Транспортный файл " + t +
                            "\" уже есть в выходной папке. Отправьте его и запустите вновь!",
                        255);
        // Two files of one kind and extension would share their transport file.
        std::string key = f.SZTRNFN.str();
        // Case is folded so that "fz115.DBFA" and "fz115.dbfa" count as one name, as they do in a
        // Windows folder.
        for (char& c : key)
            c = char(cp1251Lower(static_cast<unsigned char>(c)));
        if (!transports.insert(key).second)
            return fail("Два файла получили одно имя транспортного файла " + f.SZTRNFN.str() +
                            "|Отправьте их по одному.",
                        255);
        // SZFN is appended to the archive folder to form the paths of copies and of the moved
        // source, so it must not contain a path of its own.
        if (!fs::isPlainName(f.SZFN.view()))
            return fail("Недопустимое имя файла " + f.SZFN.str(), 255);
        files.push_back({&f, {}});
    }
    // Nothing to send is not treated as an error: the operator gets a message and the result is 0.
    if (files.empty()) {
        const std::string t =
            "Не найдено помеченных файлов на отправку. Всего: " + std::to_string(list.records());
        log(t);
        message("Файлы 115-ФЗ не отправлены", t);
        return 0;
    }
    log("Помеченных файлов на отправку " + std::to_string(files.size()) + "\" из " +
        std::to_string(list.records()));
    // All files are loaded before a key is touched, so one unreadable file stops the run before
    // anything is signed.
    for (Fz115Send& s : files) {
        const std::string path = s.entry->SZFULLNAME.str();
        fs::Info info;
        // The tests run from left to right, so a file above the limit of 256 × 1048576 = 268435456
        // bytes is refused before it is read into memory.
        if (!fs::stat(path, info).ok() || info.size > kMostFz115 || !fs::readAll(path, s.data).ok())
            return fail("Файл: " + path + "\" ошибка загрузки.", 255);
        // Taken from the bytes as read and later stored in the journal. It must stay ahead of
        // mSignMem, which changes the same buffer.
        s.entry->LCTRLSUM = int32_t(Crc32NoFinalXor(s.data.data(), uint32_t(s.data.size())));
        log("Файл: " + path + "\" загружен, размер " + std::to_string(s.data.size()) +
            ", lCtrlSum = " + std::to_string(s.entry->LCTRLSUM));
    }
    // Held until the function returns, so it covers both signing passes and the encryption between
    // them.
    auto lock = cExdKeys::keyUse();
    cExdKeys keys(exd);
    // Removes the virtual disk on each way out from here on. It is declared after `keys` and so
    // destroyed before it, while its reference is still valid.
    struct Disk {
        cExdKeys& k;
        ~Disk() { k.mDeleteVirtualDisk(); }
    } disk{keys};
    std::string signKey, alias;
    // Used twice, before the files are signed and again before the transport archives are. It
    // clears the virtual disk first, so it may follow any other key.
    auto chooseSign = [&] {
        keys.mDeleteVirtualDisk();
        if (keys.mSetSign(cExdKeys::eSignFSFM, signKey, alias) == 1)
            return true;
        message("Ключ подписи не выбран",
                "Ключ подписи для ФСФМ не загружен: файлы операций не подписаны и не "
                "отправлены.||Подробности: ~self.mSetSign(eSignFSFM, loc:szSign, "
                "loc:szSignAlias)",
                Icon::Error);
        return false;
    };
    log(kFz115Log + " Поиск ключа подписи");
    if (!chooseSign())
        return 253;
    const std::string signText = signKey + " " + alias;
    for (Fz115Send& s : files) {
        const std::size_t before = s.data.size();
        // Signs in place; any value but 0 is an error. Nothing has been journaled yet, so the
        // function can simply leave.
        if (int rc = keys.mSignMem(s.data, signKey)) {
            log(kFz115Log + " Ошибка подписи " + std::to_string(rc));
            exdWBotho(exd).mShowErrorStr(rc, kFz115Log + " mSignMemEx", signKey);
            return 255;
        }
        log(kFz115Log + " " + s.entry->SZFN.str() + ". Подписано: " + signText +
            signedSizesText(before, s.data.size()));
        // A copy for the archive folder only. If it cannot be saved, that is logged and sending
        // continues with the bytes in memory.
        const std::string copy = arh + s.entry->SZFN.str() + ".signed";
        log(kFz115Log +
            (fsfmKeep(copy, s.data) ? " Подписаное сохранено в  "
                                    : " Ошибка сохранения подписанного в ") +
            copy);
    }
    // The signing key's disk is cleared before the encryption keys are loaded, which is why the
    // signing key has to be chosen again further down.
    keys.mDeleteVirtualDisk();
    log(kFz115Log + " Поиск ключа Шифрования");
    std::string own, recipient, error;
    if (keys.mSetCrypt_Short(cExdKeys::eSignFSFM, own, recipient, error) != 1) {
        message("Ключ шифрования не выбран",
                "Ключи шифрования для ФСФМ не загружены: файлы операций не зашифрованы и не "
                "отправлены.||Подробности: ~self.mSetCrypt(eCryptFSFM)",
                Icon::Error);
        return 253;
    }
    // Blank text gives 0. The log line below speaks of file mode only for the value 1, but the
    // number itself is passed to mCryptMem.
    const int asFile = std::atoi(trimmedBoth(exd.SZKFMCODEASFILE.view()).c_str());
    const bool forSender = exd.FFSFMCODEANDFORSENDER != 0;
    log(kFz115Log + " шифровать " + (asFile == 1 ? "(как файл) " : "(память) ") + own + " для " +
        recipient);
    // A separate pass after all files are signed, so the keys are switched once and not for each
    // file.
    for (Fz115Send& s : files) {
        const std::size_t before = s.data.size();
        // Success is 1 here, not 0 as with mSignMem.
        if (keys.mCryptMem(s.data, asFile, forSender, recipient, own) != 1) {
            log(kFz115Log + "mCryptMem не зашифровано - прерывание");
            return 255;
        }
        log(kFz115Log + " " + s.entry->SZFN.str() + ". Зашифрован " + own + " для " + recipient +
            signedSizesText(before, s.data.size()));
        const std::string copy = arh + s.entry->SZFN.str() + ".enc";
        log(kFz115Log +
            (fsfmKeep(copy, s.data) ? " Зашифрованное сохранено в "
                                    : " Ошибка сохранения зашифрованногов ") +
            copy);
    }
    // The transport archives are signed in the loop below, so the signing key must be active again
    // by then.
    if (!chooseSign())
        return 253;
    log(kFz115Log + " Ключ для подписи  " + signText);
    cUnArj arj;
    ExdJournal& j = exd.journal();
    const std::string rnko = trimmedBoth(exd.SZBANKREGN.view());
    // Made from the run's date and therefore the same for each record, while dtmf below comes from
    // the date and time of the single file.
    const std::string dtmo = dateText(date, "@d12", true);
    Queue<tqRunMsg> moved;
    // Each file is committed on its own: the journal, then its transport file, then the move.
    // A file the transport can take always has its record.
    for (Fz115Send& s : files) {
        tqFz115File& f = *s.entry;
        const std::string t = f.SZTRNFN.str();
        std::string wrapped;
        uint32_t length = 0;
        if (arj.mARJ_BuffInMem(t, wrapped, int32_t(s.data.size()), s.data.data(), f.SZFN.view(),
                               length) != 0 ||
            length == 0)
            return fail("Ошибка! Транспортный архив в памяти: данные нулевые", 255);
        // Cuts the buffer to the archive's real length, so that the signature below covers no
        // surplus bytes.
        wrapped.resize(length);
        Queue<qArjList> members;
        (void)arj.mARJ_ListBuff(wrapped.data(), length, members);
        for (const qArjList& m : members)
            log(kFz115Log + (m.LEVEL == 1 ? " Архив в памяти : " : " ---> ") + m.SZFN.str());
        log(kFz115Log + " Создан Транспортный архив в памяти: " + t +
            " размер: " + std::to_string(length));
        // Here the transport archive itself is signed, after its members were listed. Run::archive
        // differs: it signs the inner archive and leaves the wrapper unsigned.
        if (int rc = keys.mSignMem(wrapped, signKey)) {
            exdWBotho(exd).mShowErrorStr(rc, "Ошибка подписи тр. файла", signKey);
            return 255;
        }
        log(kFz115Log + ". Архив в памяти подписан: " + signText +
            " размер \"после\": " + std::to_string(wrapped.size()));
        const std::string target = out + t;
        // The last argument of the sent record receives the file's name, cut to 30 characters.
        const std::string okud = f.SZFN.str().substr(0, 30);
        const std::string dtmf = dateText(f.DATE, "@d12", true) + dateText(f.TIME, "@t05", true);
        // A new batch for each file, so undo() takes back only this file's record and not those of
        // files already sent.
        ExdSentBatch batch(j);
        // The third argument is 0 because no group file is made here; Run::handOver passes the id
        // of its group file in that place.
        if (batch.sent(formId, f.LCTRLSUM, 0, signText, dtmf, dtmo, rnko, okud) == 0)
            return fail(" Запись об отправке не добавлена в журнал: файл на отправку не выложен " +
                            target,
                        255);
        // Fails as well when a file has appeared under this name since the check at the start. The
        // record just added is then taken back, so the journal does not show a file that was never
        // placed.
        if (!fsfmSaveNew(target, wrapped)) {
            batch.undo();
            return fail(" Ошибка сохранения файла на отправку в " + target, 255);
        }
        log(kFz115Log + " Файл на отправку сохранен в " + target);
        const std::string copy = arh + t;
        log(kFz115Log +
            (fsfmKeep(copy, wrapped) ? " копия подписанного тр. файла сохранена в "
                                     : " Ошибка сохранения копии подписанного тр. файла ") +
            copy);
        // A queue with a single order, run at once: this source is moved before the next file
        // begins, so a later failure does not bring already sent files back into the next listing.
        Queue<tqFileOrder> move;
        tqFileOrder o;
        o.SZFN1 = f.SZFULLNAME.view();
        o.SZFN2 = arh + f.SZFN.str();
        o.LACTION = 2;
        move.add(o);
        exd.mRunFile2Arh(move, moved);
    }
    // The messages of all the moves were gathered in one queue and are logged together after the
    // last file.
    for (const tqRunMsg& m : moved)
        log(m.SZSTR.str());
    return 0;
}

} // namespace tq::modules::finmon
