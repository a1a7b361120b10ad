/*
 * Puts refused files into a quarantine folder and records them in a tab-separated text register in
 * the journal folder. The register file is the only shared state: nothing is cached, so each call
 * parses it afresh. A file is written first and noted second; noting rewrites the whole register
 * under a folder lock, while listing takes no lock and relies on the register being replaced in
 * one step.
 */
#include "exchange/core/exd_quarantine.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/clock.h"
#include "platform/folder_lock.h"
#include "platform/fs.h"
#include "platform/queue.h"

#include <cstdlib>
#include <vector>

namespace tq {

namespace {

// The register: one line a file, "date<TAB>time<TAB>reason<TAB>path".
struct QuarantineLine {
    int32_t date = 0, time = 0;
    std::string reason, path;
};

// A field as it can stand in a line: tabs and line breaks become spaces.
std::string registerField(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return s;
}

// Splits at the first three tabs and takes the rest as the path: in "20<TAB>30<TAB>bad<TAB>C:\a"
// the tabs sit at 2, 5 and 9, so the path starts at 10. Lines with fewer tabs or an empty path are
// skipped.
std::vector<QuarantineLine> parseRegister(const std::string& text) {
    std::vector<QuarantineLine> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            break; // a line cut short is none
        const std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        const std::size_t a = line.find('\t');
        const std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        const std::size_t c = b == std::string::npos ? b : line.find('\t', b + 1);
        if (c == std::string::npos || c + 1 >= line.size())
            continue;
        QuarantineLine l;
        // No cutting is needed here, since strtol stops at the tab after the digits.
        l.date = int32_t(std::strtol(line.c_str(), nullptr, 10));
        l.time = int32_t(std::strtol(line.c_str() + a + 1, nullptr, 10));
        l.reason = line.substr(b + 1, c - b - 1);
        l.path = line.substr(c + 1);
        out.push_back(std::move(l));
    }
    return out;
}

// Escapes nothing, so reason and path must have gone through registerField, or the line would not
// parse back.
std::string registerText(const std::vector<QuarantineLine>& lines) {
    std::string t;
    for (const QuarantineLine& l : lines)
        t += std::to_string(l.date) + "\t" + std::to_string(l.time) + "\t" + l.reason + "\t" +
             l.path + "\n";
    return t;
}

} // namespace

std::string ExdQuarantine::keep(std::string_view folder, std::string_view name,
                                std::string_view data, std::string_view reason,
                                std::string_view logHead) {
    const std::string head(logHead);
    if (folder.empty() || data.empty() || !fs::isPlainName(name)) {
        exd_.mLog(head + " файл НЕ отложен в карантин: " + std::string(name), 2);
        return {};
    }
    const std::string dir = fs::withBackslash(folder);
    const std::string path = dir + std::string(name);
    if (!fs::createFolders(dir) || !fs::writeAtomic(path, data)) {
        exd_.mLog(head + " файл НЕ отложен в карантин: " + path, 2);
        return {};
    }
    exd_.mLog(head + " файл отложен в карантин: " + path, 2);
    (void)note(path, reason);
    // The path is returned even if noting failed, because the file itself is already in the
    // folder.
    return path;
}

std::string ExdQuarantine::receivedFolder(std::string_view archiveName, int32_t formId) const {
    // Cuts at the first dot, so "a.b.zip" gives "a"; a name without a dot is taken whole.
    std::string name(archiveName.substr(0, archiveName.find('.')));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    if (name.empty() || !fs::isPlainName(name) || name.find('~') != std::string::npos)
        return {};
    const std::string base =
        exd_.mExpandTokens(exd_.SZMASKSAVEDIR.view(), formId, 0, localNow().date);
    if (base.find_first_not_of(' ') == std::string::npos)
        return {};
    return fs::withBackslash(base) + "Quarantine\\" + name + "\\";
}

std::string ExdQuarantine::registerPath() const {
    return exd_.journal().mJournalFolder() + kFileName;
}

bool ExdQuarantine::note(std::string_view path, std::string_view reason) {
    const std::string file = registerPath();
    if (path.empty()) {
        exd_.mLog("Не записан в список карантина файл без имени", 1);
        return false;
    }
    (void)fs::createFolders(fs::folderOf(file));
    // Held from before the read until after the write, so that two writers cannot each rewrite the
    // same old list and lose a line.
    FolderLock held(fs::folderOf(file));
    std::vector<QuarantineLine> lines;
    if (fs::exists(file)) {
        std::string text;
        // Stopping here matters: going on with an empty list would replace all earlier entries
        // with one line.
        if (!fs::readAll(file, text)) {
            exd_.mLog("Не прочитан список карантина " + file, 1);
            return false;
        }
        lines = parseRegister(text);
    }
    QuarantineLine l;
    const DateTime now = localNow();
    l.date = now.date;
    l.time = now.time;
    l.reason = registerField(reason);
    l.path = registerField(path);
    // Compares with the cleaned path, the form stored in the register. Erasing and then appending
    // moves a repeated file to the end, which keeps the order by last noting.
    std::erase_if(lines, [&](const QuarantineLine& o) { return o.path == l.path; });
    lines.push_back(std::move(l));
    if (!fs::writeAtomic(file, registerText(lines))) {
        exd_.mLog("Не записан список карантина " + file + ": " + std::string(path), 1);
        return false;
    }
    return true;
}

bool ExdQuarantine::read(Queue<tqQuarantined>& out) const {
    out.free();
    const std::string file = registerPath();
    if (!fs::exists(file))
        return true;
    std::string text;
    if (!fs::readAll(file, text)) {
        exd_.mLog("Не прочитан список карантина " + file, 1);
        return false;
    }
    for (const QuarantineLine& l : parseRegister(text)) {
        tqQuarantined r;
        r.DATE = l.date;
        r.TIME = l.time;
        r.SZREASON = l.reason;
        r.SZPATH = l.path;
        out.add(r);
    }
    return true;
}

} // namespace tq
