// The 349-P and 4077-U form windows' model: the list of files and archives, and the run.
#include "regulators/finmon/rfm349_form.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_records.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/number_text.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/finmon/fm443.h"
#include "regulators/finmon/fsfm_form_steps.h"
#include "regulators/finmon/p550.h"
#include "regulators/finmon/rfm349_names.h"
#include "regulators/tax_accounts/f311_names.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace tq::modules::finmon {

namespace {

// A file the list reads whole: the bank's own messages are small; a larger file is left out.
constexpr uint64_t kMostFileBytes = 64u << 20;

} // namespace

// The kind is built once, on the first call, and lives until the program ends. The form model
// keeps only a reference to it, so it must not become a temporary or change while a window is
// open. The 349 kind sets neither u4077, p550 nor fm443; the model's final else branches are
// therefore its own.
const FsfmFormKind& kind349() {
    static const FsfmFormKind k = [] {
        FsfmFormKind x;
        x.formType = 26;
        x.komitaKey = "f349PFromKomita";
        x.komitaText = "При выполнении 349П достраивть путь как Комита";
        x.stepFiles = 59;
        x.stepOut = 60;
        x.archivePrefix = "ARHKRFM_";
        x.transport = "fsfm349";
        x.tab = "RFM349p";
        x.printStub = "RFM349p печать распоряжения - заглушка";
        x.out = {"RFM349p - ", false, 13,
                 " выполнение mRunMake прервано: выходной файл уже существует: "};
        return x;
    }();
    return k;
}

// The prefix has eight characters, like that of kind349. mNewArchiveEntry relies on this when it
// takes the number of a Komita folder from fixed positions.
const FsfmFormKind& kind4077() {
    static const FsfmFormKind k = [] {
        FsfmFormKind x;
        x.formType = 28;
        x.u4077 = true;
        x.komitaKey = "f4077UFromKomita";
        x.komitaText = "При выполнении 4077П достраивть путь как Комита";
        x.stepFiles = 63;
        x.stepOut = 64;
        x.archivePrefix = "FM4077U_";
        x.transport = "fsfm4077";
        x.tab = "FM4077U";
        x.printStub = "qFM4077U печать распоряжения - заглушка";
        x.out = {"FM4077U", true, 15,
                 "выполнение mRunMake прервано: выходной файл уже существует: "};
        return x;
    }();
    return k;
}

// No komitaKey is set, so load() leaves Komita mode off without reading the settings and next()
// writes nothing back. The limit of 1000 replaces the default of 2000 files in an archive.
const FsfmFormKind& kind550() {
    static const FsfmFormKind k = [] {
        FsfmFormKind x;
        x.formType = 29;
        x.p550 = true;
        x.filesPerArchive = 1000;
        x.stepFiles = 65;
        x.stepOut = 66;
        x.archivePrefix = "ARH550P_";
        x.transport = "fsfm550";
        x.tab = "ФСФМ 550П";
        x.printStub = "Заглушка";
        x.out = {"fsfm550", false, 16,
                 "выполнение mRunMake 550P прервано: выходной файл уже существует: "};
        x.out.signFiles = false;
        x.out.archiver = true;
        x.out.bareForType2 = true;
        return x;
    }();
    return k;
}

// Like the 550-P kind it has no komitaKey, and it keeps the default limit of 2000 files in an
// archive.
const FsfmFormKind& kind443() {
    static const FsfmFormKind k = [] {
        FsfmFormKind x;
        x.formType = 23;
        x.fm443 = true;
        x.stepFiles = 53;
        x.stepOut = 54;
        x.archivePrefix = "FM443_";
        x.transport = "fsfm443";
        x.tab = "FM443";
        x.printStub = "FM443 печать распоряжения - заглушка";
        x.out = {"FM443 - ", true, 11,
                 "выполнение mFM443_mRunMake прервано: выходной файл уже существует: "};
        return x;
    }();
    return k;
}

// Both references must outlive the model, since the destructor still uses exd_. The list stays
// empty and the form name blank until load() runs.
cRfm349FormModel::cRfm349FormModel(cEXD& exd, const FsfmFormKind& kind, int32_t formId,
                                   int32_t date)
    : exd_(exd), kind_(kind), formId_(formId), date_(date) {}

// The trace collected by load, refreshes and runs is written to the log once, here. After a load()
// that failed on the form steps the name passed is still empty.
cRfm349FormModel::~cRfm349FormModel() {
    if (!QTRACE.empty())
        exd_.mQLog2File(QTRACE, formId_, date_, formName_);
}

// The form steps supply the masks the refresh needs, so a failure there returns before a list is
// built. True means only that the form was read: the list may still be empty, for instance when no
// Komita folder matches.
bool cRfm349FormModel::load() {
    komita_ = !kind_.komitaKey.empty() &&
              exd_.mGetIniValue(kind_.komitaKey, "0", kind_.komitaText) == "1";
    FsfmFormSteps st;
    if (!fsfmReadFormSteps(exd_, formId_, kind_.stepFiles, "Маска файлов: ", kind_.stepOut, QTRACE,
                           st))
        return false;
    const ZN_EXDList& form = st.form;
    formName_ = st.name;
    pathMask_ = st.pathMask;
    fileMask_ = st.listMask;
    outMask_ = st.outMask;
    // Only a zero date is replaced by the form's period date; a date given to the constructor
    // wins.
    if (!date_)
        date_ = cEXD::mGetPeriodDate(today(), form.lPeriod);
    mRefreshFileList();
    return true;
}

// The rebuild frees the old rows, so a row position kept from before the call no longer points at
// the same row. The same holds for setKomita.
void cRfm349FormModel::setDate(int32_t date) {
    date_ = date;
    mRefreshFileList();
}

// The flag changes only in memory here; next() is what stores it in the settings.
void cRfm349FormModel::setKomita(bool on) {
    komita_ = on;
    mRefreshFileList();
}

// The list is rebuilt from nothing: counters, the full flag and the rows are reset first, then the
// input folder and the output folder are worked out, and only then are files added. The output
// folder has to be ready by then because mNewArchiveEntry probes it for taken numbers.
void cRfm349FormModel::mRefreshFileList() {
    counter_ = files_ = 0;
    full_ = false;
    komitaFolder_.clear();
    rows.free();
    // The members keep the masks with their tokens unexpanded. They are expanded on each refresh
    // with the current date, so a new date moves the search to that day's folder.
    const std::string fileMask = exd_.mExpandTokens(fileMask_, formId_, 0, date_);
    std::string path = exd_.mExpandTokens(pathMask_, formId_, 0, date_);
    (void)fs::createFolders(path);
    path = fs::withBackslash(path, fs::kBackslash);
    const std::string day = dateText(date_, "@d12");
    const std::string bic(trimRight(exd_.SZBANKBIC.view()));
    if (komita_) {
        const std::string mask = kind_.archivePrefix + bic + "_" + day + "_???";
        if (exd_.mSelectFolderByMask(path, mask, komitaFolder_) != 1) {
            exd_.mQLog(QTRACE, "Не найдено папок \"" + mask + "\". Путь поиска: " + path);
            return;
        }
        path += komitaFolder_ + "\\";
    }
    if (kind_.p550)
        exd_.mQLog(QTRACE, "  Сканирование");
    exd_.mQLog(QTRACE, "Путь поиска: " + path + fileMask);
    if (kind_.p550) {
        std::string ext;
        exd_.journal().mGetAF(1, formId_, ext, "ExtSavePathMask");
        auto* h = exd_.modules().handler<cEXD_550P>();
        if (!h || h->mGetArhPath(trimRight(ext), date_, "", outFolder_) != 0)
            outFolder_.clear();
    } else if (kind_.u4077) {
        std::string ext;
        exd_.journal().mGetAF(1, formId_, ext, "ExtSavePathMask");
        outFolder_ = exd_.mExpandTokens(trimRight(ext), formId_, 0, date_);
    } else if (kind_.fm443) {
        auto* h = exd_.modules().handler<cEXD_443P>();
        if (!h || h->mFM443_GetArhPath(date_, outFolder_) != 1)
            outFolder_.clear();
    } else {
        const std::string base =
            exd_.mGetIniValue("szSavePathRFM_349p_to", "work\\RFM_349p\\Arh\\");
        // This day is a folder path and hides the yyyymmdd text of the same name above, which
        // serves the Komita mask. Tokens are expanded after the day folder has been built, so the
        // base setting may contain them.
        std::string day;
        exd_.mRFM349_GetArhPath(base, date_, "", day);
        outFolder_ = exd_.mExpandTokens(day, formId_, 0, date_);
    }
    if (!outFolder_.empty())
        outFolder_ = fs::withBackslash(outFolder_, fs::kBackslash);
    exd_.mQLog(QTRACE, "Путь архива: " + outFolder_);
    if (!kind_.p550 && !kind_.fm443)
        exd_.mQLog(QTRACE, path + fileMask); // the folder and the mask searched
    std::vector<fs::Entry> found;
    (void)fs::list(path, found, fileMask);
    for (const fs::Entry& e : found) {
        if (e.info.attrib & fs::AttrDirectory)
            continue;
        mAddFileEntry(path, e.name, e.info.date, e.info.time, e.info.size);
    }
    // Each archive row: the sum of its files' sizes and their number.
    int32_t size = 0, count = 0;
    // Walking backwards meets the files before the archive row that heads them, so one pass is
    // enough. For an archive with files of 100 and 250 bytes the sum reaches 350 and the count 2;
    // the archive row takes 350 and "2", and both start again at zero. Rows count from 1, so the
    // unsigned index stops before it could wrap.
    for (std::size_t i = rows.records(); i >= 1; --i) {
        tqRfm349Row& r = rows[i];
        if (r.LLEVEL == 2) {
            size += r.LFILESIZE;
            ++count;
            continue;
        }
        r.LFILESIZE = size;
        r.SZOKUD = std::to_string(count);
        size = count = 0;
    }
}

// Name, size and readability are checked before an archive row is opened. An archive row therefore
// appears only when there is a file to follow it, and skipped files take up neither a place nor a
// number.
void cRfm349FormModel::mAddFileEntry(const std::string& folder, const std::string& name,
                                     int32_t fdate, int32_t ftime, uint64_t size) {
    const std::string clipped(trimRight(name));
    const std::size_t n = clipped.size();
    if (kind_.fm443   ? n == 0
        : kind_.p550  ? n != 39
        : kind_.u4077 ? n != 38
                      : (n != 31 && n != 34)) {
        exd_.mQLog(QTRACE,
                   "Пропускаем: " + clipped + ". Неверная длина имени файла " + std::to_string(n));
        return;
    }
    // The missing number was logged once, when it was found; later files drop out here without a
    // message or a read.
    if (full_)
        return;
    if (size > kMostFileBytes) {
        exd_.mQLog(QTRACE,
                   "Пропускаем: " + clipped + ". Файл слишком велик: " + std::to_string(size));
        return;
    }
    tqRfm349Row r;
    r.SZSTR = clipped;
    r.SZFULLFN = folder + clipped;
    if (!fs::readAll(r.SZFULLFN.view(), r.DATA).ok()) {
        exd_.mQLog(QTRACE, "Пропускаем: " + clipped + ". Файл не прочитан");
        return;
    }
    // files_ at zero means that the next file needs a new archive: at the start of the list and
    // after a full archive.
    if (files_ == 0 && !mNewArchiveEntry()) {
        full_ = true;
        return;
    }
    // LLEVEL 2 marks a file row; the run, the totals, print() and view() all test it. The styles
    // start at the same value, and parse443 may change them.
    r.LICON = r.LLEVEL = r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE05 =
        r.LSTYLE06 = 2;
    r.LFILEDATE = fdate;
    r.LFILETIME = ftime;
    // The size and LCTRLSUM come from the bytes actually read; the size from the folder listing
    // serves only for the limit above.
    r.LFILESIZE = int32_t(r.DATA.size());
    r.SZDTMF = dateText(fdate, "@d12") + dateText(ftime, "@t05");
    r.LCTRLSUM = r.LFILESIZE;
    // This is a clipped copy for display and for parsing the 443-P account. DATA keeps the whole
    // file, and the run sends that.
    r.SZBUFF = std::string_view(r.DATA).substr(0, 16000);
    const std::string bic(trimRight(exd_.SZBANKBIC.view()));
    std::string okudBic;
    if (kind_.fm443) {
        parse443(clipped, r);
    } else if (kind_.p550) {
        parse550(clipped, r);
    } else if (kind_.u4077) {
        mParseFileName(clipped, r);
    } else {
        // The two lengths differ by a head of four or seven characters, which shifts what follows
        // by three. ABCD_123456789_yyyymmdd_007.xml has 31 characters and gives OKUD ABCD007 and
        // BIC 123456789.
        if (n == 31) {
            r.SZOKUD = rfm349::charsAt(clipped, 1, 4) + rfm349::charsAt(clipped, 25, 27);
            okudBic = rfm349::charsAt(clipped, 6, 14);
        } else {
            r.SZOKUD = rfm349::charsAt(clipped, 1, 7) + rfm349::charsAt(clipped, 28, 30);
            okudBic = rfm349::charsAt(clipped, 9, 17);
        }
        // The date shown is the form's date, not the one in the file name. SZRNKO is filled only
        // when the BIC in the name is the bank's own, and stays empty otherwise.
        r.SZDTMO = dateText(date_, "@d12");
        if (okudBic == bic) {
            char regn[16] = {};
            exd_.mBankRegnNumFil(regn, sizeof regn);
            r.SZRNKO = std::string(trimRight(regn));
        }
    }
    rows.add(std::move(r));
    // The reset happens on reaching the limit, but the next archive opens only with the next file.
    // With a limit of 2000, exactly 2000 files make one archive and the 2001st opens the second,
    // so no empty archive is left at the end.
    if (++files_ >= kind_.filesPerArchive)
        files_ = 0;
}

// The name is cut at its first dot and split at "_". ABC_01_123456789_yyyymmdd_005.xml gives OKUD
// ABC_01_005 and the date from the fourth part; the code 01 or 02 in the second part chooses the
// description, and other codes leave it empty.
void cRfm349FormModel::mParseFileName(std::string_view name, tqRfm349Row& r) const {
    std::string_view stem = name.substr(0, std::min(name.find('.'), name.size()));
    std::vector<std::string> parts;
    for (std::size_t at = 0; parts.size() < 8;) {
        std::size_t u = stem.find('_', at);
        parts.emplace_back(stem.substr(at, u == std::string_view::npos ? stem.npos : u - at));
        if (u == std::string_view::npos)
            break;
        at = u + 1;
    }
    // Missing parts become empty strings, so the fixed indexes below stay in range for a name with
    // few underscores.
    parts.resize(8);
    const std::string& kindCode = parts[1];
    r.SZOKUD = parts[0] + "_" + parts[1] + "_" + parts[4];
    r.SZDTMO = parts[3];
    if (parts[2] == std::string(trimRight(exd_.SZBANKBIC.view()))) {
        char regn[16] = {};
        exd_.mBankRegnNumFil(regn, sizeof regn);
        r.SZRNKO = std::string(trimRight(regn));
    }
    r.SZDESC = kindCode == "01"   ? "отказ от договора"
               : kindCode == "02" ? "отказ от исполнения"
                                  : "";
}

// 550-P receipts "Uv_regn_fil_CB_ES550P_yyyymmdd_nnn.xml": OKUD parts 1, 4, 5 and 7, DTMO
// part 6, RNKO part 2.
void cRfm349FormModel::parse550(std::string_view name, tqRfm349Row& r) const {
    std::vector<std::string> p = rfm349::splitParts(name, 12);
    // The extension is still attached to the number and is cut here: nnn.xml becomes nnn, and the
    // OKUD reads Uv_CB_ES550P_nnn. Short names are padded with empty parts by splitParts, so the
    // indexes hold.
    p[6] = p[6].substr(0, p[6].find('.'));
    r.SZOKUD = p[0] + "_" + p[3] + "_" + p[4] + "_" + p[6];
    r.SZDTMO = p[5];
    r.SZRNKO = p[1];
}

// 443-P messages: the keys of the name, and for an account message ("S...") its account and
// holder. A file without our keys is listed in grey and left out of the run: nothing of
// another bank, or of no 443-P name, goes out signed with the bank's key.
void cRfm349FormModel::parse443(std::string_view name, tqRfm349Row& r) {
    std::string okud, dtmo, rnko;
    // Without a 443-P handler the keys stay empty, and the file falls into the branch below that
    // is not sent.
    if (auto* h = exd_.modules().handler<cEXD_443P>())
        h->mFM443_ParseFileName(name, okud, dtmo, rnko);
    r.SZOKUD = okud;
    r.SZDTMO = dtmo;
    r.SZRNKO = rnko;
    if (!name.empty() && name[0] == 'S') {
        modules::tax_accounts::GF311_ACC acc;
        // Only the first 16000 characters are parsed, since SZBUFF holds no more.
        modules::tax_accounts::mF311_ParseXML(r.SZBUFF.view(), acc);
        r.SZDESC = trimmedRight(acc.SZNUMACC.view()) + " " + trimmedRight(acc.SZNAMEACC.view());
    }
    if (okud.empty() || rnko.empty()) {
        // Clearing DATA is what keeps the file out of the run, because rfm349RunMake passes over
        // rows without data. The row itself stays, and its size, set earlier, still counts in the
        // archive's total.
        r.DATA.clear();
        r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE05 = r.LSTYLE06 = 4;
        exd_.mQLog(QTRACE, "Не отправляется: " + std::string(name) +
                               ". Имя не сообщения 443-П этого банка");
    }
}

// The archive name before its number.
std::string cRfm349FormModel::archiveHead() const {
    const std::string day = dateText(date_, "@d12");
    if (kind_.p550) {
        char regn[16] = {}, fil[16] = {};
        std::snprintf(regn, sizeof regn, "%04d",
                      std::atoi(std::string(trim(exd_.SZBANKREGN.view())).c_str()));
        std::snprintf(fil, sizeof fil, "%04d",
                      std::atoi(std::string(trim(exd_.SZNUMFIL.view())).c_str()));
        return kind_.archivePrefix + regn + "_" + fil + "_" + day + "_";
    }
    return kind_.archivePrefix + std::string(trimRight(exd_.SZBANKBIC.view())) + "_" + day + "_";
}

// Adds the archive row that the following file rows belong to. False means that no number up to
// 999 is free; the caller then sets full_ and adds no more files.
bool cRfm349FormModel::mNewArchiveEntry() {
    std::string name;
    if (komita_) {
        name = komitaFolder_;
        // Eight characters of prefix, nine of BIC, "_", eight of date and "_" make 27, so the
        // number stands at 28 to 30. It is needed for the transport file name.
        counter_ = std::atoi(rfm349::charsAt(name, 28, 30).c_str());
    } else {
        const std::string head = archiveHead();
        // Archives of this list are not on disk yet, so the search starts after the last number
        // given out and not at 1. With 001 and 002 on disk the first archive gets 003 and the
        // second starts looking at 004.
        int n = counter_ + 1;
        for (; n <= 999; ++n) {
            const std::string candidate = head + zeroPadded(n, 3);
            const std::string path = outFolder_ + candidate + "\\" + candidate + ".arj";
            if (kind_.p550)
                exd_.mQLog(QTRACE, "Поиск архива: " + path);
            if (!fs::exists(path)) {
                if (kind_.p550)
                    exd_.mQLog(QTRACE, "не найден. index = " + std::to_string(n));
                break;
            }
        }
        // Every number of the day taken: no archive may go over one already made.
        if (n > 999) {
            exd_.mQLog(QTRACE, "Нет свободного номера архива за " + dateText(date_, "@d06.") +
                                   " в папке " + outFolder_ + ": остальные файлы не включены");
            return false;
        }
        counter_ = n;
        name = head + zeroPadded(n, 3);
    }
    tqRfm349Row a;
    a.SZSTR = name;
    a.LICON = a.LLEVEL = a.LSTYLE01 = a.LSTYLE02 = a.LSTYLE03 = a.LSTYLE04 = a.LSTYLE05 =
        a.LSTYLE06 = 1;
    a.SZDESC = kind_.transport + "." + zeroPadded(counter_, 3);
    // The transport name, such as fsfm349.003, is appended directly, so the expanded output mask
    // must bring its own separator.
    a.SZFULLFN = exd_.mExpandTokens(outMask_, formId_, 0, date_) + a.SZDESC.str();
    // This is the same folder the search above probes for name.arj; the two have to stay in step
    // for taken numbers to be noticed.
    a.SZARHPATH = outFolder_ + name + "\\";
    rows.add(std::move(a));
    return true;
}

std::vector<std::pair<std::string, std::string>> cRfm349FormModel::defaults() const {
    return {{"Форма", formName_},
            {"Дата", dateText(date_, "@d06.") + " " +
                         (exd_.PCIO ? exd_.PCIO->mDate2Words(date_, 0) : std::string())},
            {"Из Комиты (имя папки - имя архив)", komita_ ? "да" : "нет"}};
}

// File rows are indented by two spaces under their archive. In an archive row SZOKUD is the number
// of its files, not a form code.
std::vector<std::string> cRfm349FormModel::listing() const {
    std::vector<std::string> l;
    for (const tqRfm349Row& r : rows)
        l.push_back(r.LLEVEL == 1
                        ? r.SZSTR.str() + " " + r.SZDESC.str() + " " + r.SZOKUD.str() + " " +
                              r.SZFULLFN.str()
                        : "  " + r.SZSTR.str() + " " + r.SZOKUD.str() + " " + r.SZDTMO.str() + " " +
                              r.SZRNKO.str() + " " + r.SZDESC.str());
    return l;
}

// The Komita flag is stored before the run, so the choice is kept even if the run stops. The run
// empties the rows whatever its result, so after Pause the list has to be refreshed before there
// is anything to send again.
ExdStepEnd cRfm349FormModel::next() {
    if (!kind_.komitaKey.empty())
        exd_.mPutIniValue(kind_.komitaKey, komita_ ? "1" : "0");
    const int rc = rfm349RunMake(exd_, kind_, QTRACE, rows, date_, formId_);
    return rc == 0 ? ExdStepEnd::Finish : ExdStepEnd::Pause;
}

void cRfm349FormModel::print(std::size_t pos) {
    // No sending order is printed for these messages: the button says so (for 550-P whatever
    // is selected).
    auto noOrder = [this] {
        message("Распоряжение не напечатано",
                "Для сообщений этой формы распоряжение на отправку не печатается.||Подробности: " +
                    kind_.printStub);
    };
    if (kind_.p550) {
        noOrder();
        return;
    }
    if (pos < 1 || pos > rows.records()) {
        message("Распоряжение не напечатано", "Сообщение не выбрано!");
        return;
    }
    // An archive row stands for its first file, which is the row right after it. The bound is
    // tested again below because pos has moved.
    if (rows[pos].LLEVEL == 1)
        ++pos;
    if (pos <= rows.records() && rows[pos].LLEVEL == 2)
        noOrder();
}

// For an archive row the path is that of its transport file. Position 0, meaning nothing selected,
// is ignored like one past the end.
void cRfm349FormModel::open(std::size_t pos) {
    if (pos >= 1 && pos <= rows.records() && exd_.PCIO)
        exd_.PCIO->mShellOpen(rows[pos].SZFULLFN.view());
}

void cRfm349FormModel::view(int item, std::size_t pos) {
    if (pos < 1 || pos > rows.records() || rows[pos].LLEVEL != 2)
        return;
    const std::string path = rows[pos].SZFULLFN.str();
    // Only A to Z are lowered by hand, so other bytes of the name, such as Cyrillic letters, are
    // untouched. The text ".xml" is accepted anywhere in the name, and item 2 does nothing for a
    // name without it.
    std::string lower = rows[pos].SZSTR.str();
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    if (item == 1 && exd_.PCIO)
        exd_.PCIO->mViewTxtFile(path, 0);
    else if (item == 2 && exd_.PCXML && lower.find(".xml") != std::string::npos)
        exd_.PCXML->mViewXMLFile(path);
    else if (item == 3)
        open(pos);
}

// Turns the flat list back into archives with their files and hands them to the shared outgoing
// run. Row order matters: a file goes to the last archive row before it.
int rfm349RunMake(cEXD& exd, const FsfmFormKind& kind, Queue<tqRunMsg>& trace,
                  Queue<tqRfm349Row>& rows, int32_t date, int32_t formId) {
    std::vector<tqFsfmOutArchive> archives;
    for (const tqRfm349Row& r : rows) {
        if (r.LLEVEL == 1) {
            archives.push_back(
                {r.SZSTR.str(), r.SZDESC.str(), r.SZFULLFN.str(), r.SZARHPATH.str(), {}});
            continue;
        }
        // This leaves out the 443-P files whose data parse443 cleared, and files that were empty
        // on disk. Their archive is still passed on, even if no file remains in it.
        if (archives.empty() || r.DATA.empty())
            continue;
        tqFsfmOutFile f;
        f.name = r.SZSTR.str();
        f.path = r.SZFULLFN.str();
        // The whole file is copied here, while buff gets only the clipped text. The copies do not
        // depend on the rows, which are freed after the run.
        f.data = r.DATA;
        f.buff = r.SZBUFF.str();
        f.date = r.LFILEDATE;
        f.time = r.LFILETIME;
        f.ctrlSum = r.LCTRLSUM;
        f.okud = r.SZOKUD.str();
        f.rnko = r.SZRNKO.str();
        f.dtmo = r.SZDTMO.str();
        f.dtmf = r.SZDTMF.str();
        archives.back().files.push_back(std::move(f));
    }
    const int rc = fsfmRunMake(exd, trace, kind.out, archives, date, formId);
    // Nothing of a run is resumed: the list is built again from the folder.
    rows.free();
    return rc;
}

} // namespace tq::modules::finmon
