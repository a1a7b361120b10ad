// cXML: the object, its file and text parses, the trace file and the viewer entry points.
#include "common/xml.h"

#include "common/tcio.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/fs_mapped_file.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <new>

#include <sys/mman.h>

namespace tq {

namespace {

const char kRootTask[] = "Задание";
const char kNotXml[] = "pcXML.mXML_NextFile файл при проверке не распознан как XML";
const char kTraceFile[] = "XML.log";
// Trace lines gathered before they are written.
constexpr std::size_t kTraceChunk = 64 * 1024;

// The name after the last "\" or "/", empty when there is neither.
std::string_view baseName(std::string_view name) {
    const std::size_t p = name.find_last_of("\\/");
    return p == std::string_view::npos ? std::string_view() : name.substr(p + 1);
}

} // namespace

cXML::cXML() = default;

cXML::~cXML() {
    mKill();
    if (HFLOG)
        mCloseLog();
}

int cXML::mInit() {
    if (INITED)
        return 0;
    if (!PCIO) {
        PCIO = std::make_unique<tcIO>();
        PCIO->mInit();
    }
    if (!PQXMLTRACE)
        PQXMLTRACE = std::make_unique<Queue<tqXMLTrace>>();
    if (!PQXMLERROR)
        PQXMLERROR = std::make_unique<Queue<tqXMLTrace>>();
    if (!PQTAGS)
        PQTAGS = std::make_unique<Queue<tqXMLTag>>();
    FLOG = 0;
    INITED = 1;
    return 0;
}

int cXML::mKill() {
    if (INITED == 1) {
        // The trace file is closed through the file utility, so before it goes.
        mCloseLog();
        if (PCIO) {
            PCIO->mKill();
            PCIO.reset();
        }
        if (PQXML) {
            mFreeQueue(*PQXML);
            PQXML.reset();
        }
        PQXMLTRACE.reset();
        PQXMLERROR.reset();
        PQTAGS.reset();
    }
    INITED = 0;
    return 0;
}

int cXML::mFreeQueue(tqXML& q) {
    q.clear();
    return 0;
}

tcIO& cXML::io() {
    if (!PCIO) {
        PCIO = std::make_unique<tcIO>();
        PCIO->mInit();
    }
    return *PCIO;
}

int cXML::noMemory() {
    addError(kErrNoMemory, "Недостаточно памяти для разбора XML");
    return kErrNoMemory;
}

void cXML::addError(int32_t err, std::string_view text) {
    if (!PQXMLERROR)
        PQXMLERROR = std::make_unique<Queue<tqXMLTrace>>();
    tqXMLTrace t;
    t.DATE = today();
    t.TIME = clockNow();
    t.ERR = err;
    t.DESC = text;
    PQXMLERROR->add(t);
}

// ---- Parses ----------------------------------------------------------------------------------

int cXML::mBuff2XML(tqXML& q, std::string_view root, std::string_view text,
                    std::string_view fileName) {
    return buff2XML(q, root, text, fileName, false);
}

int cXML::mBuff2XMLKept(tqXML& q, std::string_view root, std::string_view text,
                        std::string_view fileName) {
    return buff2XML(q, root, text, fileName, true);
}

int cXML::buff2XML(tqXML& q, std::string_view root, std::string_view text,
                   std::string_view fileName, bool keep) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (FLOG && !HFLOG)
        mOpenLog();
    mFreeQueue(q);
    if (keep)
        q.keepSource(text);
    int r;
    try {
        q.add(XmlKind::Root, 1, {}, root, {});
        if (FLOG)
            mTrace("mBuff2XML -- add(pqXML) , Str: " + std::string(root));
        q.add(XmlKind::File, 2, {}, baseName(fileName), fileName);
        if (FLOG) {
            mTrace("mBuff2XML, " + std::string(root) + ",  " + std::string(fileName) +
                   ", Pointer = " + std::to_string(reinterpret_cast<std::uintptr_t>(text.data())) +
                   ", Size =  " + std::to_string(text.size()));
            mTrace("mBuff2XML, Вызов mXML_FindNextTag");
        }
        std::size_t i = 0;
        r = findNextTag(q, text, 2, i, true);
    } catch (const std::bad_alloc&) {
        r = noMemory();
    }
    mCloseLog();
    FLOG = 0;
    return r;
}

int cXML::nextFile(tqXML& q, std::string_view fileName, int32_t lflag) {
    // Positions in the queue are 32-bit: a larger file is refused before it is read.
    fs::Info info;
    if (fs::stat(fileName, info) && info.size > 0x7FFFFFFFu) {
        addError(kErrTooLarge, "Документ больше 2 ГБ: " + std::string(fileName));
        return kErrTooLarge;
    }
    // A streaming queue (a dump) reads a mapping of the file and lets go of the pages it has
    // read each time it hands its entries on, so that a big file is never held whole. An empty
    // file has no mapping and is read as any other.
    if (q.sink()) {
        fs::File f;
        fs::MappedFile m;
        if (f.open(fileName, fs::Mode::Read) && m.map(f, false)) {
            const tqXML::Sink outer = q.sink();
            char* const base = reinterpret_cast<char*>(m.data());
            const std::size_t size = m.size();
            q.streamTo([&](tqXML& qq, std::size_t from, std::size_t to) {
                outer(qq, from, to);
                // The pages come back from the file if the scan looks at them again.
                ::madvise(base, size, MADV_DONTNEED);
            });
            struct Restore {
                tqXML& q;
                const tqXML::Sink& sink;
                ~Restore() { q.streamTo(sink); }
            } restore{q, outer};
            char* none = nullptr;
            return parseFile(q, fileName, std::string_view(base, size), none, lflag);
        }
    }
    std::size_t size = 0;
    char* block = io().ReadFile(fileName, size);
    if (!block) {
        addError(kErrNotRead, "Файл не прочитан: " + std::string(fileName));
        return kErrNotRead;
    }
    // The block goes back to the heap on every way out, a queue out of room included.
    struct Release {
        tcIO& io;
        char*& block;
        ~Release() {
            if (block)
                io.mHeapFree(block);
        }
    } release{io(), block};
    return parseFile(q, fileName, std::string_view(block, size), block, lflag);
}

int cXML::parseFile(tqXML& q, std::string_view fileName, std::string_view buf, char*& block,
                    int32_t lflag) {
    std::string oem;
    if (FLOG)
        mTrace("mXML_NextFile Файл считан " + std::string(fileName) +
               " Размер = " + std::to_string(buf.size()));
    if (FCHECKXML && (buf.empty() || buf[0] != '<')) {
        message("Внимание!",
                "Файл " + std::string(fileName) +
                    " пропущен: он не начинается с \"<\" и не распознан как XML.||Подробности: "
                    "pcXML.mXML_NextFile:|файл:|" +
                    std::string(fileName) +
                    "|при проверке не распознан как XML|" + std::string(buf.substr(0, 1)) +
                    "|Пропускаем...",
                Icon::Question, BtnOk, BtnOk);
        if (FLOG)
            mTrace("pcXML.mXML_NextFile файл " + std::string(fileName) +
                   " при проверке не распознан как XML");
        const std::size_t pos = q.add(XmlKind::NotXml, 2, {}, kNotXml, fileName);
        q.setLflag(pos, lflag);
        return 0;
    }
    if (FDOS) {
        oem = cp866ToCp1251(buf);
        if (block)
            io().mHeapFree(block); // only the converted text is needed from here on
        buf = oem;
    }
    const std::size_t filePos = q.add(XmlKind::File, 2, {}, baseName(fileName), fileName);
    q.setLflag(filePos, lflag);
    if (FLOG)
        mTrace("mXML_NextFile Вызов mXML_FindNextTag");
    // Readers of this path match names without the UFEBS prefix written into the name; a
    // streaming queue has it dropped from each run before the run is handed on.
    const auto dropPrefix = [filePos](tqXML& qq, std::size_t from, std::size_t to) {
        for (std::size_t p = std::max(from, filePos + 1); p <= to; ++p)
            if (qq.name(p).substr(0, 3) == "ed:")
                qq.dropNameStart(p, 3);
    };
    if (const tqXML::Sink outer = q.sink())
        q.streamTo([&, outer](tqXML& qq, std::size_t from, std::size_t to) {
            dropPrefix(qq, from, to);
            outer(qq, from, to);
        });
    std::size_t i = 0;
    const int r = findNextTag(q, buf, 2, i, true);
    dropPrefix(q, q.firstKept(), q.records());
    return r;
}

int cXML::mXML_NextFile(tqXML& q, std::string_view fileName) {
    int32_t flog = 0;
    int r = 0;
    {
        std::lock_guard<std::recursive_mutex> g(lock_);
        if (FLOG) {
            // A file parse starts a fresh trace file, whatever was open before.
            const int32_t keep = FLOG;
            mCloseLog();
            FLOG = keep;
            mOpenLog();
        }
        flog = FLOG;
        mFreeQueue(q);
        try {
            q.add(XmlKind::Root, 1, {}, kRootTask, {});
            if (FLOG) {
                mTrace(std::string("mXML_NextTag -- add(pqXML) Prefix: , pStr: ") + kRootTask);
                mTrace("mXML_NextFile " + std::string(fileName) + " Level = 1");
            }
            r = nextFile(q, fileName, 1);
        } catch (const std::bad_alloc&) {
            r = noMemory();
        }
        if (FLOG)
            mTrace("mXML_NextFile End " + std::string(fileName) + " Level = 1");
        flushTrace();
    }
    // The window is shown without the object's lock: it waits for the operator, and its
    // buttons parse with this object on the GUI thread.
    if (flog == 2)
        mViewXMLQueue(q);
    return r;
}

// ---- Trace -----------------------------------------------------------------------------------

int cXML::mOpenLog() {
    if (!FLOG || HFLOG)
        return 0;
    // "XML.log" in the start folder, the program's current folder.
    (void)fs::removeFile(kTraceFile); // none there yet is as good
    traceBuf_.clear();
    HFLOG = io().Create_File(kTraceFile);
    if (!HFLOG)
        FLOG = 0;
    return 0;
}

int cXML::mTrace(std::string_view line) {
    if (HFLOG) {
        traceBuf_.append(line);
        traceBuf_.append("\r\n");
        if (traceBuf_.size() >= kTraceChunk)
            flushTrace();
    }
    return 0;
}

void cXML::flushTrace() {
    if (HFLOG && !traceBuf_.empty())
        io().Write_File(HFLOG, traceBuf_.data(), traceBuf_.size());
    traceBuf_.clear();
}

int cXML::mCloseLog() {
    if (HFLOG) {
        flushTrace();
        io().Close_File(HFLOG);
        FLOG = 0;
    }
    return 0;
}

// ---- Viewers ---------------------------------------------------------------------------------

int cXML::mViewXMLQueue(tqXML& q) {
    XmlWindows* v = XmlWindows::bound();
    return v ? v->viewQueue(*this, q) : 0;
}

int cXML::mViewXMLFile(std::string_view fileName) {
    if (!fs::exists(fileName) || fs::isDir(fileName)) {
        message("Ошибка просмотра XML", "Файл не найден " + std::string(fileName), Icon::Warning,
                BtnOk, BtnOk);
        return 0;
    }
    tqXML q;
    mXML_NextFile(q, fileName);
    mViewXMLQueue(q);
    mFreeQueue(q);
    return 0;
}

int cXML::mViewXMLBuff(std::string_view text) {
    tqXML q;
    mBuff2XML(q, "ViewBuff", text, "ViewBuff");
    mViewXMLQueue(q);
    mFreeQueue(q);
    return 0;
}

int cXML::mViewFileByAddress(cXML* self, const char* fileName) {
    if (!self || !fileName)
        return -11;
    self->mInit();
    return self->mViewXMLFile(fileName);
}

int cXML::mViewChargeData(std::string_view base64) {
    XmlWindows* v = XmlWindows::bound();
    return v ? v->viewChargeData(*this, base64) : 0;
}

int cXML::mGenSource(tqXML& q) {
    XmlWindows* v = XmlWindows::bound();
    return v ? v->genSource(*this, q) : 0;
}

} // namespace tq
