// The day load: parse, transfer, clear, the soft refresh and the day's small operations.
#include "ufebs/incoming/day_base.h"

#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/fs_file.h"
#include "platform/fs_folder_reader.h"
#include "platform/huge_pages.h"
#include "platform/picture.h"
#include "platform/status_window.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "platform/worker_pool.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ed_schema_shape.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/address_check.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/dsig.h"
#include "ufebs/incoming/envelope.h"
#include "ufebs/incoming/packet_reader.h"
#include "ufebs/incoming/payment_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <numeric>
#include <unordered_set>
#include <vector>

namespace tq {

namespace {

// The packet work lists keep the room of this many rows from one packet to the next.
constexpr std::size_t kKeptWorkRoom = 1024;

// The file masks of the day ("*.xml|*.XML"): blanks around each taken off, "*.*" for none.
std::vector<std::string> splitMasks(std::string_view masks) {
    std::vector<std::string> out;
    while (true) {
        const std::size_t bar = masks.find('|');
        const std::string_view m = trim(masks.substr(0, bar));
        if (!m.empty())
            out.emplace_back(m);
        if (bar == std::string_view::npos)
            break;
        masks.remove_prefix(bar + 1);
    }
    if (out.empty())
        out.emplace_back("*.*");
    return out;
}

// The day's files by the date and time of their last write, the files of one moment in their
// listed order, each with the bytes the listing read of it. A row is large: the order is found
// on their numbers, and then each row is moved along its cycle of the order, once.
void sortByWriteTime(std::vector<tqFiles>& files, DayBase::ListedBytes& bytes) {
    std::vector<uint32_t> order(files.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const tqFiles& x = files[a];
        const tqFiles& y = files[b];
        return x.DATE != y.DATE ? x.DATE < y.DATE : x.TIME < y.TIME;
    });
    // Row i takes the row order[i]; a row taken is marked by its number in place.
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == i)
            continue;
        tqFiles first = std::move(files[i]);
        std::optional<std::string> firstBytes = std::move(bytes[i]);
        std::size_t to = i;
        while (order[to] != i) {
            const std::size_t from = order[to];
            files[to] = std::move(files[from]);
            bytes[to] = std::move(bytes[from]);
            order[to] = static_cast<uint32_t>(to);
            to = from;
        }
        files[to] = std::move(first);
        bytes[to] = std::move(firstBytes);
        order[to] = static_cast<uint32_t>(to);
    }
}

std::string tooLargeText(uint64_t size) {
    return "размер " + std::to_string(size) + " байт больше предела " +
           std::to_string(DayBase::kMaxFileBytes) + " байт (" +
           std::to_string(DayBase::kMaxFileBytes >> 20) + " МБ)";
}

} // namespace

// A day's thousands of files stand in a few folders: each folder's path is looked up once, and
// its files are then opened by their names inside it. A path whose name is no plain name, and
// every file when more folders than kMax come, are opened by their whole path, and so is a file
// whose folder could not be opened (its own open then says why). A name not there as written is
// looked for without regard to case, as the whole path is.
//
// A file the day's listing gave a size (`listed`, more than none) is read into `buf` (room for
// `listed` + 1 bytes) as it is opened inside its folder: while it still holds those bytes it is
// read whole so (`got` is then `listed`), with no further look at it. Otherwise `got` is 0 and
// the file is open at its start, `size` as it stands.
class DayBase::Folders {
public:
    Status open(std::string_view path, uint64_t listed, char* buf, std::size_t& got, fs::File& f,
                uint64_t& size) {
        got = 0;
        const fs::PathParts parts = fs::splitPath(path);
        if (fs::isPlainName(parts.name))
            if (const fs::FolderReader* r = reader(parts.folder))
                return r->openListed(parts.name, listed, buf, got, f, size);
        if (Status st = f.open(path, fs::Mode::Read); !st)
            return st;
        return f.size(size);
    }

private:
    static constexpr std::size_t kMax = 16;
    struct Folder {
        std::string text;
        fs::FolderReader reader;
        bool opened = false;
    };
    const fs::FolderReader* reader(std::string_view folder) {
        if (last_ && last_->text == folder)
            return last_->opened ? &last_->reader : nullptr;
        for (const auto& f : folders_)
            if (f->text == folder) {
                last_ = f.get();
                return f->opened ? &f->reader : nullptr;
            }
        if (folders_.size() >= kMax)
            return nullptr;
        auto f = std::make_unique<Folder>();
        f->text = folder;
        f->opened = static_cast<bool>(f->reader.open(folder));
        last_ = f.get();
        folders_.push_back(std::move(f));
        return last_->opened ? &last_->reader : nullptr;
    }
    std::vector<std::unique_ptr<Folder>> folders_;
    Folder* last_ = nullptr;
};

namespace {

// Room for at least `need` bytes in `t`, its first `keep` bytes kept: room made larger doubles
// at least, and is neither cleared nor filled with more than those bytes.
void growText(std::unique_ptr<char[]>& text, std::size_t& room, std::size_t need,
              std::size_t keep) {
    if (need <= room)
        return;
    const std::size_t more = std::max(need, room * 2);
    std::unique_ptr<char[]> bytes(new char[more]);
    if (keep)
        std::memcpy(bytes.get(), text.get(), keep);
    text = std::move(bytes);
    room = more;
}

// Reads a whole open file of at most `cap` bytes (`size` as it was opened) into the head of
// `out` (`have` bytes; the room after them, `room` in all, is not the file's and is kept for the
// next file); a larger one is not read (tooLarge set, its size in `size`).
Status readCapped(fs::File& f, uint64_t& size, uint64_t cap, std::unique_ptr<char[]>& out,
                  std::size_t& room, std::size_t& have, bool& tooLarge) {
    have = 0;
    tooLarge = false;
    if (size > cap) {
        tooLarge = true;
        return Status();
    }
    // One byte more than the size: a file that grew since is read on. A file still of its size
    // reads short at it, which is its end (a plain file reads short only there): one read.
    const std::size_t first = static_cast<std::size_t>(size) + 1;
    growText(out, room, first, 0);
    std::size_t want = first;
    while (true) {
        std::size_t n = 0;
        if (Status st = f.readSome(out.get() + have, want - have, n); !st)
            return st;
        have += n;
        if (n == 0 || (have < want && have == size))
            break;
        if (have < want)
            continue;
        if (have > cap) {
            // It grows while it is read.
            size = have;
            have = 0;
            tooLarge = true;
            return Status();
        }
        want = have + std::min<std::size_t>(65536, cap + 1 - have);
        growText(out, room, want, have);
    }
    return Status();
}

// Appends entries [from, to] of one queue to another, long values and heap copies included.
void copyEntries(const tqXML& src, std::size_t from, std::size_t to, tqXML& dst) {
    for (std::size_t p = from; p <= to && src.has(p); ++p) {
        const tqXMLEntry e = src[p];
        const std::size_t n = dst.add(e.kind(), e.LEVEL(), e.SZPREFIX(), e.STR(), e.DATA());
        if (e.LFLAG())
            dst.setLflag(n, e.LFLAG());
        if (e.LEN() || e.POS1() || e.POS2())
            dst.setLong(n, e.POS1(), e.POS2(), e.LEN());
        if (e.PTR()) {
            dst.setHeap(n, std::string_view(e.PTR(), e.LEN()));
            dst.setHeapTextLen(n, static_cast<uint32_t>(e.value().size()));
        }
    }
}

// The payments a transfer of the queue takes in: every payment of a packet (a packet of more
// messages than a packet may hold is refused whole, so its payments are not counted) and every
// payment alone in its file. Messages inside another message are not taken in and not counted.
struct PaymentsAhead {
    std::size_t day = 0;         // into PQED1__
    std::size_t information = 0; // the information packets' payments, into PQED11_
};

bool paymentName(std::string_view n) {
    if (!edNumberOfName(n))
        return false;
    const EdType* t = edRegistry().find(n);
    return t && t->payment;
}

// The packets' walks of the entries from `from` on are added to `shapes`, in the queue's order,
// for the transfer to read them by, and their payments to `a`.
void walkAhead(const tqXML& q, std::size_t from, std::vector<PacketReader::Shape>& shapes,
               PaymentsAhead& a) {
    for (std::size_t pos = from; q.has(pos); ++pos) {
        if (q.kind(pos) != XmlKind::Element)
            continue;
        const std::string_view n = q.name(pos);
        if (PacketReader::isPacketKind(n)) {
            const PacketReader::Shape& s = shapes.emplace_back(PacketReader::shapeOf(q, pos));
            if (s.payments <= PacketReader::kMaxPacketMessages)
                (n == "PacketEID" ? a.information : a.day) += s.payments;
            pos = s.last;
        } else if (n == "SigEnvelope" || edNumberOfName(n)) {
            a.day += paymentName(n);
            pos = std::max(q.subtreeEnd(pos), pos);
        }
    }
}

} // namespace

DayBase::DayBase(cUFEBC& u, StatusWindow* status, bool interactive)
    : u_(u), status_(status), interactive_(interactive) {
    u_.mInit();
}

bool DayBase::stopAsked() {
    if (!stopped_ && fullLoad_ && status_ && status_->cancelled())
        stopped_ = true;
    return stopped_;
}

void DayBase::progressText(int line, std::string_view text) {
    if (status_)
        status_->setText(line, text);
}

// ---- Parsing ---------------------------------------------------------------------------------

int DayBase::mXML_ParseFile(std::string_view path, tqXML& q, int32_t id, int level) {
    return parseFile(path, q, id, level, nullptr);
}

int DayBase::readDayFile(std::string_view path, Folders* folders, uint64_t listed,
                         std::string_view& text) {
    bool tooLarge = false;
    uint64_t size = 0;
    std::size_t have = 0;
    fs::File f;
    Status st;
    if (folders) {
        // A size over the limit was never listed: such a file is looked at as it stands.
        if (listed > kMaxFileBytes)
            listed = 0;
        if (listed)
            growText(fileText_, fileRoom_, static_cast<std::size_t>(listed) + 1, 0);
        st = folders->open(path, listed, fileText_.get(), have, f, size);
    } else {
        st = f.open(path, fs::Mode::Read);
        if (st)
            st = f.size(size);
    }
    if (st && !have)
        st = readCapped(f, size, kMaxFileBytes, fileText_, fileRoom_, have, tooLarge);
    (void)f.close();
    if (tooLarge) {
        // The file grew past the limit after it was listed (or was never listed).
        u_.mTrace("Файл не загружается: " + std::string(path) + " - " + tooLargeText(size), 1);
        return -2;
    } else if (!st) {
        // The operator is told when someone is there; a batch load keeps going.
        if (interactive_)
            message("Ошибка чтения файла", "Не удалось прочитать файл|" + std::string(path),
                    Icon::Error);
        else
            u_.mTrace("tcIO.ReadFile: не удалось прочитать файл " + std::string(path), 1);
        return -1;
    }
    text = std::string_view(fileText_.get(), have);
    return 0;
}

int DayBase::parseFile(std::string_view path, tqXML& q, int32_t id, int level, Folders* folders,
                       uint64_t listed, const std::string* read) {
    std::string_view text;
    if (read)
        text = *read;
    else if (const int r = readDayFile(path, folders, listed, text); r != 0)
        return r;
    std::string converted;
    if (u_.FDOS) {
        converted = cp866ToCp1251(text);
        text = converted;
    }
    const std::size_t marker = q.add(XmlKind::File, level + 1, {}, fs::nameOf(path), path);
    q.setLflag(marker, id);
    std::size_t i = 0;
    // A file is one whole document: one message, nothing after it.
    const int r = u_.PCXML->mXML_FindNextTag(q, text, level + 1, i, true);
    q.dropNameStarts(marker + 1, q.records(), "ed:");
    if (r < 0)
        return -2;
    // A message or packet is held to the shape its schema gives it.
    for (std::size_t pos = marker + 1; q.has(pos); ++pos)
        if (q.kind(pos) == XmlKind::Element) {
            if (const std::string fault = edSchemaShapeFault(q, pos); !fault.empty()) {
                u_.mTrace("Файл " + std::string(fs::nameOf(path)) +
                              " не соответствует схеме: " + fault,
                          1);
                return -2;
            }
            break;
        }
    return 0;
}

int DayBase::mXML_LoadFile(tqXML& q, std::string_view path) {
    u_.PCXML->mFreeQueue(q);
    q.add(XmlKind::Root, 1, {}, "Задание", {});
    // -2: the file is damaged (the queue says where), -1: it could not be read.
    const int r = mXML_ParseFile(path, q, 1, 1);
    return r < 0 ? r : 0;
}

int DayBase::mXML_LoadFiles(tqXML& q, const Queue<tqFiles>& files) {
    if (files.empty())
        return 0;
    q.add(XmlKind::Root, 1, {}, "Задание", {});
    progressText(1, "Загрузка файла в XML разбор:");
    Folders folders;
    int32_t i = 0;
    for (const tqFiles& f : files) {
        ++i;
        if (f.SZFULLNAME.empty())
            continue;
        progressText(2, f.SZFULLNAME.view());
        if (status_)
            status_->setProgress(1, i, static_cast<long long>(files.records()));
        parseFile(f.SZFULLNAME.view(), q, i, 1, &folders, static_cast<uint64_t>(f.SIZE));
    }
    return 0;
}

int DayBase::mXML_ParseDayFiles(tqXML& q, const Queue<tqFiles>& files, std::string_view root,
                                ListedBytes* bytes) {
    if (files.empty())
        return 0;
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    u_.PCXML->mFreeQueue(q);
    q.add(XmlKind::Root, 1, {}, root, {});
    mFreeFiles();
    u_.PQFILES->items().reserve(files.records());
    // The packets are walked file by file right after each file's parse, while its entries are
    // at hand, for the transfer of this queue that follows.
    PacketWork& w = work_;
    w.shapes.clear();
    PaymentsAhead ahead;
    Folders folders;
    int32_t i = 0;
    const long long n = static_cast<long long>(files.records());
    for (const tqFiles& f : files) {
        if (stopAsked())
            break;
        ++i;
        if (f.SZFULLNAME.empty())
            continue;
        if (status_)
            status_->setProgress(1, i, n);
        progressText(2, f.NAME.view());
        // The file's row is made where the list keeps it (a row is large, and a day has
        // thousands).
        const std::string_view path = f.SZFULLNAME.view();
        tqDayFile& r = u_.PQFILES->items().emplace_back();
        r.ID = i;
        r.DATE = f.DATE;
        r.TIME = f.TIME;
        r.SIZE = f.SIZE;
        r.SZFILE = path;
        r.SZFN = fs::nameOf(path).substr(0, 63);
        u_.LLASTFILEID = std::max(u_.LLASTFILEID, i);
        if (u_.FSKIP_SPR && f.NAME.view().substr(0, 6) == "ED374_") {
            u_.mTrace("Пропуск файла (выставлен флаг fSKIP_Spr) " + std::string(f.NAME.view()), 0);
            continue;
        }
        const std::size_t from = q.records() + 1;
        std::optional<std::string>* read =
            bytes && static_cast<std::size_t>(i) <= bytes->size() ? &(*bytes)[i - 1] : nullptr;
        const int parsed = parseFile(path, q, i, 1, &folders, static_cast<uint64_t>(f.SIZE),
                                     read && *read ? &**read : nullptr);
        if (read)
            read->reset();
        walkAhead(q, from, w.shapes, ahead);
        if (parsed == -2) {
            // A damaged file is refused whole: none of its messages enter the day.
            tqDayFile& row = (*u_.PQFILES)[u_.PQFILES->records()];
            row.LSKIP = 1;
            u_.mSetFileRowState(&row, 3, 1);
            u_.mTrace("Файл поврежден и не загружается: " + std::string(path), 1);
        }
    }
    if (bytes)
        bytes->clear();
    w.walked = &q;
    w.walkedRecords = q.records();
    w.walkedGeneration = q.generation();
    w.dayPayments = ahead.day;
    w.informationPayments = ahead.information;
    return 0;
}

// ---- Transfer --------------------------------------------------------------------------------

int DayBase::mXML_Run(tqXML& q, bool keepIndex) {
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    u_.mTrace("Разбор XML записей", 0);
    progressText(1, "Перенос XML в УФЕБС базу");
    if (!keepIndex)
        u_.PQED->free();
    // The payment lists are sized once for the payments the transfer takes in: a list of
    // large records is not copied over and over as it grows.
    PacketWork& w = work_;
    PaymentsAhead ahead;
    if (w.walked == &q && w.walkedRecords == q.records() && w.walkedGeneration == q.generation()) {
        ahead.day = w.dayPayments;
        ahead.information = w.informationPayments;
    } else {
        w.shapes.clear();
        walkAhead(q, 1, w.shapes, ahead);
    }
    w.walked = nullptr;
    w.shapesOf = &q;
    w.nextShape = 0;
    // A big day's list is written soon and whole: it takes huge pages.
    for (auto [list, more] :
         {std::pair{u_.PQED1__.get(), ahead.day}, std::pair{u_.PQED11_.get(), ahead.information}}) {
        list->items().reserve(list->records() + more);
        adviseHugePages(list->items().data(), list->items().capacity() * sizeof(tqED1__));
    }
    for (std::size_t pos = 1; q.has(pos); ++pos) {
        if (q[pos].LFLAG() == 0)
            continue;
        if (stopAsked())
            break;
        q.setLevel(pos, -q.level(pos));
        const std::string path(q.data(pos));
        const int32_t id = u_.mGetFileID(path);
        tqDayFile* f = id ? u_.dayFile(id) : nullptr;
        if (!f) {
            u_.mTrace("В списке не найден файл  " + path, 1);
            continue;
        }
        if (f->LSKIP)
            continue;
        u_.SZCURRFILE = f->SZFILE.view();
        u_.mTrace("Обработка файла с ID " + std::to_string(id) + " " + f->SZFILE.str(), 0);
        // Everything the file holds is registered under it in the day's list.
        EdLoadContext at;
        at.fileId = id;
        at.file = f;
        at.index = u_.PQED.get();
        mXML_File2UFEBS(q, pos, at);
    }
    work_.shapesOf = nullptr;
    u_.mTrace("Завершение разбора XML записей", 0);
    return 0;
}

int DayBase::mXML_File2UFEBS(tqXML& q, std::size_t& pos, const EdLoadContext& at,
                             int envelopeDepth) {
    for (;;) {
        ++pos;
        if (!q.has(pos))
            return 0;
        if (q[pos].LFLAG() != 0) {
            --pos;
            return 0;
        }
        const std::string_view n = q.name(pos);
        if (n == "xml") {
            q.setLevel(pos, -q.level(pos));
            continue;
        }
        if (q.kind(pos) != XmlKind::Element)
            continue;
        if (n == "SigEnvelope") {
            transferSigEnvelope(q, pos, at, envelopeDepth);
            continue;
        }
        if (PacketReader::isPacketKind(n)) {
            const std::string kind(n);
            const char* text = PacketReader::kindText(kind);
            q.setData(pos, text);
            q.setLevel(pos, -q.level(pos));
            if (tqDayFile* f = at.file) {
                f->ISPACKET = 1;
                f->SZDESC = text;
            }
            // The work list keeps its room from one packet to the next; the payments' rows are
            // made in the day's list itself.
            std::vector<tqED2>& others = work_.others;
            others.clear();
            gPacket head;
            // The packet's walk the transfer made ahead, when this is one of its queue's packets.
            const PacketReader::Shape* shape = nullptr;
            if (work_.shapesOf == &q) {
                const std::vector<PacketReader::Shape>& shapes = work_.shapes;
                std::size_t& next = work_.nextShape;
                while (next < shapes.size() && shapes[next].pos < pos)
                    ++next;
                if (next < shapes.size() && shapes[next].pos == pos)
                    shape = &shapes[next];
            }
            PacketReader(u_, interactive_, &deferredBoxes_)
                .transfer(kind, head, at, others, pos, q, shape);
            others.clear();
            // The room of a large packet is not held through the rest of the day's files.
            if (others.capacity() > kKeptWorkRoom)
                std::vector<tqED2>().swap(others);
            continue;
        }
        if (n == "Envelope") {
            gEnvelope env;
            EnvelopeReader::mXML_gEnvelope(u_, env, pos, q, at.fileId);
            EnvelopeReader::mXML_gEnvelope_to_UFEBS(u_, env, at.fileId);
            continue;
        }
        if (edNumberOfName(n))
            transferSingle(q, pos, n, at);
    }
}

void DayBase::transferSingle(tqXML& q, std::size_t& pos, std::string_view nameIn,
                             const EdLoadContext& at) {
    const std::string name(nameIn);
    q.setLevel(pos, -q.level(pos));
    tqDayFile* f = at.file;
    std::string desc;
    u_.mGetEDTypeText(name, desc);
    if (f) {
        if (!desc.empty())
            f->SZDESC = desc;
        f->ISPACKET = 0;
    }
    if (!desc.empty() && q.data(pos).empty())
        q.setData(pos, desc);
    u_.mCountEDType(name, f);
    // The registry says what a message alone in its file is to the day.
    const EdType* t = edTypeFor(u_, name);
    const EdSingle single = t ? t->single : EdSingle::No;
    if (single == EdSingle::Pass)
        return;
    if (single == EdSingle::Load && t->read && edRegistry().canLoad(*t)) {
        EdAny a = edRegistry().make(t->name);
        edRegistry().read(u_, a, q, pos, at.fileId);
        // The message is released right here: its lists move into the day list.
        EdLoadContext mine = at;
        mine.take = true;
        edRegistry().load(u_, a, mine);
        return;
    }
    u_.mSkipEDType(name, f);
    u_.mTrace(name + " - Одиночный ED Пропускаем " + " " + (f ? f->SZDESC.str() : std::string()),
              1);
    // A type the day never loads alone is shown in the tag window when someone is there to look;
    // one whose class is not in this build yet is passed over quietly.
    if (interactive_ && single != EdSingle::Load)
        deferredTags_ = true;
    // Its children are passed over with it: a message inside it is never taken for one of
    // the day's own.
    if (const std::size_t end = q.subtreeEnd(pos))
        pos = end;
}

void DayBase::transferSigEnvelope(tqXML& q, std::size_t& pos, const EdLoadContext& at,
                                  int envelopeDepth) {
    if (envelopeDepth > 0) {
        u_.mTrace("Вложенный конверт SigEnvelope не обрабатывается", 1);
        if (const std::size_t end = q.subtreeEnd(pos))
            pos = end;
        return;
    }
    u_.mTrace("Найден Конверт SigEnvelope", 0);
    tqDayFile* f = at.file;
    gSigEnvelope env;
    cDSIG::mXML_gSigEnvelope(u_, env, f ? f->ID : 0, q, pos);
    std::string text;
    u_.mBase64Decode(env.OBJECT, text);
    cDSIG::mFreeSigEnvelope(env);
    if (u_.PCISVK && u_.ID_CERT != 0) {
        if (cDSIG::mCheck_KA(u_, text, env.GSIGCONTAINER.GMACVALUE.SZDATA64.view()) != 1) {
            u_.mTrace("Конверт SigEnvelope: КА не подтвержден, содержимое не загружается", 1);
            u_.mSetFileRowState(f, 3, 1);
            return;
        }
    } else if (f) {
        // Without the transport-server client, or without a key profile, the code cannot be
        // checked: the content is loaded, and the file stays marked as unchecked.
        f->FUNVERIFIED = 1;
        u_.mTrace(u_.PCISVK ? "Конверт SigEnvelope: КА не проверен (профиль ключей не выбран)"
                            : "Конверт SigEnvelope: КА не проверен (нет клиента транспортного "
                              "сервера)",
                  0);
    }
    tqXML inner;
    inner.add(XmlKind::Root, 1, {}, "SigEnvelope", {});
    inner.add(XmlKind::File, 2, {}, {}, "SigEnvelope");
    std::size_t i = 0;
    if (u_.PCXML->mXML_FindNextTag(inner, text, 2, i, true) < 0) {
        u_.mTrace("Конверт SigEnvelope: содержимое повреждено и не загружается", 1);
        return;
    }
    inner.dropNameStarts(3, inner.records(), "ed:");
    std::size_t p = 1;
    mXML_File2UFEBS(inner, p, at, envelopeDepth + 1);
    u_.mTrace("Конверт обработан SigEnvelope", 0);
}

// ---- Clearing and loading the day ----------------------------------------------------------

int DayBase::mClearDay(int flag) {
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    u_.clearDayLists();
    // The payment lists let their rows go from the last (the orders' messages first), the day's
    // payments along with the day's index, which shares their messages.
    PaymentList::mFreeEPDLists(u_, *u_.PQED1__, u_.PQED.get());
    u_.PQPEPD->free();
    u_.PQENVELOPE->free();
    releasePaymentRows(u_.PQED11_->items());
    u_.PQED2->free();
    u_.PQEDINFO->free();
    u_.PQTRANSINFO->free();
    u_.PQEDCOPY->free();
    u_.PQEDCOPYBRF->free();
    u_.PQSTOPBESP->free();
    u_.PQLISTED->free();
    u_.clearLogs();
    if (flag == 0) {
        u_.PCXML->mFreeQueue(*u_.PQXML);
        mFreeFiles();
    }
    return 0;
}

int DayBase::mFreeFiles() {
    u_.PQFILES->free();
    return 0;
}

int DayBase::mListDayFiles(Queue<tqFiles>& list, int32_t date, ListedBytes* bytes) {
    list.free();
    std::string folders, masks;
    u_.mMaskPathAnyRace(u_.FSVK_TEST ? u_.SZPATHMASK_SVK_TEST.view() : u_.SZPATHMASK.view(),
                        u_.LDATE, folders);
    u_.mMaskPathAnyRace(u_.SZFILEMASK.view(), date, masks);
    // A soft refresh does not repeat what the day's log says already.
    std::unordered_set<std::string> said;
    for (const tqUfebsLog& l : u_.logLines(cUFEBC::LogList::Trace))
        if (l.ERROR == 1)
            said.insert(l.SZDESC.str());
    auto skip = [&](const std::string& path, const std::string& why) {
        std::string text = "Файл дня пропущен: " + path + " - " + why;
        text = text.substr(0, 254);
        if (said.insert(text).second)
            u_.mTrace(text, 1);
    };
    std::string last;
    const int n = mFindDayFiles(folders, masks, list, skip, &last, bytes);
    // The folder being listed is the day folder (the last one, when there are several).
    if (!last.empty())
        u_.SZCURRPATH = last;
    // A day folder that is not there is named with the setting its path comes from (which
    // may be the default of a setting never made).
    std::string_view rest = folders;
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        const std::string folder(rest.substr(0, bar));
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        if (folder.empty() || fs::isDir(folder))
            continue;
        const bool test = u_.FSVK_TEST != 0;
        std::string text = "Папка дня не найдена: " + folder + " (настройка " +
                           (test ? "PathMask_Test" : "PathMask") + " = \"" +
                           (test ? u_.SZPATHMASK_SVK_TEST.str() : u_.SZPATHMASK.str()) + "\")";
        text = text.substr(0, 254);
        if (said.insert(text).second)
            u_.mTrace(text, 1);
    }
    return n;
}

int DayBase::mFindDayFiles(std::string_view folders, std::string_view masks, Queue<tqFiles>& list,
                           const SkipFn& skip, std::string* lastFolder, ListedBytes* bytes) {
    list.free();
    if (bytes)
        bytes->clear();
    const std::vector<std::string> maskList = splitMasks(masks);
    std::string_view rest = folders;
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        std::string folder(rest.substr(0, bar));
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        if (folder.empty())
            continue;
        folder = folder.front() == '/' ? fs::withSlash(folder) : fs::withBackslash(folder);
        if (lastFolder)
            *lastFolder = folder;
        // A folder that is not there (or no folder) lists nothing: its path is looked up once.
        std::vector<fs::Entry> entries;
        if (!fs::list(folder, entries, {}, bytes ? fs::kReadMessageFiles : fs::ReadAhead{}))
            continue;
        // Room for the folder's files at once: a day of thousands is not copied over and over.
        list.items().reserve(list.records() + entries.size());
        for (fs::Entry& e : entries) {
            if (!std::any_of(maskList.begin(), maskList.end(),
                             [&](const std::string& m) { return fs::matchMask(e.name, m); }))
                continue;
            const std::string full = folder + e.name;
            const uint32_t a = e.info.attrib;
            auto left = [&](const std::string& why) {
                if (skip)
                    skip(full, why);
            };
            // Only the folder's own ordinary files are day files: a link could bring in any
            // file of the machine, and subfolders are not part of the day.
            if (!fs::isPlainName(e.name))
                left("имя не является именем файла");
            else if (a & fs::AttrLink)
                left("символическая ссылка");
            else if (a & fs::AttrDirectory)
                left("папка");
            else if (a & fs::AttrSystem)
                left("не обычный файл");
            else if (a & fs::AttrHidden)
                left("скрытый файл");
            else if (e.info.size > kMaxFileBytes)
                left(tooLargeText(e.info.size));
            // An empty file holds no message: a transfer that failed or is still running, which
            // the operator should know of.
            else if (e.info.size == 0)
                left("пустой файл (0 байт)");
            else if (full.size() >= decltype(tqFiles::SZFULLNAME)::capacity)
                left("слишком длинный путь");
            else {
                // Made where the list keeps it: a row is large, and a day has thousands.
                tqFiles& r = list.items().emplace_back();
                r.NAME = e.name;
                r.DATE = e.info.date;
                r.TIME = e.info.time;
                r.SIZE = static_cast<int32_t>(e.info.size);
                r.ATTRIB = static_cast<uint8_t>(a & 0xFF);
                r.SZFULLNAME = full;
                if (bytes)
                    bytes->push_back(std::move(e.bytes));
            }
        }
    }
    return static_cast<int>(list.records());
}

int DayBase::mLoadDay(int32_t date) {
    const int r = loadDayLocked(date);
    showDeferred();
    return r;
}

void DayBase::showDeferred() {
    // What a load passed over is in its log (the trace, and "Ошибки" for the error lines),
    // each line written where it was met: no box and no tag window comes up unasked after a
    // load.
    deferredBoxes_.clear();
    deferredTags_ = false;
}

int DayBase::loadDayLocked(int32_t date) {
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    u_.LDATE = date;
    u_.mCalcTimeShift();
    u_.FED243_V2 = (date > dateFromYmd(2013, 6, 30) || u_.FSVK_TEST) ? 1 : 0;
    if (u_.PQXML->records() > 0 && u_.FLOADSOFT && u_.logRecords(cUFEBC::LogList::Errors) == 0)
        return mSoftRefresh();
    progressText(1, "Задание");
    mClearDay(0);
    fullLoad_ = true;
    stopped_ = false;
    struct FullLoad {
        bool& on;
        ~FullLoad() { on = false; }
    } fullLoad{fullLoad_};
    const std::string bic(u_.SZBIC.view());
    if (bic.size() == 9) {
        u_.SZCODE = bic.substr(2, 7) + "000";
        u_.mTrace("Отправитель " + u_.SZCODE.str(), 0);
    } else {
        // No code stands in for a missing BIC: the address check then refuses packets.
        u_.SZCODE.clear();
        u_.mTrace("БИК банка незадан", 1);
    }
    if (u_.PQBANKRF->empty() && !u_.SZBANKRF.empty()) {
        progressText(1, "Загрузка BNKSEEK");
        u_.mTrace("Начало загрузки bnkseek", 0);
        // The directory's own lines while it loads: its title and its file.
        progressText(1, "Загрузка справочника банков РФ");
        progressText(2, u_.SZBANKRF.view());
        u_.mLoadBankRF(0);
        u_.mTrace(u_.PQBANKRF->empty()
                      ? std::string("Bnkseek не загружен")
                      : "Bnkseek загружен. Записей " + std::to_string(u_.PQBANKRF->records()),
                  0);
    }
    // Without a key profile the client has nothing to check authentication codes with: said
    // once for the load, and the envelopes are loaded as unchecked.
    if (u_.PCISVK && u_.ID_CERT == 0)
        u_.mTrace("Профиль ключей (\"Ключ:\") не выбран: коды аутентификации конвертов не "
                  "проверяются",
                  1);
    Queue<tqFiles> files;
    ListedBytes bytes;
    mListDayFiles(files, date, &bytes);
    sortByWriteTime(files.items(), bytes);
    std::string folders, masks;
    u_.mMaskPathAnyRace(u_.FSVK_TEST ? u_.SZPATHMASK_SVK_TEST.view() : u_.SZPATHMASK.view(), date,
                        folders);
    u_.mMaskPathAnyRace(u_.SZFILEMASK.view(), date, masks);
    u_.mTrace("Найдено файлов " + std::to_string(files.records()) + " по маске " + folders + masks,
              0);
    progressText(1, "");
    progressText(2, "");
    mXML_ParseDayFiles(*u_.PQXML, files, dateText(date, "@d06.", true), &bytes);
    if (!stopAsked()) {
        u_.mTrace("Парсер вернул записей " + std::to_string(u_.PQXML->records()), 0);
        if (status_)
            status_->setBarHidden(1, true);
        mXML_Run(*u_.PQXML);
    }
    if (stopAsked()) {
        // Part of a day is never shown as the day: what was taken in goes.
        mClearDay(0);
        u_.mTrace("Загрузка дня прервана оператором: день не загружен", 0);
        return kLoadCancelled;
    }
    return 0;
}

int DayBase::mReloadDay() {
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    const int32_t soft = u_.FLOADSOFT;
    u_.FLOADSOFT = 0;
    mLoadDay(u_.LDATE);
    u_.FLOADSOFT = soft;
    return 0;
}

void DayBase::startLoad(WorkerPool& pool, cUFEBC& u, int32_t date, std::function<void(int)> done) {
    pool.submit([&u, date, done] {
        const std::unique_ptr<StatusWindow> status = ui().openStatus("Задание");
        const int r = DayBase(u, status.get(), true).mLoadDay(date);
        if (done)
            done(r);
    });
}

// ---- The file list and the soft refresh ---------------------------------------------------

int DayBase::mFN2EDType(std::string_view name, std::string& out) {
    const std::size_t u = name.find('_');
    if (u != std::string_view::npos && u > 0)
        out = name.substr(0, u);
    return 0;
}

int32_t DayBase::mXML_AddFN2List(std::string_view path, int isPacket, int style) {
    fs::Info info;
    if (!fs::stat(path, info) || (info.attrib & fs::AttrDirectory)) {
        u_.mTrace("mXML_AddFN2List:  Файл не найден: " + std::string(path), 0);
        return 0;
    }
    tqDayFile r;
    r.ID = ++u_.LLASTFILEID; // never the ID of a file that was listed before
    r.DATE = info.date;
    r.TIME = info.time;
    r.SIZE = static_cast<int32_t>(std::min<uint64_t>(info.size, 0x7fffffff));
    r.SZFN = fs::splitPath(path).name.substr(0, 63);
    r.SZFILE = path;
    r.ISPACKET = isPacket;
    r.EDAUTHOR = u_.SZCODE.view();
    std::string type, desc;
    mFN2EDType(r.SZFN.view(), type);
    if (!type.empty())
        u_.mGetEDTypeText(type, desc);
    r.SZDESC = desc;
    u_.PQFILES->add(r);
    u_.mSetFileRowStyle(&(*u_.PQFILES)[u_.PQFILES->records()], style);
    return r.ID;
}

int DayBase::mRemoveFileEDs(int32_t fileId) {
    if (!fileId)
        return 0;
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    for (const auto& t : edRegistry().types())
        if (EdDayList* l = u_.PQ(t->name))
            l->removeByFile(fileId);
    u_.PQED->removeByFile(fileId);
    auto byFile = [fileId](const auto& r) { return r.GFILEPOS.ID == fileId; };
    std::erase_if(u_.PQED1__->items(), byFile);
    std::erase_if(u_.PQED11_->items(), byFile);
    std::erase_if(u_.PQED2->items(), byFile);
    std::erase_if(u_.PQPEPD->items(), byFile);
    std::erase_if(u_.PQEDINFO->items(), byFile);
    std::erase_if(u_.PQTRANSINFO->items(), byFile);
    std::erase_if(u_.PQEDCOPY->items(), byFile);
    std::erase_if(u_.PQEDCOPYBRF->items(), byFile);
    std::erase_if(u_.PQSTOPBESP->items(), byFile);
    std::erase_if(u_.PQENVELOPE->items(),
                  [fileId](const gEnvelope& e) { return e.ID_FILE == fileId; });
    // The file's counts leave the day with it.
    for (tqDayFile& f : *u_.PQFILES) {
        if (f.ID != fileId)
            continue;
        auto& rows = u_.PQLISTED->items();
        for (const tqListED& c : f.PQLISTEDFILE) {
            auto it = std::find_if(rows.begin(), rows.end(), [&](const tqListED& r) {
                return r.SZED.view() == c.SZED.view();
            });
            if (it == rows.end())
                continue;
            it->COUNT -= c.COUNT;
            it->ISSKIPPED -= c.ISSKIPPED;
            if (it->COUNT <= 0)
                rows.erase(it);
        }
        f.PQLISTEDFILE.clear();
    }
    return 0;
}

int DayBase::mSoftRemoveFile(tqXML& q, std::string_view path, int32_t keepId) {
    u_.mTrace("Мягкое обновление:  Удаление файла " + std::string(path), 0);
    int32_t id = 0;
    const std::size_t at =
        u_.PQFILES->findIf([&](const tqDayFile& f) { return f.SZFILE.view() == path; });
    if (at)
        id = (*u_.PQFILES)[at].ID;
    // The file's messages leave the day lists while its row is still there.
    if (id)
        mRemoveFileEDs(id);
    if (at && keepId == 0) {
        u_.PQFILES->del(at);
        u_.mTrace("Мягкое обновление:  Файл Удален из списка файлов ID = " + std::to_string(id), 0);
    }
    std::size_t j = 0;
    for (std::size_t p = 1; q.has(p); ++p)
        if (q.kind(p) == XmlKind::File && q.level(p) == 2 && q.data(p) == path) {
            j = p;
            break;
        }
    if (!j)
        return 0;
    u_.mTrace("Мягкое обновление:  Файл найден " + std::to_string(j), 0);
    std::size_t k = j + 1;
    while (q.has(k) && !(q.kind(k) == XmlKind::File && q.level(k) == 2))
        ++k;
    tqXML rest;
    copyEntries(q, 1, j - 1, rest);
    copyEntries(q, k, q.records(), rest);
    u_.PCXML->mFreeQueue(q);
    q = std::move(rest);
    return 1;
}

int DayBase::mAppendFileTags(const tqXML& from, tqXML& to) {
    for (std::size_t p = 1; from.has(p); ++p)
        if (from.level(p) != 1)
            copyEntries(from, p, p, to);
    return 0;
}

int DayBase::mSoftLoadFile(tqXML& q, std::string_view path, int32_t id) {
    tqXML tmp;
    tmp.add(XmlKind::Root, 1, {}, "Задание", {});
    const int r = mXML_ParseFile(path, tmp, 1, 1);
    u_.mTrace("Добавление файла " + std::string(path) + ", ID = " + std::to_string(id), 0);
    mAppendFileTags(tmp, q);
    if (tqDayFile* f = u_.dayFile(id)) {
        f->LSKIP = r == -2 ? 1 : 0;
        if (r == -2) {
            u_.mSetFileRowState(f, 3, 1);
            u_.mTrace("Файл поврежден и не загружается: " + std::string(path), 1);
        }
    }
    mXML_Run(tmp, true);
    u_.PCXML->mFreeQueue(tmp);
    return 0;
}

int DayBase::mSoftRefresh() {
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    struct Old {
        int32_t ID, DATE, TIME, SIZE;
        std::string SZFN, SZFILE;
        int what = 0;
    };
    std::vector<Old> old;
    for (const tqDayFile& f : *u_.PQFILES)
        old.push_back({f.ID, f.DATE, f.TIME, f.SIZE, f.SZFN.str(), f.SZFILE.str(), 0});
    Queue<tqFiles> list;
    mListDayFiles(list, u_.LDATE);
    auto& items = list.items();
    int added = 0, changed = 0, gone = 0;
    for (Old& o : old) {
        auto it = std::find_if(items.begin(), items.end(),
                               [&](const tqFiles& f) { return f.SZFULLNAME.view() == o.SZFILE; });
        if (it == items.end()) {
            o.what = 3;
            ++gone;
        } else if (it->DATE != o.DATE || it->TIME != o.TIME || it->SIZE != o.SIZE) {
            o.what = 2;
            ++changed;
        }
    }
    for (tqFiles& f : items) {
        const bool known = std::any_of(
            old.begin(), old.end(), [&](const Old& o) { return o.SZFILE == f.SZFULLNAME.view(); });
        f.RECS = known ? 0 : 1;
        added += known ? 0 : 1;
    }
    if (!added && !changed && !gone) {
        u_.mTrace("Мягкое обновление - Изменений нет", 0);
        return 1;
    }
    u_.mTrace("Мягкое обновление: Добавить = " + std::to_string(added) + " Перегрузить = " +
                  std::to_string(changed) + " Удалить = " + std::to_string(gone),
              0);
    if (changed || gone) {
        std::stable_sort(old.begin(), old.end(),
                         [](const Old& a, const Old& b) { return a.TIME < b.TIME; });
        for (const Old& o : old) {
            if (o.what == 2) {
                const int found = mSoftRemoveFile(*u_.PQXML, o.SZFILE, o.ID);
                if (found) {
                    tqDayFile* cur = u_.PQFILES->get(u_.PQFILES->findIf(
                        [&](const tqDayFile& f) { return f.SZFILE.view() == o.SZFILE; }));
                    if (cur && cur->ID == o.ID) {
                        u_.mTrace("Замена файла в списке", 0);
                        auto it = std::find_if(items.begin(), items.end(), [&](const tqFiles& f) {
                            return f.SZFULLNAME.view() == o.SZFILE;
                        });
                        cur->DATE = it->DATE;
                        cur->TIME = it->TIME;
                        cur->SIZE = it->SIZE;
                    } else {
                        u_.mTrace(
                            "При замене файла в списке ID = " + std::to_string(cur ? cur->ID : 0) +
                                " не равен ожидаемому: " + std::to_string(o.ID),
                            0);
                    }
                }
                mSoftLoadFile(*u_.PQXML, o.SZFILE, o.ID);
            } else if (o.what == 3) {
                mSoftRemoveFile(*u_.PQXML, o.SZFILE, 0);
            }
        }
    }
    if (added) {
        std::stable_sort(items.begin(), items.end(), [](const tqFiles& a, const tqFiles& b) {
            return a.DATE != b.DATE ? a.DATE < b.DATE : a.TIME < b.TIME;
        });
        for (const tqFiles& f : items) {
            if (f.RECS != 1)
                continue;
            const int32_t id = mXML_AddFN2List(f.SZFULLNAME.view(), 0, 2);
            mSoftLoadFile(*u_.PQXML, f.SZFULLNAME.view(), id);
        }
    }
    for (tqED1__& e : *u_.PQED1__) {
        e.LSESSIONID = -1;
        e.SZTRIP.clear();
    }
    return 0;
}

// ---- ED211 totals and small texts ------------------------------------------------------------

int DayBase::mED211_Turnover() {
    for (edsum& s : u_.SUM)
        s = edsum{};
    auto* l = u_.PQof<gED211>("ED211");
    if (!l || l->empty())
        return 0;
    const int kind = (u_.FSVK_TEST || u_.LDATE > dateFromYmd(2014, 3, 30)) ? 1 : 3;
    std::stable_sort(l->begin(), l->end(), [](const gED211& a, const gED211& b) {
        return a.ABSTRACTKIND != b.ABSTRACTKIND ? a.ABSTRACTKIND < b.ABSTRACTKIND
                                                : a.INQUIRYSESSION < b.INQUIRYSESSION;
    });
    const std::string_view corr = u_.SZCORRACC.view();
    auto ours = [&](const gED211& s) {
        return corr.empty() || s.ACC.empty() || s.ACC.view() == corr ||
               (!u_.SZCORRACC_OLD.empty() && s.ACC.view() == u_.SZCORRACC_OLD.view());
    };
    for (const gED211& s : *l) {
        if (!ours(s) || s.ABSTRACTKIND != 0)
            continue;
        if (s.INQUIRYSESSION != 0)
            u_.mTrace("В окончательной выписки не д.б. указан рейс", 3);
        u_.SUM[0] = s.ENTERBAL;
        u_.SUM[1] = s.CREDITSUM;
        u_.SUM[2] = s.DEBETSUM;
        u_.SUM[3] = s.OUTBAL;
        u_.mTrace("ED211 Окончательная выписка найдена. Выверка по ней.", 0);
        return 0;
    }
    std::vector<int32_t> seen;
    for (const gED211& s : *l) {
        if (!ours(s) || s.ABSTRACTKIND != kind)
            continue;
        if (s.GINITIALED.EDNO != 0) {
            u_.mTrace("ED211 При суммировании оборотов по свернутым выпискам не учитываются "
                      "выписки по запросам",
                      0);
            continue;
        }
        if (std::find(seen.begin(), seen.end(), s.INQUIRYSESSION) != seen.end()) {
            u_.mTrace("ED211 q211.InquirySession = " + std::to_string(s.INQUIRYSESSION) +
                          " уже обработана - Пропускаем",
                      0);
            continue;
        }
        if (seen.empty())
            u_.SUM[0] = s.ENTERBAL;
        seen.push_back(s.INQUIRYSESSION);
        u_.SUM[3] = s.OUTBAL;
        u_.SUM[2].v += s.DEBETSUM.v;
        u_.SUM[1].v += s.CREDITSUM.v;
    }
    return 0;
}

int DayBase::mGetQuotedText(std::string_view text, std::string& out, std::size_t cap) {
    const std::string_view t = trimRight(text);
    out = std::string(t.substr(0, cap ? cap - 1 : 0));
    char qc = 0;
    if (t.find('"') != std::string_view::npos)
        qc = '"';
    else if (t.find('\'') != std::string_view::npos)
        qc = '\'';
    else if (t.find('`') != std::string_view::npos)
        qc = '`';
    if (!qc)
        return -1;
    const std::size_t q1 = t.find(qc);
    const std::size_t q2 = t.find(qc, q1 + 1);
    if (q2 == std::string_view::npos)
        return -1;
    const std::size_t q3 = t.find(qc, q2 + 1);
    const std::size_t q4 = q3 == std::string_view::npos ? q3 : t.find(qc, q3 + 1);
    std::string_view r;
    if (q3 == std::string_view::npos || q4 != std::string_view::npos)
        r = t.substr(q1 + 1, q2 - q1 - 1);
    else
        r = t.substr(q1 + 1, q3 - q1);
    out = std::string(trim(r).substr(0, cap ? cap - 1 : 0));
    return 0;
}

// ---- Packets and file names ----------------------------------------------------------------

int DayBase::mXML_CheckNewData(std::string_view kind, const gEDRef& ref, std::string_view xmlns,
                               std::string_view receiver) {
    return tq::mXML_CheckNewData(u_, nullptr, kind, ref, xmlns, receiver);
}

int DayBase::mGetFileNameOfPath(std::string_view path, std::string& out) {
    const std::size_t s = path.find_last_of("\\/");
    if (s != std::string_view::npos)
        out = path.substr(s + 1);
    return 0;
}

int DayBase::mFillFilePaths(std::vector<tqED1__>& list) {
    for (tqED1__& e : list) {
        if (!e.GFILEPOS.ID)
            continue;
        for (const tqDayFile& d : *u_.PQFILES)
            if (d.ID == e.GFILEPOS.ID)
                e.GFILEPOS.SZFN = d.SZFILE.view();
    }
    return 0;
}

} // namespace tq
