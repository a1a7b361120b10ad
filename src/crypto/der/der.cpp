/*
 * Surrounds the DER reader with what it needs: identifier names, file contents and a window for
 * the result. Viewing a file goes from mReadAllFile to mDERList, which builds the tree through
 * mDER2Queue and hands it to the bound viewer, if there is one. mDER2Queue calls mInit first, so
 * the name table is made on first use and again after mKill. cDER owns that table; the reader only
 * borrows the pointer.
 */
#include "crypto/der/der.h"

#include "crypto/der/der_viewer.h"
#include "crypto/der/oid_tables.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <cstdio>

namespace tq {

namespace {
constexpr int64_t kMaxDerFile = 64 << 20; // DER files are certificates and signatures
} // namespace

std::string derText(const Queue<QDER>& tree, std::size_t capacity) {
    std::string out;
    for (const QDER& e : tree) {
        char head[32];
        std::snprintf(head, sizeof head, "%6d %6d ", e.LPOS, e.LSIZE);
        out += head;
        out.append(static_cast<std::size_t>(e.LLEVEL < 0 ? -e.LLEVEL : e.LLEVEL), ' ');
        out += e.STR.str() + ": " + e.SZDATA.str() + "\r\n";
        // A capacity of 0 means no limit. Otherwise one place is kept for a terminating zero: with
        // 100 the text is cut to 99 characters, even in the middle of a row.
        if (capacity && out.size() >= capacity - 1) {
            out.resize(capacity - 1);
            break;
        }
    }
    return out;
}

void loadOidTable(Queue<QOID>& table, bool cryptoApiCopy) {
    table.free();
    for (const OidRow& r : cryptoApiCopy ? cryptoApiOidRows() : derOidRows()) {
        QOID q;
        q.SZOID = r.oid;
        q.SZNAME = r.name;
        q.SZCODE = r.code;
        table.add(q);
    }
    // DerReader::oidName searches in this same order, so rows added later need a new sort.
    table.sort(SortOrder::of<QOID>("SZOID"));
}

bool mReadAllFile(std::string_view fileName, std::string& block, bool silent) {
    block.clear();
    fs::Info info;
    Status st = fs::stat(fileName, info);
    // 0x10 is the Windows directory attribute. For a folder stat succeeds and gives no error code,
    // so 5, access denied, is reported instead.
    if (!st || (info.attrib & 0x10)) {
        if (!silent)
            message("Файл не прочитан", "Файл " + std::string(fileName) +
                                            " не открыт.||Подробности: Error CreateFile " +
                                            std::string(fileName) + "|" +
                                            std::to_string(st ? 5u : st.code()));
        return false;
    }
    if (static_cast<int64_t>(info.size) > kMaxDerFile) {
        message("Файл не прочитан", "Файл слишком велик для просмотра: " +
                                        std::to_string(info.size) +
                                        " байт.||Подробности: Error HeapAlloc " +
                                        std::to_string(info.size) + "|8");
        return false;
    }
    // The size is compared with the one from stat, so a file that grew or shrank in between is
    // refused, not parsed in part.
    if (!fs::readAll(fileName, block) || block.size() != info.size) {
        message("Файл не прочитан", "Файл " + std::string(fileName) +
                                        " не прочитан целиком.||Подробности: Error read all "
                                        "file " +
                                        std::string(fileName) +
                                        "|Size = " + std::to_string(info.size));
        block.clear();
        return false;
    }
    return true;
}

cDER::cDER() : reader("Неизвестный тип ") {}

cDER::~cDER() {
    mKill();
}

int cDER::mInit() {
    if (INITED)
        return 1;
    if (!PQOID) {
        PQOID = new Queue<QOID>;
        mLoadOID();
    }
    reader.PQOID = PQOID;
    INITED = 1;
    return 0;
}

int cDER::mKill() {
    // The reader lets go of the table before it is deleted. A second call only deletes null, which
    // does nothing.
    reader.PQOID = nullptr;
    delete PQOID;
    PQOID = nullptr;
    INITED = 0;
    return 0;
}

int cDER::mLoadOID() {
    if (PQOID)
        loadOidTable(*PQOID, false);
    return 0;
}

int cDER::mDER2Queue(Queue<QDER>& tree, std::string_view title, const uint8_t* buffer,
                     std::size_t size) {
    mInit();
    return reader.mDER2Queue(tree, title, buffer, size);
}

int cDER::mDERList(std::string_view title, const uint8_t* buffer, std::size_t size) {
    Queue<QDER> tree;
    mDER2Queue(tree, title, buffer, size);
    if (DerViewer* v = DerViewer::bound())
        v->showTree(title, tree, 160000, false);
    return 0;
}

int cDER::mViewDERFile(std::string_view fileName) {
    std::string block;
    if (!mReadAllFile(fileName, block, false))
        return 0;
    // The result 1 means that the file was read; broken DER inside it does not change that.
    mDERList(fileName, reinterpret_cast<const uint8_t*>(block.data()), block.size());
    return 1;
}

} // namespace tq
