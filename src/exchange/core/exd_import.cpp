// Loading journal contents from outside: the journal dump (every table and the settings) and
// the sent records of a text file of name-value pairs.
//
// The journal dump replaces six journal files. Each new file is built whole beside the journal
// first; only when all six are built do they take the journal files' places, each old file
// staying as ".bak". A dump that cannot be built leaves the journal as it was. Settings rows
// are written only for keys the workstation's settings already know.
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal_dump.h"
#include "exchange/core/journal_lock.h"

#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/isam/isam_file.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>

namespace tq {

namespace {

// Brings journal data in by two separate routes. mImportDB_Save builds new table files from a
// dump, swaps them in under the journal lock, reopens them and only then writes the settings. For
// sent records, mImportSent_Parse turns text into records without touching the journal, and
// mImportSent_Add stores those records under new IDs. The position in kImported is the index that
// the labels, the path arrays and the build calls share, so a change of order has to be made in
// all of them.
constexpr int kImported[] = {jfList, jfSteps, jfSent, jfGF, jfKVT, jfAF};
const char* const kLabels[] = {"dbEXDList", "dbEXDSteps", "dbEXDSent",
                               "dbEXDGF",   "dbEXDKVT",   "dbEXD_AF"};

// Indexed by the journal file number, not by the position in kImported, which is why KVT stands
// before GF here and after it there.
int32_t ExdJournal::*const kOpenedFlags[jfCount] = {
    &ExdJournal::FOPENED_LIST, &ExdJournal::FOPENED_STEPS,   &ExdJournal::FOPENED_SENT,
    &ExdJournal::FOPENED_KVT,  &ExdJournal::FOPENED_GF,      &ExdJournal::FOPENED_AF,
    &ExdJournal::FOPENED_GR,   &ExdJournal::FOPENED_SENT_EI,
};

bool equalNoCaseAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // The casts matter: tolower is undefined for a negative char, which bytes above 127 become
    // where char is signed.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i]))
            return false;
    return true;
}

} // namespace

// The keys come from PCEXD_DEF when it has any, otherwise from the EXD section of the settings
// file. If both are empty, mImportDB_Save skips every settings row of the dump.
std::vector<std::string> cEXD::mKnownSettingKeys() {
    mInit();
    std::vector<std::string> known =
        PCEXD_DEF ? PCEXD_DEF->mSettingKeys() : std::vector<std::string>{};
    if (known.empty())
        known = ini::keys(INIFILE.view(), "EXD");
    return known;
}

// One count per table in kImported order; -1 marks a file that could not be had, as opposed to 0
// for an empty one.
std::vector<int64_t> ExdJournal::mImportDB_Counts() {
    std::vector<int64_t> n;
    JournalLock lock(*this);
    for (int file : kImported) {
        isam::IsamFile* f = need(file);
        n.push_back(f ? f->records() : -1);
    }
    return n;
}

// Answers 0 when done, -1 without a journal folder, -2 when a table could not be built and -3 when
// a new file could not be put in place. The settings come last, so none of these failures changes
// them. Skipped keys are not a failure; they are reported through skippedKeys, which may be null.
int ExdJournal::mImportDB_Save(const ExdJournalDump& dump, std::vector<std::string>* skippedKeys) {
    exd_.mInit();
    std::string folder;
    std::string fresh[6], full[6];
    {
        // Held from the first build to the last rename, so that other holders of this lock do not
        // meet a half-swapped set of files.
        JournalLock lock(*this);
        folder = mJournalFolder();
        if (!fs::isDir(folder) && !fs::createFolders(folder)) {
            say("Импорт не выполнен", "Не удалось создать папку " + folder);
            return -1;
        }
        auto build = [&](int n, const auto& rows, auto&& fill) -> bool {
            int file = kImported[n];
            const JournalFileInfo& info = journalFile(file);
            // Both paths are set before anything can fail, so the cleanup after a failed build can
            // find the unfinished file.
            full[n] = mJournalPath(file);
            fresh[n] = full[n] + ".new";
            isam::IsamFile f(*info.table);
            // The password is asked for under the journal file's own name, not the ".new" one,
            // since that is the name the file will carry.
            std::string owner = ownerPassword(file, std::string(info.fileName) + ".sqlite");
            if (owner.empty())
                return false; // said by ownerPassword
            if (f.create(fresh[n], owner) != isam::Ok) {
                say(kLabels[n], std::string("Error creating ") + kLabels[n] + " " + f.errorText());
                return false;
            }
            // All rows of a table go in as one transaction: a row that fails rolls back the rest.
            f.begin();
            for (const auto& row : rows) {
                if (!fill(f, row)) {
                    say(kLabels[n],
                        std::string("Error adding ") + kLabels[n] + " " + f.errorText());
                    f.rollback();
                    f.close();
                    return false;
                }
            }
            if (f.commit() != isam::Ok) {
                say(kLabels[n], std::string("Error building ") + kLabels[n] + " " + f.errorText());
                f.close();
                return false;
            }
            f.close();
            return true;
        };
        // The dump is const while add takes a pointer to a record it may change, so each row is
        // added from a copy.
        auto plain = [](isam::IsamFile& f, const auto& r) {
            auto copy = r;
            return f.add(&copy) == isam::Ok;
        };
        // The chain stops at the first table that fails. If the steps fail, fresh[2] to fresh[5]
        // are still empty, and the cleanup below passes over them.
        bool ok = build(0, dump.forms, plain) && build(1, dump.steps, plain) &&
                  build(2, dump.sent, plain) && build(3, dump.groups, plain) &&
                  build(4, dump.receipts,
                        [](isam::IsamFile& f, const tqKvtText& t) {
                            ZN_EXDKvt r;
                            copyByName(t, r);
                            // The receipt text is not a field of the row: it goes to memo 0, set
                            // before the add so that it is stored with this row.
                            f.setMemo(0, t.szText.str());
                            return f.add(&r) == isam::Ok;
                        }) &&
                  build(5, dump.fields, plain);
        if (!ok) {
            for (auto& p : fresh)
                if (!p.empty())
                    (void)fs::removeFile(p); // our own unfinished copies; the journal is untouched
            return -2;
        }
        // All six are built: close the journal's handles and put the new files in place.
        for (int n = 0; n < 6; ++n) {
            int file = kImported[n];
            if (files_[file]) {
                files_[file]->close();
                files_[file].reset();
            }
            // Cleared along with the handle, so the flag does not report a file as open after it
            // was closed.
            this->*kOpenedFlags[file] = 0;
        }
        for (int n = 0; n < 6; ++n) {
            // A journal file that does not exist yet needs no copy and counts as kept. The rename
            // below is tried only when kept holds, so an old file is not replaced without its
            // ".bak".
            bool kept = !fs::exists(full[n]) || fs::copyFile(full[n], full[n] + ".bak", false);
            // The handle is closed, so its write-ahead log is in the file: a log left beside
            // it must not be applied to the new file.
            if (kept)
                for (const char* side : {"-wal", "-shm"})
                    if (fs::exists(full[n] + side))
                        (void)fs::removeFile(full[n] + side);
            if (!kept || !fs::rename(fresh[n], full[n], true)) {
                say(kLabels[n], std::string("Error creating ") + kLabels[n] + " " + full[n]);
                // Files before n are already replaced by now, with their old contents in ".bak";
                // only the new files not yet placed are removed. With n = 2 that is fresh[2] to
                // fresh[5].
                for (int m = n; m < 6; ++m)
                    (void)fs::removeFile(fresh[m]);
                return -3;
            }
        }
    }
    for (int file : kImported)
        mOpenFile(file);

    std::vector<std::string> known = exd_.mKnownSettingKeys();
    for (const tqSetupRow& r : dump.setup) {
        std::string key = r.szCode.str();
        bool isKnown = false;
        for (const std::string& k : known)
            isKnown = isKnown || equalNoCaseAscii(k, key);
        // Keys match without regard to case, but the value is written under the dump's spelling of
        // the key.
        if (!isKnown || key.empty()) {
            if (skippedKeys)
                skippedKeys->push_back(key);
            continue;
        }
        exd_.mPutIniValue(key, r.szMeaning.view());
    }
    return 0;
}

// Each line is one record of NAME="value" pairs, cut at every quote followed by a comma. In
// A="12",B="x", the first cut is at 5 and the second at 11, leaving A="12 and B="x, which then
// split at =". There is no escape, so a quote and comma inside a value end it.
int cEXD::mImportSent_Parse(std::string_view text, Queue<ZN_EXDSent>& out) {
    out.free();
    const RecordDesc& d = descriptor<ZN_EXDSent>();
    const std::string_view cut("\",", 2);
    std::size_t pos = 0;
    while (pos < text.size() && out.records() < 1'000'000) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        ZN_EXDSent rec;
        std::size_t from = 0;
        // At most 25 pairs are read from a line; whatever follows them is ignored.
        for (int piece = 0; piece < 25 && from < line.size(); ++piece) {
            std::size_t at = line.find(cut, from);
            std::string_view p = line.substr(
                from, at == std::string_view::npos ? std::string_view::npos : at - from);
            from = at == std::string_view::npos ? line.size() : at + cut.size();
            // A piece is held to 299 bytes, then the name to 30 and the value to 254; longer ones
            // are cut without a message.
            p = p.substr(0, std::min<std::size_t>(p.size(), 299));
            std::size_t eq = p.find("=\"");
            if (p.empty() || eq == std::string_view::npos)
                continue;
            std::string_view name = trimRight(p.substr(0, eq));
            name = name.substr(0, std::min<std::size_t>(name.size(), 30));
            std::string_view value = trimRight(p.substr(eq + 2));
            value = value.substr(0, std::min<std::size_t>(value.size(), 254));
            int index = d.indexOf(name);
            // An unknown name costs just that pair: the user is warned and the line's other fields
            // are still taken.
            if (index <= 0) {
                message("Отправленные не импортированы",
                        "Поле \"" + std::string(name) + "\" не найдено", Icon::Warning);
                continue;
            }
            // A number takes the value's leading digits (0 when it has none).
            Kind kind = d.at(index)->f->kind;
            if (kind == Kind::Long || kind == Kind::ULong || kind == Kind::Short ||
                kind == Kind::UShort || kind == Kind::Byte) {
                // A leading sign is kept, then digits up to the first other character: "-12.50"
                // gives n = 3 and the value "-12".
                std::size_t n = (!value.empty() && (value[0] == '-' || value[0] == '+')) ? 1 : 0;
                while (n < value.size() && value[n] >= '0' && value[n] <= '9')
                    ++n;
                value = value.substr(0, n);
            }
            d.set(&rec, index, value);
        }
        // An ID in the text is dropped, because mImportSent_Add gives each record a new one and
        // the old number could belong to another record here.
        rec.ID = 0;
        out.add(rec);
    }
    return 0;
}

// Answers 1 when all records were added and 0 otherwise, while mOpenFile answers 0 for success.
// The first failure ends the run, and records added before it stay.
int ExdJournal::mImportSent_Add(const Queue<ZN_EXDSent>& records) {
    if (mOpenFile(jfSent) != 0)
        return 0;
    for (const ZN_EXDSent& r : records) {
        ZN_EXDSent rec = r;
        // Taken anew for each record, so a long import lets go of the journal between records.
        JournalLock lock(*this);
        if (addWithNewId(jfSent, &rec) == 0) {
            say("Отправленные не импортированы",
                "Arror add dbEXDSent " + files_[jfSent]->errorText());
            return 0;
        }
    }
    return 1;
}

} // namespace tq
