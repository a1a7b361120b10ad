#include "exchange/engine/intake/receipt_moves.h"

#include "common/misc.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/fs.h"
#include "platform/fs_same_bytes.h"

namespace tq {

namespace {

// The record: "F" source and "T" target lines, one pair per move.
std::string recordText(const std::vector<ExdReceiptMoves::Move>& moves) {
    std::string t;
    for (const auto& [from, to] : moves)
        t += "F" + from + "\n" + "T" + to + "\n";
    return t;
}

std::vector<ExdReceiptMoves::Move> parseRecord(const std::string& text) {
    std::vector<ExdReceiptMoves::Move> out;
    std::string from;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            break; // a line cut short is no move
        const std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        if (line.size() > 1 && line[0] == 'F')
            from = line.substr(1);
        else if (line.size() > 1 && line[0] == 'T' && !from.empty()) {
            out.emplace_back(from, line.substr(1));
            from.clear();
        }
    }
    return out;
}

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
    for (const auto& [from, to] : parseRecord(text)) {
        if (!fs::exists(from))
            continue; // moved before the kill
        if (!fs::exists(to)) {
            (void)fs::createFolders(fs::folderOf(to));
            if (Status st = fs::rename(from, to, false); !st) {
                exd_.mLog("Ошибка перемещения файл " + cMisc().mGetErrorText(int32_t(st.code())) +
                              ":|From " + from + "|To " + to,
                          1);
                pending_.emplace_back(from, to);
                continue;
            }
        } else if (fs::sameBytes(from, to)) {
            // Copied to the other file system before the kill, not yet removed here.
            if (Status st = fs::removeFile(from); !st) {
                pending_.emplace_back(from, to);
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
    if (pending_.empty())
        (void)fs::removeFile(path);
    else
        (void)write(pending_);
    return finished;
}

bool ExdReceiptMoves::write(const std::vector<Move>& moves) {
    return fs::writeAtomic(recordPath(), recordText(moves)).ok();
}

bool ExdReceiptMoves::begin(const std::vector<Move>& moves) {
    std::vector<Move> all = pending_;
    for (const Move& m : moves) {
        if (!recordablePath(m.first) || !recordablePath(m.second))
            return false;
        all.push_back(m);
    }
    if (write(all))
        return true;
    exd_.mLog("Не записан список перемещений квитанций " + recordPath(), 1);
    return false;
}

void ExdReceiptMoves::done(const std::vector<Move>& failed) {
    pending_.insert(pending_.end(), failed.begin(), failed.end());
    if (pending_.empty())
        (void)fs::removeFile(recordPath());
    else
        (void)write(pending_);
}

} // namespace tq
