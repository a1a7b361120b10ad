/*
 * Reads and changes settings files held as lists of lines. Readers go through a cache of parsed
 * documents checked against the file's stamp on disk, then search for a section and a key inside
 * it. Writers bypass that cache: under a mutex and then a lock file they read the text afresh,
 * edit its lines, replace the file and drop its cache entry. Registry reads are lookups in the
 * settings file by the same path, and a network share is merely checked as a folder.
 */
#include "platform/ini.h"

#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace tq::ini {

namespace {

// A settings file as lines, kept exactly so that writing one value changes nothing else.
struct Doc {
    std::string bom;                // a UTF-8 byte-order mark some editors leave in front
    std::vector<std::string> lines; // without their line ends
    // The defaults serve a file that does not exist yet: it is written with CRLF and a line end
    // after its last line.
    std::string eol = "\r\n";
    bool finalEol = true;
};

Doc parse(std::string_view text) {
    Doc d;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        d.bom = std::string(text.substr(0, 3));
        text.remove_prefix(3);
    }
    std::size_t crlf = text.find("\r\n"), lf = text.find('\n');
    // LF is chosen only when the text has line feeds and no CRLF pair; a text with no line end at
    // all gets CRLF.
    d.eol = (lf != std::string_view::npos && crlf == std::string_view::npos) ? "\n" : "\r\n";
    // False for a last line without a line end, so that serialize does not add one.
    d.finalEol = text.empty() || text.back() == '\n';
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = text.find('\n', i);
        std::string_view line =
            text.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        d.lines.emplace_back(line);
        // A text ending in a line feed leaves by the loop condition instead, so "a\n" gives one
        // line, not a second empty one.
        if (j == std::string_view::npos)
            break;
        i = j + 1;
    }
    return d;
}

// The reverse of parse: line ends go between lines, and after the last one only when finalEol is
// set.
std::string serialize(const Doc& d) {
    std::string out = d.bom;
    for (std::size_t k = 0; k < d.lines.size(); ++k) {
        out += d.lines[k];
        if (k + 1 < d.lines.size() || d.finalEol)
            out += d.eol;
    }
    return out;
}

bool sectionOf(std::string_view line, std::string_view& name) {
    std::string_view t = trimLine(line);
    if (t.empty() || t.front() != '[')
        return false;
    t.remove_prefix(1);
    std::size_t e = t.find(']');
    // Without a "]" e is npos and the rest of the line is the name: "[Main" opens section Main.
    // Text after the "]" is ignored.
    name = trimLine(t.substr(0, e));
    return true;
}

bool keyOf(std::string_view line, std::string_view& key, std::string_view& raw) {
    std::string_view t = trimLine(line);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return false;
    // The first "=" splits the line, so "a=b=c" is key "a" with raw value "b=c". Both results are
    // views into the line.
    std::size_t e = t.find('=');
    if (e == std::string_view::npos)
        return false;
    key = trimLine(t.substr(0, e));
    raw = trimLine(t.substr(e + 1));
    return true;
}

std::string valueOf(std::string_view raw) {
    // The length test keeps a lone quotation mark from counting as both ends of a pair. One pair
    // goes: ""a"" becomes "a" with its inner marks still on.
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front())
        raw = raw.substr(1, raw.size() - 2);
    return std::string(raw);
}

// Lines [first, end) of the first section of that name; false when there is none.
bool findSection(const Doc& d, std::string_view section, std::size_t& first, std::size_t& end) {
    for (std::size_t k = 0; k < d.lines.size(); ++k) {
        std::string_view name;
        if (sectionOf(d.lines[k], name) && equalNoCase1251(name, trimLine(section))) {
            first = k + 1;
            end = first;
            std::string_view other;
            // The section runs to the next header or the end of the file; first equals end when it
            // has no lines.
            while (end < d.lines.size() && !sectionOf(d.lines[end], other))
                ++end;
            return true;
        }
    }
    return false;
}

// The raw value is a view into a line of d, so d must stay alive and that line unchanged while it
// is used. Of duplicate keys the first wins.
bool findKey(const Doc& d, std::size_t first, std::size_t end, std::string_view key,
             std::size_t& at, std::string_view& raw) {
    for (std::size_t k = first; k < end; ++k) {
        std::string_view kk;
        if (keyOf(d.lines[k], kk, raw) && equalNoCase1251(kk, trimLine(key))) {
            at = k;
            return true;
        }
    }
    return false;
}

// ---- Reading through a small cache --------------------------------------------------------------
// Settings are read key by key, often hundreds at a start; each file is parsed once until it
// changes on disk. The lock guards the cache only: no file-system call runs under it.

struct Cached {
    fs::Stamp stamp;
    // Shared and const: a reader keeps its document even when another thread drops or replaces the
    // cache entry meanwhile.
    std::shared_ptr<const Doc> doc;
};

std::mutex gCacheMutex;
std::map<std::string, Cached> gCache;

std::shared_ptr<const Doc> load(std::string_view file) {
    std::string posix = fs::toPosix(file);
    // The stamp is taken before the text is read. If the file changes in between, new text is
    // stored under the old stamp and the next load parses again; the other order could keep old
    // text under a new stamp.
    fs::Stamp st = fs::stampOf(posix);
    if (!st.present)
        return std::make_shared<const Doc>();
    {
        std::lock_guard lock(gCacheMutex);
        auto it = gCache.find(posix);
        // A file changed within the same clock tick keeps its stamp: the size and inode still
        // tell most rewrites apart, and our own writes drop the entry.
        if (it != gCache.end() && it->second.stamp == st)
            return it->second.doc;
    }
    std::string text;
    // An unreadable file looks like an empty one here, so the getters give their defaults; faultOf
    // tells the two apart.
    if (!fs::readAll(file, text))
        return std::make_shared<const Doc>();
    auto doc = std::make_shared<const Doc>(parse(text));
    std::lock_guard lock(gCacheMutex);
    // A plain bound on memory: the whole cache goes at once, and files still in use are parsed
    // again at their next read.
    if (gCache.size() > 64)
        gCache.clear();
    gCache[posix] = Cached{st, doc};
    return doc;
}

void forget(std::string_view file) {
    std::string posix = fs::toPosix(file);
    std::lock_guard lock(gCacheMutex);
    gCache.erase(posix);
}

bool safeText(std::string_view s) {
    // The explicit length 3 brings the NUL into the set; from the bare literal the view would end
    // before it.
    return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// One writer at a time: a read-modify-write of two threads must not lose a value.
std::mutex gWriteMutex;

} // namespace

std::string lockFileOf(std::string_view file) {
    // The lock needs a file of its own: the settings file is replaced by a rename, and a lock on
    // it would stay with the replaced one.
    return std::string(file) + ".lock";
}

namespace {

} // namespace

std::string getString(std::string_view file, std::string_view section, std::string_view key,
                      std::string_view def) {
    auto doc = load(file);
    std::size_t first, end, at;
    std::string_view raw;
    // The default stands for a missing key only; a line "key=" gives an empty text.
    if (!findSection(*doc, section, first, end) || !findKey(*doc, first, end, key, at, raw))
        return std::string(def);
    return valueOf(raw);
}

int32_t getInt(std::string_view file, std::string_view section, std::string_view key, int32_t def) {
    auto doc = load(file);
    std::size_t first, end, at;
    std::string_view raw;
    if (!findSection(*doc, section, first, end) || !findKey(*doc, first, end, key, at, raw))
        return def;
    std::string v = valueOf(raw);
    const char* p = v.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool neg = false;
    if (*p == '-' || *p == '+')
        neg = *p++ == '-';
    long long n = 0;
    while (*p >= '0' && *p <= '9') {
        n = n * 10 + (*p++ - '0');
        // Clamping after each digit keeps n from overflowing, however long the number is.
        if (n > 0xFFFFFFFFLL)
            n = 0xFFFFFFFFLL;
    }
    // Values above the signed range wrap through 32 bits: "4294967295" gives -1 and "3000000000"
    // gives -1294967296.
    return static_cast<int32_t>(static_cast<uint32_t>(neg ? -n : n));
}

static bool isSecretsFile(std::string_view file) {
    // With no separator find_last_of gives npos, and npos + 1 is 0, so the whole text is the name.
    std::string_view name = file.substr(file.find_last_of("\\/") + 1);
    return equalNoCase1251(name, "TQ_EXD.secrets");
}

Status putString(std::string_view file, std::string_view section, std::string_view key,
                 std::string_view value) {
    std::string_view sec = trimLine(section), k = trimLine(key);
    // The checks run on the trimmed section and key, so a blank in front cannot hide a leading "["
    // or ";". The value is written untrimmed.
    if (sec.empty() || k.empty() || !safeText(sec) || !safeText(k) || !safeText(value) ||
        sec.find(']') != std::string_view::npos || k.find('=') != std::string_view::npos ||
        k.front() == '[' || k.front() == ';')
        return Status(87);
    // Lock order is this mutex, the lock file, then the cache mutex inside forget. The readers'
    // load never takes the write mutex, so the two cannot wait on each other.
    std::lock_guard wlock(gWriteMutex);
    // And one writer across processes: the read, the change and the write under a lock on a
    // file beside it, which every writer of the file takes (the program, its tools, a second
    // program), so that no process writes back a file without another's new key.
    fs::LockFile cross;
    if (Status locked = cross.lock(lockFileOf(file), true); !locked)
        return locked;
    // Read from disk, not through load: a cached document could lack another process's latest
    // change, and load would pass off a read error as an empty file, which the write would then
    // put in place of the real one. Code 2, no such file, starts from an empty document.
    std::string text;
    Doc d;
    if (Status read = fs::readAll(file, text))
        d = parse(text);
    else if (read.code() != 2)
        return read;
    std::string line = std::string(k) + "=" + std::string(value);
    std::size_t first, end, at;
    std::string_view raw;
    if (findSection(d, sec, first, end)) {
        if (findKey(d, first, end, k, at, raw)) {
            if (valueOf(raw) == value)
                return Status(); // unchanged: the file is not touched
            std::string_view oldKey;
            keyOf(d.lines[at], oldKey, raw);
            // The key keeps the spelling it has in the file, while blanks around it and quotation
            // marks around the old value go. The new string is complete before the assignment, so
            // the view oldKey is still valid when copied.
            d.lines[at] = std::string(oldKey) + "=" + std::string(value);
        } else {
            // After the last line of the section that says anything.
            std::size_t pos = end;
            // For the lines "[A]", "x=1", "", "[B]" first is 1 and end is 3; pos steps back to 2,
            // so the new key follows "x=1" and the blank line still parts the sections.
            while (pos > first && trimLine(d.lines[pos - 1]).empty())
                --pos;
            d.lines.insert(d.lines.begin() + static_cast<std::ptrdiff_t>(pos), line);
        }
    } else {
        if (!d.lines.empty() && d.lines.back().empty() && !d.finalEol)
            d.lines.pop_back();
        d.lines.push_back("[" + std::string(sec) + "]");
        d.lines.push_back(line);
        d.finalEol = true;
    }
    // The secrets file beside the settings file holds passwords and keys: its owner's alone.
    Status written = isSecretsFile(file) ? fs::writeAtomicPrivate(file, serialize(d))
                                         : fs::writeAtomic(file, serialize(d));
    forget(file);
    return written;
}

Status replaceFile(std::string_view file, std::string_view text) {
    // The text is written as given, without putString's checks. The locks still matter: a
    // putString midway through its change would otherwise write its older copy over this text.
    std::lock_guard wlock(gWriteMutex);
    fs::LockFile cross;
    if (Status locked = cross.lock(lockFileOf(file), true); !locked)
        return locked;
    Status written = isSecretsFile(file) ? fs::writeAtomicPrivate(file, text)
                                         : fs::writeAtomic(file, text);
    forget(file);
    return written;
}

Status putInt(std::string_view file, std::string_view section, std::string_view key,
              int32_t value) {
    return putString(file, section, key, std::to_string(value));
}

FileFault faultOf(std::string_view file) {
    std::string text;
    // Asks the disk directly, since load would hide a failed read. A missing file, code 2, is no
    // fault.
    if (Status st = fs::readAll(file, text); !st)
        return st.code() == 2 ? FileFault::None : FileFault::Unreadable;
    if (text.empty())
        return FileFault::Empty;
    for (char c : text) {
        // Where char is signed, CP1251 Cyrillic letters are negative and would pass for control
        // bytes without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\r' && c != '\n' && u != 0x1A)
            return FileFault::NotText;
    }
    return FileFault::None;
}

void Writes::put(std::string_view file, std::string_view section, std::string_view key,
                 std::string_view value) {
    // Later failures are dropped, so file_ and failed_ describe the same write; the writes after a
    // failure are still made.
    if (Status st = putString(file, section, key, value); !st && failed_.ok()) {
        failed_ = st;
        file_ = file;
    }
}

void Writes::putInt(std::string_view file, std::string_view section, std::string_view key,
                    int32_t value) {
    put(file, section, key, std::to_string(value));
}

std::string Writes::failure() const {
    if (failed_.ok())
        return {};
    return "Не удалось записать файл " + file_ + "|Код ошибки " + std::to_string(failed_.code());
}

std::vector<std::string> sections(std::string_view file) {
    auto doc = load(file);
    std::vector<std::string> out;
    // Names come in file order, repeats included, though lookups reach only the first section of a
    // name.
    for (const std::string& l : doc->lines) {
        std::string_view name;
        if (sectionOf(l, name))
            out.emplace_back(name);
    }
    return out;
}

std::vector<std::string> keys(std::string_view file, std::string_view section) {
    auto doc = load(file);
    std::vector<std::string> out;
    std::size_t first, end;
    if (!findSection(*doc, section, first, end))
        return out;
    // A repeated key is listed each time, though getString and getInt read its first line only.
    for (std::size_t k = first; k < end; ++k) {
        std::string_view key, raw;
        if (keyOf(doc->lines[k], key, raw))
            out.emplace_back(key);
    }
    return out;
}

// ---- Registry ----------------------------------------------------------------------------------

std::string regRootName(uint32_t root) {
    switch (root) {
    case HKeyClassesRoot:
        return "HKEY_CLASSES_ROOT";
    case HKeyCurrentUser:
        return "HKEY_CURRENT_USER";
    case HKeyLocalMachine:
        return "HKEY_LOCAL_MACHINE";
    case HKeyUsers:
        return "HKEY_USERS";
    case HKeyCurrentConfig:
        return "HKEY_CURRENT_CONFIG";
    // The empty name is how regReadString recognises an unknown root.
    default:
        return {};
    }
}

Status regReadString(uint32_t root, std::string_view subKey, std::string_view valueName,
                     std::string& out) {
    std::string rootName = regRootName(root);
    if (rootName.empty())
        return Status(6);
    std::string section = rootName;
    std::string_view sk = subKey;
    // Leading backslashes go because the join below adds its own; an empty sub-key leaves the root
    // name alone as the section.
    while (!sk.empty() && sk.front() == '\\')
        sk.remove_prefix(1);
    if (const std::string key = fs::withoutSeparators(sk); !key.empty())
        section += "\\" + key;
    auto doc = load(fs::settingsFile());
    std::size_t first, end, at;
    std::string_view raw;
    if (!findSection(*doc, section, first, end) ||
        !findKey(*doc, first, end, valueName.empty() ? std::string_view("@") : valueName, at, raw))
        return Status(2);
    // The type is judged on the raw text, before quotation marks come off, so a quoted "dword:1"
    // is still a string. Six characters cover the longest prefix, and the check of the fourth lets
    // a plain word such as "hexagon" through.
    std::string lower = lower1251(raw.substr(0, 6));
    if (lower.rfind("dword:", 0) == 0 || lower.rfind("qword:", 0) == 0 ||
        (lower.rfind("hex", 0) == 0 && raw.size() > 3 && (raw[3] == ':' || raw[3] == '(')))
        return Status(13);
    out = valueOf(raw);
    return Status();
}

// ---- Network shares ----------------------------------------------------------------------------

Status netConnect(std::string_view share) {
    // The length test comes first, so share[0] and share[1] are read only when they exist; "\\"
    // alone is refused with 67 too.
    if (share.size() < 3 || share[0] != '\\' || share[1] != '\\' || !fs::isDir(share))
        return Status(67);
    return Status();
}

Status netCancel(std::string_view) {
    return Status();
}

} // namespace tq::ini
