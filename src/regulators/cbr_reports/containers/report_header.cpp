// The header of a report in the Bank of Russia XML reporting format and the attachments it
// lists: read, copied into the caller's file list and looked for beside the report.
#include "regulators/cbr_reports/containers/cexd_mpso.h"
#include "regulators/cbr_reports/containers/tag_walk.h"

#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdlib>

namespace tq::modules::cbr_reports {

using tagwalk::field;
using tagwalk::Table;
using tagwalk::Walk;

namespace {

using Person = gReportPerson;
using Compiler = decltype(gReportHeader::GSOSTAVITELJ);
using Program = decltype(gReportHeader::GINFPK);
using Data = decltype(gReportHeader::GDANNYE);

// The reader passes the record that the field accessors write into, and names in the second list
// go to the reader's callback. A name added there also needs its own branch in
// HeaderReading::report, because the last return in that callback hands anything left over to
// data().
const Table kReport{
    "report",
    false,
    {{"КодФормы", field<gReportHeader, &gReportHeader::KODFORMY>},
     {"xmlns", field<gReportHeader, &gReportHeader::XMLNS>},
     {"УникИдОЭС", field<gReportHeader, &gReportHeader::UNIKIDOES>},
     {"ВидОЭС", field<gReportHeader, &gReportHeader::VIDOES>},
     {"ВидОтчета", field<gReportHeader, &gReportHeader::VIDOTCHETA>},
     {"ОтчДата", field<gReportHeader, &gReportHeader::OTCHDATA>},
     {"ОКУД", field<gReportHeader, &gReportHeader::OKUD>},
     {"Периодичность", field<gReportHeader, &gReportHeader::PERIODICHNOSTJ>},
     {"ДатаВремяФормирования", field<gReportHeader, &gReportHeader::DATAVREMJAFORMIROVANIJA>}},
    {"Составитель", "ПротоколКонтроля", "ИнфПК", "Данные*"},
    false,
    true};

const Table kCompiler{"Составитель",
                      false,
                      {{"КодТУ", field<Compiler, &Compiler::KODTU>},
                       {"ОКАТО", field<Compiler, &Compiler::OKATO>},
                       {"ВидОрг", field<Compiler, &Compiler::VIDORG>},
                       {"КодОрг", field<Compiler, &Compiler::KODORG>},
                       {"ДатаПодписания", field<Compiler, &Compiler::DATAPODPISANIJA>}},
                      {"Руководитель", "ГлавБух", "Исполнитель"},
                      false,
                      true};

// The three persons share one record type. Only "Исполнитель" is built with contacts, so for the
// other two the phone, fax and mail have no table entry and stay empty.
Table personTable(std::string_view name, bool contacts) {
    Table t{
        name,
        false,
        {{"Должность", field<Person, &Person::DOLZHNOSTJ>}, {"ФИО", field<Person, &Person::FIO>}},
        {},
        false,
        true};
    if (contacts) {
        t.fields.push_back({"Телефон", field<Person, &Person::TELEFON>});
        t.fields.push_back({"Факс", field<Person, &Person::FAKS>});
        t.fields.push_back({"ЭлПочта", field<Person, &Person::ELPOCHTA>});
    }
    return t;
}
const Table kHead = personTable("Руководитель", false);
const Table kChief = personTable("ГлавБух", false);
const Table kExecutor = personTable("Исполнитель", true);

const Table kData{"Данные", false, {{"Ид", field<Data, &Data::ID>}}, {"ДанныеОтчет"}, false, true};
const Table kReportData{"ДанныеОтчет", false, {}, {"ИнфФайл"}, false, true};

// The walk fills text only, so size and order number land here first and infFile() turns them into
// the integers of tqReportInfFile.
struct InfFileText {
    cstring<128> name;
    cstring<31> type;
    cstring<31> bytes;
    cstring<31> order;
};
const Table kInfFile{"ИнфФайл",
                     false,
                     {{"ИмяФайла", field<InfFileText, &InfFileText::name>},
                      {"ТипФайла", field<InfFileText, &InfFileText::type>},
                      {"КолБайт", field<InfFileText, &InfFileText::bytes>},
                      {"ПорНомерФайла", field<InfFileText, &InfFileText::order>}},
                     {},
                     false,
                     true};

const Table kProtocol{"ПротоколКонтроля", false, {}, {"Сообщение"}, false, true};
// Read through the separate `messages` walk, so that an entry missing from this table is shown to
// the operator.
const Table kMessage{"Сообщение",
                     false,
                     {{"Код", field<tqReportMessage, &tqReportMessage::KOD>},
                      {"Статус", field<tqReportMessage, &tqReportMessage::STATUS>}},
                     {}};
const Table kProgram{"ИнфПК",
                     false,
                     {{"ИмяПК", field<Program, &Program::IMJAPK>},
                      {"НомерВерсииМета", field<Program, &Program::NOMERVERSIIMETA>},
                      {"ДатаВерсииМета", field<Program, &Program::DATAVERSIIMETA>},
                      {"НомерВерсииПК", field<Program, &Program::NOMERVERSIIPK>},
                      {"ДатаВерсииПК", field<Program, &Program::DATAVERSIIPK>}},
                     {},
                     false,
                     true};

// The header's readers: each below the report reader first checks the name it starts at.
struct HeaderReading {
    // Borrowed, not owned: mBuff2ReportHeader must keep the queue filled until the last report()
    // call has returned.
    const tqXML& q;
    Walk walk{nullptr};
    // A "Сообщение" shows each entry it does not know at once; reading goes on.
    Walk messages{[](std::string_view name, std::string_view, bool) {
        message("Заголовок отчета",
                "Элемент сообщения протокола контроля не обрабатывается.||Подробности: " +
                    std::string(name),
                Icon::Warning);
    }};

    // Names are compared without trailing blanks. On a mismatch the operator sees both names, and
    // the readers then return -2 before they touch their record, so what was read earlier
    // survives.
    bool expect(std::size_t pos, std::string_view name) const {
        if (trimRight(q.name(pos)) == name)
            return true;
        message("Файл не прочитан",
                "Файл не прочитан: на месте элемента \"" + std::string(trimRight(q.name(pos))) +
                    "\" ожидается элемент \"" + std::string(name) +
                    "\".||Подробности: Ожидаем " + std::string(name),
                Icon::Warning);
        return false;
    }

    int person(const Table& t, Person& p, std::size_t& pos) {
        if (!expect(pos, t.title))
            return -2;
        // Cleared only after the name check, so a repeated element replaces the earlier person as
        // a whole instead of mixing with it.
        p = Person{};
        return walk.element(t, &p, q, pos);
    }

    int compiler(Compiler& c, std::size_t& pos) {
        if (!expect(pos, "Составитель"))
            return -2;
        // This also empties the three persons inside the compiler, so it has to come before the
        // walk that fills them.
        c = Compiler{};
        return walk.element(kCompiler, &c, q, pos, [&](std::string_view n, std::size_t& p) {
            if (n == "Руководитель")
                return person(kHead, c.GRUKOVODITELJ, p);
            if (n == "ГлавБух")
                return person(kChief, c.GGLAVBUH, p);
            // Takes whatever is neither of the two names above; expect() inside person() still
            // refuses anything but "Исполнитель".
            return person(kExecutor, c.GISPOLNITELJ, p);
        });
    }

    int infFile(std::vector<tqReportInfFile>& list, std::size_t& pos) {
        if (!expect(pos, "ИнфФайл"))
            return -2;
        InfFileText t;
        const int rc = walk.element(kInfFile, &t, q, pos);
        tqReportInfFile f;
        f.IMJAFAJLA = t.name.view();
        f.TIPFAJLA = t.type.view();
        // A missing or non-numeric text gives 0, while "1520" gives 1520. mLocateReportFiles later
        // compares this number with the size on disk, so an entry without a size matches only an
        // empty file.
        f.KOLBAJT = std::atoi(t.bytes.c_str());
        f.PORNOMERFAJLA = std::atoi(t.order.c_str());
        // An entry without a file name is dropped, but the walk's result is still returned, so the
        // reading of its neighbours is not affected.
        if (!f.IMJAFAJLA.empty())
            list.push_back(f);
        return rc;
    }

    int data(Data& d, std::size_t& pos) {
        // Only the beginning of the name is checked, in step with "Данные*" in kReport: the
        // element's name may carry any ending.
        if (!trimRight(q.name(pos)).starts_with("Данные")) {
            message("Файл не прочитан",
                    "Файл не прочитан: на месте элемента \"" + std::string(trimRight(q.name(pos))) +
                        "\" ожидается элемент \"Данные\".||Подробности: Ожидаем Данные",
                    Icon::Warning);
            return -2;
        }
        // Only the identifier is reset. The file list is kept, so several "Данные*" elements of
        // one report add to the same list, while the identifier is that of the last one.
        d.ID.clear();
        return walk.element(kData, &d, q, pos, [&](std::string_view, std::size_t& p) {
            if (!expect(p, "ДанныеОтчет"))
                return -2;
            return walk.element(kReportData, nullptr, q, p, [&](std::string_view, std::size_t& f) {
                // Created before the entry is judged, so a single nameless "ИнфФайл" leaves a list
                // that exists but is empty. Code using the list must allow for both a null pointer
                // and an empty list.
                if (!d.PQINFFAJL)
                    d.PQINFFAJL = std::make_unique<std::vector<tqReportInfFile>>();
                return infFile(*d.PQINFFAJL, f);
            });
        });
    }

    // Messages are appended to those already in the header; nothing here clears earlier ones.
    int protocol(gReportHeader& h, std::size_t& pos) {
        if (!expect(pos, "ПротоколКонтроля"))
            return -2;
        return walk.element(kProtocol, nullptr, q, pos, [&](std::string_view, std::size_t& p) {
            if (!expect(p, "Сообщение"))
                return -2;
            if (!h.PQSOOBTSHENIE)
                h.PQSOOBTSHENIE = std::make_unique<std::vector<tqReportMessage>>();
            tqReportMessage m;
            // The text is taken from the entry itself before the walk, because the walk receives p
            // by reference and may move it.
            m.SZDESC = q[p].DATA();
            const int rc = messages.element(kMessage, &m, q, p);
            // A message without a code is not kept, even if it has a text or a status.
            if (!m.KOD.empty())
                h.PQSOOBTSHENIE->push_back(m);
            return rc;
        });
    }

    int program(Program& g, std::size_t& pos) {
        if (!expect(pos, "ИнфПК"))
            return -2;
        g = Program{};
        return walk.element(kProgram, &g, q, pos);
    }

    // The header is not cleared here: fields that the element lacks keep their old values, and the
    // file and message lists grow. A caller wanting one report alone passes a fresh header or
    // calls mFreeReportHeader first.
    int report(gReportHeader& h, std::size_t& pos) {
        // The element's own name is recorded as the form, so there is no expected name to check at
        // this level.
        h.SZFORMA = trimRight(q.name(pos));
        return walk.element(kReport, &h, q, pos, [&](std::string_view n, std::size_t& p) {
            if (n == "Составитель")
                return compiler(h.GSOSTAVITELJ, p);
            if (n == "ПротоколКонтроля")
                return protocol(h, p);
            if (n == "ИнфПК")
                return program(h.GINFPK, p);
            return data(h.GDANNYE, p);
        });
    }
};

} // namespace

// The result is 0 whether or not the file could be read, and an unread file leaves h as it was.
// Callers therefore judge by the content, as mReportKeys does with OKUD.
int cEXD_MPSO::mFile2ReportHeader(std::string_view path, gReportHeader& h) {
    std::string text;
    if (readText(path, text))
        mBuff2ReportHeader(text, path, h);
    return 0;
}

int cEXD_MPSO::mBuff2ReportHeader(std::string_view text, std::string_view source,
                                  gReportHeader& h) {
    mInit();
    cXML x;
    x.FXML = 1;
    tqXML q;
    x.mBuff2XML(q, source, text, source);
    HeaderReading r{q};
    // Queue positions count from 1. Only elements of level 3 are taken as reports, and one named
    // "xml" is passed over. pos goes to report() by reference, so the loop continues from wherever
    // the reading left it.
    for (std::size_t pos = 1; pos <= q.records(); ++pos)
        if (q.level(pos) == 3 && q.kind(pos) == XmlKind::Element && trimRight(q.name(pos)) != "xml")
            r.report(h, pos);
    // Freed only after the loop, since r refers to q throughout.
    x.mFreeQueue(q);
    return 0;
}

int cEXD_MPSO::mFreeReportHeader(gReportHeader& h) {
    // Assigning an empty header also releases the file list and the message list it owns.
    h = gReportHeader{};
    return 0;
}

bool cEXD_MPSO::mReportKeys(std::string_view path, std::string& okud, std::string& rnko,
                            std::string& dtmo, std::string& dtmf) {
    okud.clear();
    rnko.clear();
    dtmo.clear();
    dtmf.clear();
    gReportHeader h;
    mFile2ReportHeader(path, h);
    okud = std::string(trim(h.OKUD.view()));
    rnko = std::string(trim(h.GSOSTAVITELJ.KODORG.view()));
    // Only digits where the forms have them: the keys bind the report's receipts.
    auto digitsAt = [](std::string_view t, std::initializer_list<std::pair<int, int>> parts) {
        // Each part is a start and a length. A part that runs past the end or holds a non-digit
        // makes the whole result empty, so a key is either complete or absent, never partial.
        std::string out;
        for (auto [from, n] : parts) {
            if (t.size() < std::size_t(from + n))
                return std::string();
            for (int i = 0; i < n; ++i) {
                const char c = t[std::size_t(from + i)];
                if (c < '0' || c > '9')
                    return std::string();
                out += c;
            }
        }
        return out;
    };
    const std::string_view date = trim(h.OTCHDATA.view());
    // "2024-03-01" becomes "20240301"; another length or other separators leave the key empty.
    if (date.size() == 10 && date[4] == '-' && date[7] == '-')
        dtmo = digitsAt(date, {{0, 4}, {5, 2}, {8, 2}});
    const std::string_view made = trim(h.DATAVREMJAFORMIROVANIJA.view());
    // "2024-03-01T10:15:30" becomes "20240301101530". The separators are not checked here, and
    // whatever follows the 19th character, such as a time zone, is ignored.
    if (made.size() >= 19)
        dtmf = digitsAt(made, {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}});
    mFreeReportHeader(h);
    // Success depends on OKUD alone; the other three keys may be empty even when this is true.
    return !okud.empty();
}

// Appends to the caller's list without clearing it. Only what the report states is copied; the
// path, date and time stay at their defaults until mLocateReportFiles finds the file.
int cEXD_MPSO::mCopyReportFiles(const gReportHeader& h, std::vector<tqReportFile>& files) {
    if (!h.GDANNYE.PQINFFAJL)
        return 0;
    for (const tqReportInfFile& i : *h.GDANNYE.PQINFFAJL) {
        tqReportFile f;
        f.SZFILE = i.IMJAFAJLA.view();
        f.SZFILETYPE = i.TIPFAJLA.view();
        f.LFILESIZE = i.KOLBAJT;
        f.LFILEORDER = i.PORNOMERFAJLA;
        files.push_back(std::move(f));
    }
    return 0;
}

int cEXD_MPSO::mLocateReportFiles(std::string_view reportPath, std::vector<tqReportFile>& files) {
    if (files.empty())
        return 0;
    const std::string folder = fs::withSeparator(trimRight(fs::folderOf(reportPath)));
    for (tqReportFile& f : files) {
        const std::string name(trimRight(f.SZFILE.view()));
        // A listed name that leads out of the report's folder is never looked for.
        if (!fs::isPlainName(name))
            continue;
        // The report's own folder is tried before its "Documents" subfolder, and the first match
        // ends the search. If neither matches, the entry's path, date and time are left untouched.
        for (const std::string& candidate : {folder + name, folder + "Documents\\" + name}) {
            fs::Info info;
            // The size must match exactly, so a file of the same name but another length is not
            // taken. A negative listed size turns into a huge unsigned number (-1 becomes
            // 18446744073709551615) and so matches no real file.
            if (fs::stat(candidate, info).ok() && !(info.attrib & fs::AttrDirectory) &&
                info.size == uint64_t(int64_t(f.LFILESIZE))) {
                f.SZFULLFN = candidate;
                f.LDATE = info.date;
                f.LTIME = info.time;
                break;
            }
        }
    }
    return 0;
}

// Only a missing report gives -1. A report that exists but lists nothing gives 0 and adds no
// entries.
int cEXD_MPSO::mReadReportFiles(std::string_view reportPath, std::vector<tqReportFile>& files) {
    if (!fs::exists(reportPath)) {
        message("Отчет не прочитан", "Файл не найден " + std::string(reportPath), Icon::Error);
        return -1;
    }
    gReportHeader h;
    mFile2ReportHeader(reportPath, h);
    mCopyReportFiles(h, files);
    mFreeReportHeader(h);
    // Comes after the copying because the search needs the names and sizes. It goes over the whole
    // list, including entries the caller had in it before.
    mLocateReportFiles(reportPath, files);
    return 0;
}

int cEXD_MPSO::mFillAttachments(std::string_view reportPath, Queue<tqFiles>& list) {
    // Emptied first, so after a failure the caller sees an empty list and not the attachments of
    // an earlier report.
    list.free();
    std::vector<tqReportFile> files;
    if (mReadReportFiles(reportPath, files) != 0)
        return -1;
    for (const tqReportFile& f : files) {
        tqFiles e;
        e.NAME = f.SZFILE.view();
        e.SZDESC = f.SZFILETYPE.view();
        e.SIZE = f.LFILESIZE;
        e.DATE = f.LDATE;
        e.TIME = f.LTIME;
        // Attachments that were not located are listed too, with an empty full name and zero date
        // and time.
        e.SZFULLNAME = f.SZFULLFN.view();
        list.add(e);
    }
    mFreeFileQueue(files);
    return 0;
}

int cEXD_MPSO::mFreeFileQueue(std::vector<tqReportFile>& files) {
    files.clear();
    return 0;
}

int cEXD_MPSO::RunOverDoubleKVT2(const QKVT& receipt) {
    // Picks out a receipt whose second flag is set while the first is not. The step only writes a
    // log entry, changes nothing in the receipt and does nothing without PCEXD.
    if (receipt.FOK1 == 0 && receipt.FOK2 == 1 && PCEXD)
        PCEXD->mLog("RunOverDoubleKVT2", 1);
    return 0;
}

} // namespace tq::modules::cbr_reports
