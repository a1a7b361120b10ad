// Small services of the exchange object: the transport kinds and the tools check, file facts,
// the account control key, the sent-text split, organisation names, the bank identity texts,
// run-message entries and report periods.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"

#include "platform/clock.h"
#include "platform/field_checks.h"
#include "platform/fs.h"
#include "platform/proc.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

namespace tq {

namespace {

// Folder and name of a path ("C:\in\*.xml" -> "C:\in", "*.xml").
void splitPath(std::string_view path, std::string& folder, std::string& name) {
    // Accepts both kinds of separator. A path without one gives an empty folder, which the callers
    // replace by "."; for "/a" the folder stays "/" instead of becoming empty.
    std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string_view::npos) {
        folder.clear();
        name = path;
    } else {
        folder = path.substr(0, cut == 0 ? 1 : cut);
        name = path.substr(cut + 1);
    }
}

// A value in single quotes for the shell.
std::string shellQuoted(std::string_view v) {
    // Inside single quotes the shell takes every character as it is except the quote itself. That
    // one is written as: close, escaped quote, open again, so it's becomes 'it'\''s'.
    std::string q = "'";
    for (char c : v)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The tool scripts of the folder "tools": each works in that folder and logs into its
// "arj.log". One file to pack into a fixed archive (`archive` set), or an archive and the list
// file naming what goes into it.
std::string toolScript(const std::string& arj, std::string_view archive) {
    // An empty `archive` selects the form with two arguments: $1 is the archive and $2 the list
    // file. Otherwise $1 is the file to pack and the archive's name is fixed in the script.
    const bool single = !archive.empty();
    const char* file = single ? "$1" : "$2";
    // The script first changes into its own folder, so "arj.log" and relative names mean the same
    // wherever it is started from. An empty or missing input ends it with 1 before anything is
    // deleted.
    std::string s = "#!/bin/sh\n"
                    "cd \"$(dirname \"$0\")\" || exit 1\n"
                    "echo ...> arj.log\n"
                    "if [ -z \"" + std::string(file) + "\" ]; then\n"
                    "    echo File is blank >> arj.log\n"
                    "    echo File is blank\n"
                    "    read -r pause\n"
                    "    exit 1\n"
                    "fi\n"
                    "if [ ! -e \"" + file + "\" ]; then\n"
                    "    echo \"File " + file + " is not found\" >> arj.log\n"
                    "    echo \"File " + file + " is not found\"\n"
                    "    read -r pause\n"
                    "    exit 1\n"
                    "fi\n";
    // What was packed is removed only when arj packed it; a failure of arj is the script's.
    if (single)
        s += "rm -f " + std::string(archive) + " >> arj.log 2>&1\n" + shellQuoted(arj) + " a " +
             std::string(archive) + " \"$1\" >> arj.log || exit $?\n" +
             "rm -f \"$1\" >> arj.log 2>&1\n";
    else
        s += "rm -f \"$1\" >> arj.log 2>&1\n" + shellQuoted(arj) +
             " a \"$1\" \"!$2\" >> arj.log || exit $?\n" + "rm -f \"$2\" >> arj.log 2>&1\n";
    return s;
}

// A tool script written when missing (an existing one is never touched), with its execute bit.
void writeToolScript(const std::string& path, const std::string& text) {
    // This keeps an operator's edited script. It also means that a later change of szArjProgram
    // does not reach a script that exists already.
    if (fs::exists(path))
        return;
    // After a failed write the function leaves at once, since there is no new file to set the
    // execute bit on.
    if (!fs::writeAtomic(path, text).ok()) {
        message("Внимание!", "Ошибка создания " + path, Icon::Warning);
        return;
    }
    ::chmod(fs::toPosix(path).c_str(), 0755);
}

// Pads to at least four digits and does not cut: 12 gives "0012", while 12345 stays "12345".
std::string four(long n) {
    char b[24];
    std::snprintf(b, sizeof b, "%04ld", n);
    return b;
}

} // namespace

// ---- Transport kinds and tools ------------------------------------------------------------

cEXD::TransportTab cEXD::mTransportTab() const {
    TransportTab t;
    std::string_view kind = SZTRANSPORTTYPE.view();
    // An unset transport kind counts as "0", so settings without the value behave as Astra.
    if (kind.empty() || kind == "0") {
        t.known = true;
        t.tabText = "Astra";
        t.astraButton = true;
        // The program's own parameters win; the user setting is used when they are empty. Path and
        // program name are joined without a separator, so the path setting has to end with one.
        t.commandLine = SZASTRAPATH.str() + SZASTRAEXE.str() + " " +
                        (SZASTRAEXE_PARAM.empty() ? SZASTRAUSER.str() : SZASTRAEXE_PARAM.str());
    } else if (kind == "1" || kind == "2" || kind == "3") {
        t.known = true;
        t.tabText = kind == "1" ? "Rex400" : kind == "2" ? "PSD" : "UTA";
    }
    // For a kind outside 0 to 3 no field is set here and the tab keeps its defaults.
    return t;
}

std::string cEXD::mArjProgram() {
    return mGetIniValue("szArjProgram", "/usr/bin/arj");
}

int cEXD::mCheckTools() {
    (void)mLoadSettings();
    // The archiver is the system's arj tool, named in the settings.
    std::string arj = mArjProgram();
    int missing = 0;
    // A missing archiver is reported and remembered but does not stop the check: the scripts below
    // are written all the same, with the name from the settings.
    if (proc::resolveProgram(arj).empty()) {
        message("Внимание!",
                "Не найден архиватор " + arj +
                    ". ||Он необходим для работы приложения с некоторыми отчетами.||"
                    "Установите его (пакет arj) или укажите путь к нему в параметре "
                    "szArjProgram.||",
                Icon::Warning);
        missing = 1;
    }
    // The tool scripts of the folder "tools", written when missing; the check goes on either
    // way.
    (void)fs::createFolders("tools");
    writeToolScript("tools\\fz115.cmd", toolScript(arj, "fz115.rep"));
    writeToolScript("tools\\RosFiNad.cmd", toolScript(arj, "rosfinad.rep"));
    // An empty archive name asks for the two-argument form; two of the scripts share this one
    // text.
    const std::string list = toolScript(arj, "");
    writeToolScript("tools\\MiFNS.cmd", list);
    writeToolScript("tools\\MiFTS.cmd", list);
    return missing;
}

int cEXD::mGetFileInfo(std::string_view path, int32_t& date, int32_t& time, int32_t& size,
                       uint32_t& attrib) {
    std::string folder, mask;
    splitPath(path, folder, mask);
    std::vector<fs::Entry> found;
    // Exactly one match is required. With a mask that fits two files, or with none, the answer is
    // 0 and the output variables keep their old values.
    if (!fs::list(folder.empty() ? std::string(".") : folder, found, mask) || found.size() != 1)
        return 0;
    date = found[0].info.date;
    time = found[0].info.time;
    // The size is limited before it is narrowed: a file of 3,000,000,000 bytes is reported as
    // 2,147,483,647 and not as a negative number.
    size = int32_t(std::min<uint64_t>(found[0].info.size, INT32_MAX));
    attrib = found[0].info.attrib;
    return 1;
}

int cEXD::mCheckAccess(std::string_view, std::string_view) {
    return 0;
}

// ---- Account control key and sent-text split ------------------------------------------------

int cEXD::mCheckAccountKey(std::string_view account, std::string_view bic, char* out,
                           std::size_t size) {
    // Account and BIC are brought to exactly 20 and 9 characters, cut or filled with blanks, so
    // that index 8 below exists even for a short or empty account.
    std::string acc(account.substr(0, std::min<std::size_t>(account.size(), 20)));
    acc.resize(20, ' ');
    std::string b(bic.substr(0, std::min<std::size_t>(bic.size(), 9)));
    b.resize(9, ' ');
    const int key = checks::accountKey(acc, b, checks::KeyDigits::NonDigitAsZero);
    std::string fixed = acc;
    // The control key is the ninth digit of the account, index 8. If it is 3 and the computed key
    // is 7, `out` gets the account with 7 there and the answer is 1; a matching key answers 0.
    // `out` is filled in both cases and may be null when just the answer is wanted.
    fixed[8] = char('0' + key);
    if (out)
        copyCut(out, size, trimRight(fixed));
    return fixed == acc ? 0 : 1;
}

int cEXD::mSplitSentStr(std::string_view text, std::string* part1, std::string* part2,
                        std::string* part3, std::string* part4) {
    std::string* parts[4] = {part1, part2, part3, part4};
    // Parts the caller does not want may be null. The others are cleared first, so a text with
    // fewer pieces leaves the remaining parts empty and not with old values.
    for (auto* p : parts)
        if (p)
            p->clear();
    std::size_t from = 0;
    // "a|b||d" gives "a", "b", "" and "d". For "a|" the second round starts at the end of the
    // text, which the condition still allows, and gives an empty piece.
    for (int i = 0; i < 4 && from <= text.size(); ++i) {
        std::size_t bar = text.find('|', from);
        // The seventh piece would keep the rest; only four are kept, each within 254.
        std::string_view piece =
            text.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from);
        if (parts[i])
            *parts[i] = piece.substr(0, std::min<std::size_t>(piece.size(), 254));
        if (bar == std::string_view::npos)
            break;
        // Reached after the fourth bar as well, where the loop ends: what follows that bar is
        // dropped and does not join the fourth part.
        from = bar + 1;
    }
    return 0;
}

// ---- Organisation names and the bank's identity ---------------------------------------------

std::string cEXD::mShortOrgName(std::string_view name) {
    std::size_t q[4];
    int count = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] == '"') {
            // Counting goes on past four while the positions stop at four. A name with five or
            // more quotation marks thus matches none of the cases below and is used whole, as is a
            // name with one or none.
            if (count < 4)
                q[count] = i;
            ++count;
        }
    std::string_view r = name;
    // Two marks: ООО "Луч" gives Луч. Three marks, where the inner and outer closing ones are
    // written as one: ООО "Фирма "Луч" gives Фирма "Луч", with the last mark kept. Four marks: ООО
    // "Фирма "Луч"" gives the same, with the outermost one dropped.
    if (count == 2)
        r = name.substr(q[0] + 1, q[1] - q[0] - 1);
    else if (count == 3)
        r = name.substr(q[0] + 1, q[2] - q[0]);
    else if (count == 4)
        r = name.substr(q[0] + 1, q[3] - q[0] - 1);
    std::string s(trim(r));
    // Several entries look alike but mix Cyrillic and Latin letters, and one is written with
    // zeros, so they are different byte strings and retyping them would lose matches.
    static const char* prefixes[] = {"ООО ", "ОАО ", "ЗАО ", "ЗАO ",
                                     "ОАO ", "OАO ", "OOO ", "000 "};
    for (const char* p : prefixes)
        if (s.compare(0, 4, p) == 0) {
            s.erase(0, 4);
            // One prefix at most is removed.
            break;
        }
    static const std::string llc = "ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ";
    if (s.compare(0, llc.size(), llc) == 0)
        s.erase(0, llc.size());
    return s;
}

int cEXD::mShortOrgName(std::string_view name, char* out, std::size_t size) {
    copyCut(out, size, mShortOrgName(name));
    return 0;
}

std::string cEXD::mBankIdentity(BankIdentity shape) const {
    // Both settings are texts; atol gives 0 for an empty or non-numeric one, and branch 0 is then
    // handled as the head office by the shapes that test for it.
    long regn = std::atol(SZBANKREGN.c_str());
    long fil = std::atol(SZNUMFIL.c_str());
    std::string r = four(regn);
    // With number 12 and branch 3 the shapes give, in this order: "00120003", "00120003",
    // "0012/0003", "0012/0003", "0012/3" and "0012_0003". With branch 0 they give "0012",
    // "00120000", "0012", "0012/0000", "0012/0" and "0012_0".
    switch (shape) {
    case BankIdentity::NumFil:
        return fil == 0 ? r : r + four(fil);
    case BankIdentity::NumFil8:
        return r + four(fil);
    case BankIdentity::SlashNumFil:
        return fil == 0 ? r : r + "/" + four(fil);
    case BankIdentity::SlashNumFil4:
        return r + "/" + four(fil);
    case BankIdentity::SlashNumFilN:
        return r + "/" + std::to_string(fil);
    case BankIdentity::UnderNumFil:
        return r + "_" + (fil == 0 ? std::string("0") : four(fil));
    }
    return r;
}

// Each use defines one cEXD method that copies a shape of mBankIdentity() into the caller's
// buffer, limited by its size, and answers 0.
#define TQ_BANK_TEXT(NAME, SHAPE)                                                                  \
    int cEXD::NAME(char* out, std::size_t size) {                                                  \
        copyCut(out, size, mBankIdentity(BankIdentity::SHAPE));                                    \
        return 0;                                                                                  \
    }
TQ_BANK_TEXT(mBankRegnNumFil, NumFil)
TQ_BANK_TEXT(mBankRegnNumFil8, NumFil8)
TQ_BANK_TEXT(mBankRegnSlashNumFil, SlashNumFil)
TQ_BANK_TEXT(mBankRegnSlashNumFil4, SlashNumFil4)
TQ_BANK_TEXT(mBankRegnSlashNumFilN, SlashNumFilN)
TQ_BANK_TEXT(mBankRegnUnderNumFil, UnderNumFil)
#undef TQ_BANK_TEXT

int cEXD::mOpenFormWindowByType(int32_t formId, int32_t formType) {
    mInit();
    // A window provided for the type comes first, and its own answer is passed on to the caller.
    if (ExdFormAction open = modules().formTypeWindow(formType))
        return open(*this, formId);
    // Nothing provides the window: the 440-P entry says so; the others (the customs
    // extension's sending entry of type 24) do nothing.
    const ExdFormTypeOwner* owner = modules().formTypeOwner(formType);
    return owner && owner->sendingByType ? EXD_NOT_AVAILABLE : 0;
}

int cEXD::mQLogC(Queue<tqRunMsg>& list, std::string_view text) {
    tqRunMsg m;
    if (!list.empty())
        m.LSORT = list.items().back().LSORT; // the number the list's buffer last held
    DateTime now = localNow();
    m.DATE = now.date;
    m.TIME = now.time;
    // Cuts the text to 254 characters but keeps trailing blanks; mQLog() is the entry that removes
    // them.
    m.SZSTR = text.substr(0, std::min<std::size_t>(text.size(), 254));
    list.add(m);
    return 0;
}

int cEXD::mQLog(Queue<tqRunMsg>& list, std::string_view text) {
    // Trimmed before the cut, so blanks at the end of a long text are not counted against the 254
    // characters.
    std::string_view t = trimRight(text);
    return mQLogC(list, t.substr(0, std::min<std::size_t>(t.size(), 254)));
}

// ---- Report periods and file dates ---------------------------------------------------------

int32_t cEXD::mGetPeriodDate(int32_t date, int32_t kind) {
    Ymd d = ymdFromDate(date);
    // A date that has no calendar form is returned unchanged for every kind, including kind 8,
    // which does not otherwise use it.
    if (d.year == 0)
        return date;
    switch (kind) {
    case 1:
        return date - 1;
    case 2:
        return dateFromYmd(d.year, d.month, 1);
    case 3:
        // First day of the quarter. The integer division groups the months by three: May gives (5
        // - 1) / 3 * 3 + 1 = 4, so April 1.
        return dateFromYmd(d.year, (d.month - 1) / 3 * 3 + 1, 1);
    case 4:
        return dateFromYmd(d.year, 1, 1);
    case 5:
        return dateFromYmd(d.year, d.month, d.day <= 10 ? 1 : d.day <= 20 ? 11 : 21);
    case 6:
        // Periods starting on day 1, 5, 10, 15, 20 and 25: day 4 gives 1, day 14 gives 10, and
        // days 30 and 31 are held at 25 so that no period starts on day 30.
        return dateFromYmd(d.year, d.month, d.day <= 4 ? 1 : std::min(d.day / 5 * 5, 25));
    case 7:
        return date;
    case 8: {
        // Counts from today and not from `date`: the first of the current month less one day is
        // the last day of the previous month.
        Ymd t = ymdFromDate(today());
        return dateFromYmd(t.year, t.month, 1) - 1;
    }
    case 9: {
        // First day of the next quarter. May gives 3 + 4 = 7, so July 1; November gives 9 + 4 =
        // 13, which is past December and becomes January 1 of the next year.
        int m = (d.month - 1) / 3 * 3 + 4;
        return m > 12 ? dateFromYmd(d.year + 1, 1, 1) : dateFromYmd(d.year, m, 1);
    }
    case 10:
        return dateFromYmd(d.year, d.month <= 6 ? 1 : 7, 1);
    default:
        return date;
    }
}

int cEXD::mGetFileDateTime(std::string_view path, int32_t& date, int32_t& time) {
    date = 0;
    time = 0;
    std::string folder, mask;
    splitPath(path, folder, mask);
    std::vector<fs::Entry> found;
    // Unlike mGetFileInfo(), several matches are accepted and the first one listed is used. On
    // failure the answer is -1 and both outputs are 0, as they were cleared at the start.
    if (!fs::list(folder.empty() ? std::string(".") : folder, found, mask) || found.empty())
        return -1;
    date = found[0].info.date;
    time = found[0].info.time;
    return 0;
}

} // namespace tq
