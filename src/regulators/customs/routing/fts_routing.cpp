/*
 * Sorts the customs files lying in four exchange folders by their names and hands the waiting ones
 * to the carrier. open reads the bank's identity and the settings; load then builds the branch
 * rows, the lookup from bank and branch codes to key folders, and the file lists, in that order,
 * because the scan refuses a branch the lookup lacks. process copies the waiting rows, carries
 * them into a separate log, then adds that log and scans again. A source is moved to a dated
 * archive folder when the carrier answers 1; otherwise it stays for another try.
 */
#include "regulators/customs/routing/fts_routing.h"

#include "common/misc.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_parts.h"
#include "platform/ui_port.h"
#include "regulators/customs/routing/fts_carrier.h"

#include <cstdlib>
#include <vector>

namespace tq::modules::customs {

namespace {

// Four characters long, which sampleIdentity counts on when it steps past a replacement.
constexpr const char* kSampleRegn = "9999";
constexpr const char* kSampleName = "ООО \"Банк\"";

// A listed name: trailing blanks removed, at most 63 characters.
std::string routeName(std::string_view name) {
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return std::string(name.substr(0, 63));
}

// The name's parts at "_": at most 12 of at most 64 characters.
std::vector<std::string> routeParts(std::string_view name) {
    // At least one part comes back even for an empty name, so callers may use p[0] untested.
    // "KESDT_9999_0001_5.arj" gives KESDT, 9999, 0001 and 5.arj: the extension stays with the last
    // part, so a branch code has to be followed by another "_".
    std::vector<std::string> parts;
    while (parts.size() < 12) {
        const std::size_t at = name.find('_');
        parts.emplace_back(name.substr(0, std::min<std::size_t>(at, 64)));
        if (at == std::string_view::npos)
            break;
        name.remove_prefix(at + 1);
    }
    return parts;
}

// A missing part reads as empty, so a name that is too short is refused by the bank or branch
// check in scan and needs no test here.
std::string part(const std::vector<std::string>& p, std::size_t i) {
    return i < p.size() ? p[i] : std::string();
}

} // namespace

cExdFtsRouting::cExdFtsRouting(cEXD& exd, FtsCarrier& carrier) : exd_(exd), carrier_(carrier) {}

bool cExdFtsRouting::open() {
    // Both calls come before SZNUMFIL is looked at, since it is filled from the loaded data. An
    // empty or non-numeric value counts as 0 and passes as the head office, while "12" is refused
    // and leaves the settings unread.
    exd_.mInit();
    exd_.mLoadSettings();
    if (std::atoi(exd_.SZNUMFIL.c_str()) != 0) {
        message("ФТС - филиалы", "Только для головного банка", Icon::Warning);
        return false;
    }
    // realRegn_ is what file names are matched against; shownRegn_ is for display and may later be
    // replaced by the sample number.
    realRegn_ = shownRegn_ = exd_.SZBANKREGN.str();
    shownName_ = exd_.SZBANKNAME.str();
    readSettings();
    return true;
}

void cExdFtsRouting::readSettings() {
    FtsRoutingSettings& s = settings;
    s.signPath = exd_.mGetIniValue("FTSSignPath", "d:\\verba_ow\\DiskA_15\\");
    s.signKey = exd_.mGetIniValue("FTSSignKey", "");
    // The transport folder and key fall back to the message folder and key, so those two have to
    // be read first.
    s.signPathTrn = exd_.mGetIniValue("FTSSignPathTRN", s.signPath);
    s.signKeyTrn = exd_.mGetIniValue("FTSSignKeyTRN", s.signKey);
    s.rootPath = exd_.mGetIniValue("FTSRootPath", "d:\\verba_ow\\FTS_Keys\\");
    s.yy = exd_.mGetIniValue("FTSyy", "14");
    s.pathTuTo = exd_.mGetIniValue("FTSPathTUto", "work\\FTSPathTUto\\");
    s.pathTuFrom = exd_.mGetIniValue("FTSPathTUfrom", "work\\FTSPathTUfrom\\");
    s.pathBrTo = exd_.mGetIniValue("FTSPathBRto", "work\\FTSPathBRto\\");
    s.pathBrFrom = exd_.mGetIniValue("FTSPathBRfrom", "work\\FTSPathBRfrom\\");
    s.pathFs2Ko = exd_.mGetIniValue("FTSPathFS2KO", "d:\\verba_ow\\DiskA_FS2KO_15\\");
}

void cExdFtsRouting::load() {
    fillBranches();
    buildLookup();
    lookUpAliases();
    refreshTodo();
    refreshDone();
}

bool cExdFtsRouting::save() {
    // The lookup is rebuilt before the scans because a changed rootPath or yy changes the key
    // folders, and each file row holds a copy of its folder.
    buildLookup();
    refreshTodo();
    refreshDone();
    const FtsRoutingSettings& s = settings;
    // These names must match the ones in readSettings, or a saved value would not be found at the
    // next start.
    const std::pair<const char*, const std::string*> keys[] = {
        {"FTSSignPath", &s.signPath},       {"FTSSignKey", &s.signKey},
        {"FTSSignPathTRN", &s.signPathTrn}, {"FTSSignKeyTRN", &s.signKeyTrn},
        {"FTSRootPath", &s.rootPath},       {"FTSyy", &s.yy},
        {"FTSPathTUto", &s.pathTuTo},       {"FTSPathTUfrom", &s.pathTuFrom},
        {"FTSPathBRto", &s.pathBrTo},       {"FTSPathBRfrom", &s.pathBrFrom},
        {"FTSPathFS2KO", &s.pathFs2Ko}};
    for (const auto& [key, value] : keys)
        if (exd_.mPutIniValue(key, *value) != 0) {
            // Stops at the first key that cannot be written. The keys before it stay written, and
            // the lists already follow the new settings.
            message("ФТС - филиалы", "Настройки не записаны: ошибка записи в файл настроек",
                    Icon::Error);
            return false;
        }
    return true;
}

void cExdFtsRouting::fillBranches() {
    branches.free();
    // The head office itself is the first row, with branch code "0000", so files addressed to it
    // are found like those of a branch. With no branch list it is the sole row.
    tqFtsRouteBranch head;
    head.SZREGN = realRegn_;
    head.SZBRANCH = "0000";
    head.SZDESC = exd_.SZBANKNAME.str();
    branches.add(head);
    if (!exd_.PQBRANCH)
        return;
    for (const tqBranch& b : *exd_.PQBRANCH) {
        tqFtsRouteBranch r;
        r.ID = b.ID;
        r.SZREGN = b.SZREGN.str();
        r.SZBRANCH = b.SZBRANCH.str();
        r.SZBIC = b.SZBIC.str();
        r.SZNALOG = b.SZNALOG.str();
        r.SZDESC = b.SZDESC.str();
        branches.add(r);
    }
}

void cExdFtsRouting::buildLookup() {
    lookup_.clear();
    for (tqFtsRouteBranch& b : branches) {
        // With rootPath "d:\verba_ow\FTS_Keys\", bank 9999, branch 0001 and yy "14" this gives
        // "d:\verba_ow\FTS_Keys\99990001\DiskA_KO2FS_14\". rootPath is joined as it stands, so it
        // has to end with a backslash.
        b.SZPATHKEYKO2FS = settings.rootPath + b.SZREGN.str() + b.SZBRANCH.str() +
                           "\\DiskA_KO2FS_" + settings.yy + "\\";
        const auto key = std::make_pair(b.SZREGN.str(), b.SZBRANCH.str());
        // The first row with a given pair of codes wins, and a later one is reported and left out.
        // As the head office row is first, a branch listed under the same bank with "0000" cannot
        // replace it.
        if (lookup_.contains(key))
            message("ФТС - филиалы", "Дублирование филиала " + b.SZBRANCH.str(), Icon::Warning);
        else
            lookup_.emplace(key, Found{b.SZDESC.str(), b.SZPATHKEYKO2FS.str()});
    }
}

// Scans the folder and returns the alias of the signing key whose id equals key. The result is
// empty without a crypto object, without a key, when the scan fails or when no id matches; the
// encryption keys found are not looked at.
std::string cExdFtsRouting::alias(const std::string& folder, const std::string& key) {
    if (!exd_.PCCRYPTO || key.empty())
        return {};
    Queue<tqExdKey> sign, crypt;
    if (exd_.PCCRYPTO->mScanKeyDirs({{folder, folder}}, 0, sign, crypt) != 0)
        return {};
    for (const tqExdKey& k : sign)
        if (k.KEY_ID.str() == key)
            return k.SZALIAS.str();
    return {};
}

void cExdFtsRouting::lookUpAliases() {
    // Keeps the sample captions from being overwritten by the real key aliases.
    if (sample_)
        return;
    signAlias = alias(settings.signPath, settings.signKey);
    signAliasTrn = alias(settings.signPathTrn, settings.signKeyTrn);
}

void cExdFtsRouting::addLog(Queue<tqFtsRouteLog>& to, std::string_view file, std::string_view text,
                            int32_t style) {
    tqFtsRouteLog l;
    l.LDATE = today();
    l.LTIME = clockNow();
    l.SZFN = std::string(file);
    l.SZDESC = std::string(text);
    l.LSTYLE01 = l.LSTYLE02 = l.LSTYLE03 = l.LSTYLE04 = style;
    to.add(l);
}

// Types 4, 5 and 6 select the carrier call in carry, where 5 and 6 share one. An unknown first
// part returns k unset, and scan refuses a type below 0.
cExdFtsRouting::Kind cExdFtsRouting::intakeKindFromBranch(std::string_view name) {
    const std::vector<std::string> p = routeParts(name);
    const std::string first = upper1251(p[0]);
    Kind k;
    if (first == "KESDT")
        k.type = 4;
    else if (first == "PSEI")
        k.type = 5;
    else if (first == "PSKR")
        k.type = 6;
    else
        return k;
    k.regn = part(p, 1);
    k.branch = part(p, 2);
    return k;
}

// Recognises four spellings of the codes: parts 1 and 2 after ESDT or UVKESDT, eight characters
// run together after FNSPS, the bank's number as the first part, and a fixed-length name with no
// separator after the codes. For example "FNSPS_99990001_1.ARJ" gives bank 9999 and branch 0001.
cExdFtsRouting::Kind cExdFtsRouting::intakeKindFromTu(std::string_view name,
                                                      std::string_view bankRegn) {
    const std::vector<std::string> p = routeParts(name);
    const std::string first = upper1251(p[0]);
    Kind k;
    if (first == "ESDT" || first == "UVKESDT") {
        k.type = first == "ESDT" ? 1 : 2;
        k.regn = part(p, 1);
        k.branch = part(p, 2);
    } else if (first == "FNSPS") {
        k.type = 8;
        k.regn = midChars(part(p, 1), 0, 4);
        k.branch = midChars(part(p, 1), 4, 4);
    } else if (!bankRegn.empty() && first == bankRegn) {
        // The test for an empty bankRegn matters: a name starting with "_" has an empty first part
        // and would match it, and starts_with is true for an empty prefix.
        k.type = 7;
        k.regn = part(p, 0);
        k.branch = part(p, 1);
    } else if (!bankRegn.empty() && name.size() == 23 && name.starts_with(bankRegn) &&
               upper1251(name.substr(19)) == ".ARJ") {
        // The name is 23 characters, of which the last 4, from position 19, are ".ARJ". The bank
        // is read from positions 0 to 3 and the branch from 4 to 7.
        k.type = 7;
        k.regn = midChars(name, 0, 4);
        k.branch = midChars(name, 4, 4);
    }
    return k;
}

cExdFtsRouting::Kind cExdFtsRouting::outgoingKind(std::string_view name) {
    const std::vector<std::string> p = routeParts(name);
    const std::string first = upper1251(p[0]);
    const std::string two = first.substr(0, 2);
    Kind k;
    std::size_t from = 1;
    if (first == "ESDT" || first == "KESDT" || first == "PSEI" || first == "PSKR")
        k.type = 1;
    else if (first == "RESDT" || first == "UVKESDT")
        k.type = 2;
    else if (two == "DT") {
        // DT names carry the codes further along: in "DT_a_b_c_9999_0001_d.xml" the bank is part 4
        // and the branch part 5, against parts 1 and 2 for the other names.
        k.type = 0;
        from = 4;
    } else if (two == "FS" || two == "NS" || two == "ES")
        k.type = 0;
    else
        return k;
    k.regn = part(p, from);
    k.branch = part(p, from + 1);
    return k;
}

// Level 1 marks a heading. filesToCarry and sampleIdentity work on level 2 and so pass over it.
void cExdFtsRouting::folderLine(Queue<tqFtsRouteFile>& list, std::string_view text, int32_t style,
                                std::string_view desc, const std::string& folder) {
    tqFtsRouteFile f;
    f.SZSTR = std::string(text);
    f.LICON = 1;
    f.LLEVEL = 1;
    f.LSTYLE01 = f.LSTYLE02 = f.LSTYLE03 = f.LSTYLE04 = f.LSTYLE05 = f.LSTYLE06 = style;
    f.SZDESC = std::string(desc);
    f.SZFULLFN = folder;
    list.add(f);
}

// Each file has to pass three tests in turn: a known kind, this bank's number, and a branch in
// lookup_. A file that fails one gets a red log line instead of a row, and gets it again at each
// rescan while it stays in the folder.
void cExdFtsRouting::scan(Queue<tqFtsRouteFile>& list, const std::string& folderSetting,
                          bool fromTu, bool outgoing, int& count) {
    const std::string folder = fs::withBackslash(folderSetting, fs::kBackslash);
    (void)fs::createFolders(folder);
    std::vector<fs::Entry> entries;
    (void)fs::list(folder, entries);
    const int32_t style = outgoing || fromTu ? eGreen : eBlue;
    for (const fs::Entry& e : entries) {
        if (e.info.attrib & (fs::AttrDirectory | fs::AttrSystem))
            continue;
        // Names from the TU are raised to upper case for matching and display. Outgoing names keep
        // their case, which ftsRouteView needs when it looks for ".xml".
        std::string name = routeName(e.name);
        if (fromTu && !outgoing)
            name = upper1251(name);
        const Kind k = outgoing ? outgoingKind(name)
                       : fromTu ? intakeKindFromTu(name, realRegn_)
                                : intakeKindFromBranch(name);
        if (k.type < 0) {
            addLog(name,
                   outgoing ? "Файл \"из\" нераспознан"
                   : fromTu ? "Файл из ТУ нераспознан"
                            : "Файл из Филиала нераспознан",
                   eRed);
            continue;
        }
        if (k.regn != realRegn_) {
            addLog(name, outgoing ? "Файл не вашего банка" : "Файл из ТУ не вашего банка", eRed);
            continue;
        }
        const auto it = lookup_.find({k.regn, k.branch});
        if (it == lookup_.end()) {
            addLog(name, "Файл из ТУ - филиал не найден в списке обрабатываемых", eRed);
            continue;
        }
        tqFtsRouteFile f;
        f.SZSTR = name;
        f.LICON = 2;
        f.LLEVEL = 2;
        f.LSTYLE01 = f.LSTYLE02 = f.LSTYLE03 = f.LSTYLE04 = f.LSTYLE05 = f.LSTYLE06 = style;
        f.SZDESC = it->second.desc;
        // A size above INT32_MAX is stored as 2147483647. carry compares it with the real size,
        // finds a difference and passes the file over.
        f.LSIZE = int32_t(std::min<uint64_t>(e.info.size, INT32_MAX));
        f.LDATE = e.info.date;
        f.LTIME = e.info.time;
        // The file's own name on disk: a TU name is shown upper-cased.
        f.SZFULLFN = folder + routeName(e.name);
        f.LTYPE = k.type;
        f.SZREGN = k.regn;
        f.SZBRANCH = k.branch;
        // Copied into the row, so after buildLookup the lists have to be scanned again to pick up
        // a new key folder.
        f.SZPATHKEYKO2FS = it->second.keyFolder;
        list.add(f);
        ++count;
    }
}

void cExdFtsRouting::refreshTodo() {
    todo.free();
    // scan adds to the counters it is given, so they are set to zero before each refill.
    todoBranch = todoTu = 0;
    folderLine(todo, "В ТУ", eBlue, "Из филиалов в ТУ",
               fs::withBackslash(settings.pathBrFrom, fs::kBackslash));
    // Rows are appended in order, so each scan has to follow its own folderLine directly for the
    // files to stand under the right heading.
    scan(todo, settings.pathBrFrom, false, false, todoBranch);
    folderLine(todo, "В филиалы", eGreen, "Из ТУ в филиалы",
               fs::withBackslash(settings.pathTuFrom, fs::kBackslash));
    scan(todo, settings.pathTuFrom, true, false, todoTu);
}

void cExdFtsRouting::refreshDone() {
    done.free();
    doneTu = doneBranch = 0;
    folderLine(done, "В ТУ", eBlue, "На отправку в ТУ",
               fs::withBackslash(settings.pathTuTo, fs::kBackslash));
    scan(done, settings.pathTuTo, false, true, doneTu);
    folderLine(done, "В филиалы", eGreen, "На отправку в филиалы",
               fs::withBackslash(settings.pathBrTo, fs::kBackslash));
    scan(done, settings.pathBrTo, false, true, doneBranch);
}

void cExdFtsRouting::process() {
    carried(carryAll(filesToCarry()));
}

std::vector<tqFtsRouteFile> cExdFtsRouting::filesToCarry() const {
    std::vector<tqFtsRouteFile> lines;
    for (const tqFtsRouteFile& f : todo)
        if (f.LLEVEL == 2)
            lines.push_back(f);
    return lines;
}

Queue<tqFtsRouteLog> cExdFtsRouting::carryAll(const std::vector<tqFtsRouteFile>& lines) const {
    Queue<tqFtsRouteLog> out;
    for (const tqFtsRouteFile& f : lines)
        carry(f, out);
    return out;
}

void cExdFtsRouting::carried(const Queue<tqFtsRouteLog>& lines) {
    for (const tqFtsRouteLog& l : lines)
        log.add(l);
    refreshTodo();
    refreshDone();
}

void cExdFtsRouting::carry(const tqFtsRouteFile& line, Queue<tqFtsRouteLog>& out) const {
    const std::string name = line.SZSTR.str();
    const std::string source = line.SZFULLFN.str();
    addLog(out, name, "Начало обработки", line.LSTYLE01);
    fs::Info now;
    // A file that is gone, or whose size differs from the listed one, may still be changing. It is
    // left where it is and can be taken after the next refresh.
    if (!fs::stat(source, now) || int64_t(now.size) != line.LSIZE) {
        addLog(out, "", "Размер файла изменился - пропускаем", 0);
        return;
    }
    if (now.time != line.LTIME) {
        addLog(out, "", "Время файла изменился - пропускаем", 0);
        return;
    }
    const FtsRoutingSettings& s = settings;
    const std::string keys = line.SZPATHKEYKO2FS.str();
    Queue<tqLog> procLog;
    int rc = 0;
    std::string archiveFolder;
    // The type set by the intake methods selects the carrier call and the key folders. For an
    // archive from the TU the branch's folder decrypts and pathFs2Ko verifies; a single file of
    // type 2 is verified against signPath; for a branch's archive the branch's folder verifies and
    // the head office's two keys sign.
    switch (line.LTYPE) {
    case 1:
        rc = carrier_.tuToBranchArj(source, procLog, s.pathBrTo, keys, s.pathFs2Ko);
        archiveFolder = s.pathTuFrom;
        break;
    case 2:
        rc = carrier_.tuToBranchFile(source, line.LTIME, line.LDATE, procLog, s.pathBrTo,
                                     s.signPath);
        archiveFolder = s.pathTuFrom;
        break;
    case 4:
        rc = carrier_.branchToTuResign(source, procLog, s.pathTuTo, s.signKeyTrn, s.signPathTrn,
                                       s.signKey, s.signPath, keys);
        archiveFolder = s.pathBrFrom;
        break;
    case 5:
    case 6:
        // The branch's folder comes before the message key and its folder here, unlike in the call
        // for type 4.
        rc = carrier_.branchToTuResignPs(source, procLog, s.pathTuTo, s.signKeyTrn, s.signPathTrn,
                                         keys, s.signKey, s.signPath);
        archiveFolder = s.pathBrFrom;
        break;
    case 7:
    case 8:
        rc = carrier_.tuToBranchArj(source, procLog, s.pathBrTo, keys, s.pathFs2Ko);
        archiveFolder = s.pathBrFrom;
        break;
    default:
        return;
    }
    // Copied whatever the result was, with an empty name, so that the lines read as belonging to
    // the opening line of this file. The carrier's style is kept, so its errors still stand out.
    for (const tqLog& l : procLog)
        addLog(out, "", l.SZSTR.view(), l.LSTYLE1);
    // The source is moved for an answer of 1 and for no other, so a failed file stays in its
    // folder and is listed again.
    if (rc == 1)
        archive(line, archiveFolder, out);
}

void cExdFtsRouting::archive(const tqFtsRouteFile& line, const std::string& archiveFolder,
                             Queue<tqFtsRouteLog>& out) {
    // Taken from the path and not from SZSTR, because the shown name may be upper-cased or hold
    // the sample number.
    const std::string name = fs::nameOf(line.SZFULLFN.view());
    const std::string source = line.SZFULLFN.str();
    const std::string target = fs::withBackslash(archiveFolder, fs::kBackslash) + "Arh\\" +
                               dateText(today(), "@d12") + "\\" + name;
    Status st = fs::createFolders(fs::folderOf(target));
    // A file of that name archived earlier the same day is removed to make room. Each step runs if
    // the one before it succeeded, so st ends up holding the first failure.
    if (st && fs::exists(target))
        st = fs::removeFile(target);
    if (st)
        st = fs::rename(source, target);
    // The carrier's output is already written at this point. If the move fails, the source is
    // listed again; a second run towards the branches writes over the output, while one towards
    // the TU is refused because the output exists.
    if (st)
        addLog(out, line.SZSTR.view(), "Перенос в архив " + source + " " + target, eGreen);
    else
        addLog(out, line.SZSTR.view(),
               failureText(st) + " Ошибка переноса " + source + " " +
                   target,
               eRed);
}

void cExdFtsRouting::sampleIdentity() {
    sample_ = true;
    shownRegn_ = kSampleRegn;
    shownName_ = kSampleName;
    signAlias = signAliasTrn = std::string(kSampleKey) + ", " + kSampleName;
    const auto swap = [this](Queue<tqFtsRouteFile>& list, int times) {
        for (tqFtsRouteFile& f : list) {
            if (f.LLEVEL != 2)
                continue;
            // The name shown; the path stays the file's own, so "Обработать" still finds it.
            std::string text = f.SZSTR.str();
            std::size_t at = 0;
            // An empty realRegn_ would be found at every position and the sample number would be
            // inserted, so the loop does not start then.
            for (int i = 0; i < times && !realRegn_.empty(); ++i) {
                at = text.find(realRegn_, at);
                if (at == std::string::npos)
                    break;
                text.replace(at, realRegn_.size(), kSampleRegn);
                // Moves past the four characters just put in, so the next search does not look at
                // them again. With 1234 as the real number and two passes, "DT_1234_a_b_1234_0001"
                // becomes "DT_9999_a_b_9999_0001".
                at += 4;
            }
            f.SZSTR = text;
            f.SZREGN = kSampleRegn;
            f.SZDESC = kSampleName;
        }
    };
    // One occurrence is replaced in a waiting name and up to two in a finished one.
    swap(todo, 1);
    swap(done, 2);
}

FtsRouteView ftsRouteView(bool waiting, const tqFtsRouteFile& f) {
    // LTYPE has two meanings here: for a waiting row it is the intake type, where 2 is a single
    // signed file and the rest are archives, and for a finished row it comes from outgoingKind.
    if (waiting)
        return f.LTYPE == 2 ? FtsRouteView::Text : FtsRouteView::Members;
    if (f.LTYPE == 1)
        return FtsRouteView::Members;
    const std::string_view name = f.SZSTR.view();
    // Types 1 and 2 are settled by now, which leaves the unpacked members. Of these "DT_....xml"
    // opens as a declaration and an FS, NS or ES name as text; the comparison is case-sensitive.
    if (f.LTYPE != 2 && name.starts_with("DT") && name.find(".xml") != std::string_view::npos)
        return FtsRouteView::Declaration;
    return FtsRouteView::Text;
}

} // namespace tq::modules::customs
