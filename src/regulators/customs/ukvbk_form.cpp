/*
 * Collects the UKVBK request files of a folder, plans how they are spread over numbered archives,
 * and hands the plan to the common customs sender. The plan is one flat queue: an archive row at
 * level 1, followed by its files at level 2, and later steps rely on this order. load() opens the
 * form and scans; next() sends the marked files and closes the form only on success. Keys such as
 * the form code and date come from the file names alone.
 */
#include "regulators/customs/ukvbk_form.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/ui_port.h"
#include "regulators/customs/common/customs_form_windows.h"
#include "regulators/customs/customs_numbers.h"

#include <algorithm>
#include <cstdlib>

namespace tq::modules::customs {

namespace {

// The name cut at "_" into at most twelve parts (the last keeps the rest).
std::vector<std::string> nameParts(std::string_view name) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    // Eleven cuts leave room for the rest as the twelfth part. Two bars in a row give an empty
    // part, and an empty name gives one empty part.
    while (parts.size() < 11) {
        const std::size_t bar = name.find('_', at);
        if (bar == std::string_view::npos)
            break;
        parts.emplace_back(name.substr(at, bar - at));
        at = bar + 1;
    }
    parts.emplace_back(name.substr(at));
    return parts;
}

} // namespace

// Parts are counted from 1, and a missing one reads as empty, so a short name gives incomplete
// keys instead of an error. For example, "ABCDE12345678_11_22_A_B_6_7_240131.xml" gives okud
// "12345678_A_B", rnko "1122" and dtmo "20240131".
UkvbkKeys ukvbkKeys(std::string_view fileName) {
    const std::vector<std::string> p = nameParts(fileName);
    auto part = [&](std::size_t n) { return n <= p.size() ? p[n - 1] : std::string(); };
    UkvbkKeys k;
    const std::string first = part(1);
    // The length test is needed because substr throws when it starts beyond the end of the string.
    k.okud =
        (first.size() > 5 ? first.substr(5, 8) : std::string()) + "_" + part(4) + "_" + part(5);
    k.rnko = part(2) + part(3);
    const std::string date = part(8).substr(0, 6);
    // Without a date the key stays empty instead of becoming a bare "20".
    k.dtmo = date.empty() ? std::string() : "20" + date;
    return k;
}

// Sets how the common sender treats this exchange: every file is encrypted, whatever its row says,
// while the bare archive depends on the configured transport type.
CustomsMakeKind ukvbkMakeKind(cEXD& exd) {
    CustomsMakeKind k;
    k.prefix = "UKVBK ";
    k.signCaption = "vbk181";
    k.signKind = 9;
    k.groupKind = 19;
    k.groupSuffix = ".arj";
    k.refusedName = "vbk181";
    k.archiveKeyText = "~self.pcEXD.mSetSign(eSignVBK, loc:szSign, loc:szSignAlias)";
    k.plainArchiveLog = true;
    k.bareArchive = exd.SZTRANSPORTTYPE.view() == "2";
    k.encrypt = [](const tqCustomsSend&) { return true; };
    k.vrbNames = false;
    k.cryptFailText = "Ошибка шифрования - работа прервана";
    k.quietEmptyArchive = true;
    // The request's text is not kept in the journal.
    k.saveText = [](const tqCustomsSend&, int32_t, bool) {};
    return k;
}

cExdUkvbkForm::cExdUkvbkForm(cEXD& exd, int32_t formId, int32_t date)
    : cExdCustomsSendForm(exd, formId, date) {}

// The padded bank and branch numbers go into every archive name, so they must be set before the
// first scan. Text that is not a number counts as 0.
bool cExdUkvbkForm::open() {
    regn4_ = digits(std::atoi(exd_.SZBANKREGN.str().c_str()), 4);
    fil4_ = digits(std::atoi(exd_.SZNUMFIL.str().c_str()), 4);
    return openMasks(69, 70);
}

// Looks for the first number whose archive is not on disk and adds its row. With bank 1234, branch
// 5 and 31 January 2024, the first candidate is "UKVBK_1234_0005_240131_001".
bool cExdUkvbkForm::addArchive() {
    std::string name;
    // Starts after the last number given in this scan: archives planned a moment ago are not on
    // disk yet, so the search alone would return the same number again.
    int32_t number = counter_ + 1;
    for (; number <= kMostArchive; ++number) {
        name = "UKVBK_" + regn4_ + "_" + fil4_ + "_" + dateText(date_, "@d12").substr(2) + "_" +
               digits(number, 3);
        const std::string path = archiveFolder_ + name + "\\" + name + ".arj";
        log("Поиск архива: " + path);
        if (!fs::exists(path))
            break;
    }
    // Every number is taken: an archive of the day is never written over.
    if (number > kMostArchive) {
        const std::string text = "Все номера архивов за " + dateText(date_, "@d06.") +
                                 " заняты (до " + std::to_string(kMostArchive) +
                                 "): остальные файлы не включены в отправку";
        log(text);
        message("Отправка УКВБК", text, Icon::Warning);
        return false;
    }
    log("не найден. index = " + std::to_string(number));
    counter_ = number;
    tqCustomsSend a;
    a.SZSTR = name;
    a.LICON = a.LLEVEL = 1;
    a.LSTYLE01 = a.LSTYLE02 = a.LSTYLE03 = a.LSTYLE04 = a.LSTYLE05 = a.LSTYLE06 = 1;
    // The transport name carries the same number as its extension: archive 001 travels as
    // "vbk181.001".
    a.SZDESC = "vbk181." + digits(number, 3);
    a.SZFULLFN = fs::withBackslash(transportFolder_) + a.SZDESC.str();
    a.SZARHPATH = archiveFolder_ + name + "\\";
    files_.add(a);
    return true;
}

void cExdUkvbkForm::addFile(const std::string& name, const fs::Info& info) {
    tqCustomsSend r = fileRow(name, info);
    const UkvbkKeys k = ukvbkKeys(name);
    r.SZOKUD = k.okud;
    r.SZDTMO = k.dtmo;
    r.SZRNKO = k.rnko;
    files_.add(std::move(r));
}

// Rebuilds the whole plan from disk. Counters and rows are cleared first, so numbering starts
// again from 1 and numbers already on disk are passed over by addArchive().
int cExdUkvbkForm::refreshList() {
    counter_ = inArchive_ = 0;
    full_ = false;
    files_.free();
    log("  Сканирование");
    const std::string mask = openSearchFolder();

    std::string saveMask;
    exd_.journal().mGetAF(1, formId_, saveMask, "ExtSavePathMask");
    // A file name at the end of the template is cut off (a dot in a folder's name stays).
    std::string folder = exd_.mExpandTokens(saveMask, 0, 0, date_);
    // "C:\a\c.arj" becomes "C:\a\c", while "C:\a.b\c" is kept, because a backslash follows its
    // last dot.
    const std::size_t dot = folder.rfind('.');
    if (dot != std::string::npos && folder.find_first_of("\\/", dot) == std::string::npos)
        folder.erase(dot);
    archiveFolder_ = fs::withBackslash(folder);
    log("Путь архива: " + archiveFolder_);
    transportFolder_ = exd_.mExpandTokens(outMask_, formId_, 0, date_);

    std::vector<fs::Entry> entries;
    (void)fs::list(searchFolder_, entries, mask.empty() ? "*.*" : mask);
    // Bit 0x10 is the Windows directory attribute, so subfolders are never taken for requests.
    std::erase_if(entries, [](const fs::Entry& e) { return (e.info.attrib & 0x10) != 0; });
    // Sorting makes the division into archives independent of the order in which the folder is
    // listed.
    std::sort(entries.begin(), entries.end(),
              [](const fs::Entry& a, const fs::Entry& b) { return a.name < b.name; });
    for (const fs::Entry& e : entries) {
        // Zero means that no archive is open. The counter returns to zero when one is full, so a
        // new archive appears only when a further file needs it, and an empty folder yields none.
        // When no number is left, the remaining files are left out.
        if (inArchive_ == 0 && !addArchive())
            break;
        addFile(e.name, e.info);
        if (++inArchive_ >= kMostFiles)
            inArchive_ = 0;
    }

    // Each archive row shows the count of its files and the sum of their sizes.
    tqCustomsSend* archive = nullptr;
    // The first row is an archive, because addArchive() precedes the first addFile(); the pointer
    // is therefore set before any file row uses it.
    for (tqCustomsSend& r : files_) {
        if (r.LLEVEL == 1) {
            archive = &r;
            r.SZOKUD = "0";
            continue;
        }
        archive->LFILESIZE += r.LFILESIZE;
        // On archive rows SZOKUD holds the number of files as text, starting from the "0" set
        // above.
        archive->SZOKUD = std::to_string(std::atoi(archive->SZOKUD.str().c_str()) + 1);
    }
    return 0;
}

// Answers 1 only if the sender returned 0 and at least one file row was marked. With nothing
// marked a 0 stays 0, which next() treats as a failure. The marks are counted first, because the
// queue is emptied before the answer is made.
int cExdUkvbkForm::mRunMake() {
    std::size_t marked = 0;
    for (const tqCustomsSend& r : files_)
        marked += r.LLEVEL == 2 && r.loaded;
    cExdCustomsMake make(exd_, ukvbkMakeKind(exd_), runLog_);
    const int rc = make.mRunMake(files_, date_, formId_);
    files_.free();
    return rc == 0 && marked > 0 ? 1 : rc;
}

// The scan needs the masks and padded numbers that open() prepares, so it is skipped when open()
// fails.
bool cExdUkvbkForm::load() {
    return open() && refreshList() == 0;
}

std::vector<std::pair<std::string, std::string>> cExdUkvbkForm::defaults() const {
    tcIO io;
    return {{"Форма", form_.szName.str()},
            {"Дата", dateText(date_, "@d05.") + " " + io.mDate2Words(date_, 0)},
            {"Путь поиска", searchFolder_},
            {"Путь архива", archiveFolder_}};
}

// On failure the form is not closed here, although mRunMake() has already emptied the list.
ExdStepEnd cExdUkvbkForm::next() {
    if (mRunMake() != 1)
        return ExdStepEnd::Fail;
    close();
    return ExdStepEnd::Finish;
}

// The row counts from 0 but the queue from 1, hence the added one: row 0 reads files_[1]. Whatever
// the item, the form stays open.
ExdStepEnd cExdUkvbkForm::popupItem(int item, int row) {
    if (row < 0 || std::size_t(row) >= files_.records())
        return ExdStepEnd::Pause;
    const std::string file = files_[std::size_t(row) + 1].SZFULLFN.str();
    if (item == 3) {
        tcIO().mShellOpen(file);
    } else if (item == 1 || item == 2) {
        // Despite its name, up holds the path in lower case, so ".XML" matches too. The unsigned
        // char parameter keeps bytes above 127 from reaching tolower as negative values.
        std::string up = file;
        std::transform(up.begin(), up.end(), up.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (up.find(".xml") != std::string::npos)
            cXML().mViewXMLFile(file);
    }
    return ExdStepEnd::Pause;
}

// Registers the model together with the opener of its window, so the form and its window are found
// through the same entry.
void assembleUkvbkForm(cEXD& exd) {
    registerFormModel<cExdUkvbkForm>(exd, divbkModule(), 31, [](cEXD& e, int32_t formId) {
        return openCustomsFormWindow(e, formId, &CustomsFormWindows::ukvbkFormWindow);
    });
}

} // namespace tq::modules::customs
