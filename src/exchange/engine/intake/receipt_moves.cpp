/*
 * Keeps a small text record of file moves beside the journal and replays it after an interrupted
 * run. The caller makes the moves between begin(), which writes the record, and done(), which cuts
 * it down to the failures or removes it. finishPending() reads a leftover record, settles each
 * entry and keeps those to retry in pending_. It has to run on the same object before begin(),
 * because begin() replaces the whole record and carries over only what pending_ holds.
 */
#include "exchange/engine/intake/receipt_moves.h"

#include "common/misc.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/fs.h"
#include "platform/fs_same_bytes.h"
#include "exchange/core/exd_lists.h"

#include <cstdlib>

namespace tq {

namespace {

// The record: "F" source and "T" target lines, one pair per move; an "S" line before them
// names the sent record whose receipts the journal holds for the moves after it.
std::string recordText(const std::vector<ExdReceiptMoves::Entry>& moves) {
    std::string t;
    // Starting from 0, moves without a sent record get no "S" line. Two moves for record 7 give
    // S7, F, T, F, T; a later move with 0 then gets "S0", so that it does not inherit the 7.
    int32_t sent = 0;
    for (const auto& [move, id] : moves) {
        if (id != sent)
            t += "S" + std::to_string(id) + "\n";
        sent = id;
        t += "F" + move.first + "\n" + "T" + move.second + "\n";
    }
    return t;
}

std::vector<ExdReceiptMoves::Entry> parseRecord(const std::string& text) {
    std::vector<ExdReceiptMoves::Entry> out;
    std::string from;
    int32_t sent = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            break; // a line cut short is no move
        const std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        if (line.size() > 1 && line[0] == 'S')
            sent = std::atoi(line.c_str() + 1);
        else if (line.size() > 1 && line[0] == 'F')
            from = line.substr(1);
        else if (line.size() > 1 && line[0] == 'T' && !from.empty()) {
            out.push_back({{from, line.substr(1)}, sent});
            // Clearing the source means a "T" line counts only after its own "F" line, while the
            // sent number stays in force until the next "S" line.
            from.clear();
        }
    }
    return out;
}

// The record is split on line ends, so a path containing one would be read back as something else,
// and the parser ignores an empty one.
bool recordablePath(const std::string& path) {
    return path.find_first_of("\r\n") == std::string::npos && !path.empty();
}

} // namespace

std::string ExdReceiptMoves::recordPath() const {
    return exd_.journal().mJournalFolder() + kFileName;
}

std::string ExdReceiptMoves::lockPath() const {
    return exd_.journal().mJournalFolder() + kLockName;
}

bool ExdReceiptMoves::finished(std::string_view source) const {
    for (const std::string& s : done_)
        if (!source.empty() && s == source)
            return true;
    return false;
}

int ExdReceiptMoves::finishPending() {
    pending_.clear();
    done_.clear();
    const std::string path = recordPath();
    if (!fs::exists(path))
        return 0;
    std::string text;
    if (!fs::readAll(path, text)) {
        exd_.mLog("Не прочитан список незавершенных перемещений квитанций " + path, 1);
        return 0;
    }
    int finished = 0;
    for (const Entry& entry : parseRecord(text)) {
        const auto& [from, to] = entry.first;
        if (!fs::exists(from))
            continue; // moved before the kill
        // A receipt goes on to the archive only when the journal holds the report's receipts:
        // one the journal lost (a power cut before its commit reached the disk) stays in the
        // receive folder, where the next pass files it whole.
        if (entry.second > 0 && !journalHolds(entry.second)) {
            exd_.mLog("Перемещение не завершено: квитанции не записаны в журнал, файл оставлен "
                      "в папке приема:|From " +
                          from + ", ID_Sent = " + std::to_string(entry.second),
                      1);
            // The entry is not put into pending_, so the record forgets this move.
            continue;
        }
        if (!fs::exists(to)) {
            (void)fs::createFolders(fs::folderOf(to));
            if (Status st = fs::rename(from, to, false); !st) {
                exd_.mLog("Ошибка перемещения файл " + cMisc().mGetErrorText(int32_t(st.code())) +
                              ":|From " + from + "|To " + to,
                          1);
                pending_.push_back(entry);
                continue;
            }
        } else if (fs::sameBytes(from, to)) {
            // Copied to the other file system before the kill, not yet removed here.
            if (Status st = fs::removeFile(from); !st) {
                pending_.push_back(entry);
                continue;
            }
        } else {
            exd_.mLog("Перемещение не завершено, файл уже существует:|From " + from + "|To " + to,
                      1);
            continue;
        }
        exd_.mLog("Перемещение квитанции завершено после прерванного разбора:|From " + from +
                      "|To " + to,
                  1);
        done_.push_back(from);
        ++finished;
    }
    // The record is rewritten only after the whole loop. A kill halfway leaves it complete, and
    // the next pass skips the entries whose source is already gone.
    if (pending_.empty())
        (void)fs::removeFile(path);
    else
        (void)write(pending_);
    return finished;
}

// A failed query (negative result) counts the same as no receipts: the move is not made.
bool ExdReceiptMoves::journalHolds(int32_t sent) const {
    Queue<tqKvtText> q;
    return exd_.journal().mFill_qKVT_BySent(sent, q) >= 0 && q.records() > 0;
}

bool ExdReceiptMoves::write(const std::vector<Entry>& moves) {
    return fs::writeAtomic(recordPath(), recordText(moves)).ok();
}

bool ExdReceiptMoves::begin(const std::vector<Move>& moves, int32_t sent) {
    std::vector<Entry> all = pending_;
    current_.clear();
    for (const Move& m : moves) {
        // An unrecordable path is refused before write(), so the record on disk stays as it was.
        if (!recordablePath(m.first) || !recordablePath(m.second))
            return false;
        all.push_back({m, sent});
        current_.push_back({m, sent});
    }
    if (write(all))
        return true;
    exd_.mLog("Не записан список перемещений квитанций " + recordPath(), 1);
    return false;
}

void ExdReceiptMoves::done(const std::vector<Move>& failed) {
    for (const Move& m : failed) {
        // The caller hands back bare moves, so the sent number is looked up among those of
        // begin(). Without it the retry would skip the journal check, which finishPending() makes
        // only for numbers above 0.
        int32_t sent = 0;
        for (const Entry& e : current_)
            if (e.first == m)
                sent = e.second;
        pending_.push_back({m, sent});
    }
    current_.clear();
    if (pending_.empty())
        (void)fs::removeFile(recordPath());
    else
        (void)write(pending_);
}

} // namespace tq
