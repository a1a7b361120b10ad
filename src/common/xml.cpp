// cXML: the object, its file and text parses, the trace file and the viewer entry points.
#include "common/xml.h"

#include "common/tcio.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>

namespace tq {

namespace {

const char kRootTask[] = "Задание";
const char kNotXml[] = "pcXML.mXML_NextFile файл при проверке не распознан как XML";

std::atomic<XmlViewer*> gViewer{nullptr};

// The name after the last "\" or "/", empty when there is neither.
std::string_view baseName(std::string_view name) {
    const std::size_t p = name.find_last_of("\\/");
    return p == std::string_view::npos ? std::string_view() : name.substr(p + 1);
}

} // namespace

// ---- Private file access ---------------------------------------------------------------------
// TEMPORARY: until tcIO's file reading is on main, a file is read whole here (its path mapped
// by the fs layer). Switch to tcIO::ReadFile when it lands.
namespace xmlfile {

std::string posixPath(std::string_view path) {
    return fs::toPosix(path);
}

bool readWhole(std::string_view name, std::string& out) {
    std::ifstream f(posixPath(name), std::ios::binary);
    if (!f)
        return false;
    f.seekg(0, std::ios::end);
    const std::streamoff size = f.tellg();
    if (size < 0 || size > 0x7FFFFFFF)
        return false;
    f.seekg(0, std::ios::beg);
    out.resize(static_cast<std::size_t>(size));
    return size == 0 || static_cast<bool>(f.read(out.data(), size));
}

bool readFileShown(std::string_view name, std::string& out) {
    if (readWhole(name, out))
        return true;
    message("tcIO.ReadFile", "Ошибка чтения файла|" + std::string(name), Icon::Error, BtnOk, BtnOk);
    return false;
}

} // namespace xmlfile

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
        mCloseLog();
    }
    INITED = 0;
    return 0;
}

int cXML::mFreeQueue(tqXML& q) {
    q.clear();
    return 0;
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
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (FLOG && !HFLOG)
        mOpenLog();
    mFreeQueue(q);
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
    const int r = findNextTag(q, text, 2, i);
    mCloseLog();
    FLOG = 0;
    return r;
}

int cXML::nextFile(tqXML& q, std::string_view fileName, int32_t lflag, bool traceAndView) {
    std::string buf;
    if (!xmlfile::readFileShown(fileName, buf))
        return 0;
    if (FLOG)
        mTrace("mXML_NextFile Файл считан " + std::string(fileName) +
               " Размер = " + std::to_string(buf.size()));
    if (FCHECKXML && (buf.empty() || buf[0] != '<')) {
        message("Внимание!",
                "pcXML.mXML_NextFile:|файл:|" + std::string(fileName) +
                    "|при проверке не распознан как XML|" + buf.substr(0, 1) + "|Пропускаем...",
                Icon::Question, BtnOk, BtnOk);
        if (FLOG)
            mTrace("pcXML.mXML_NextFile файл " + std::string(fileName) +
                   " при проверке не распознан как XML");
        const std::size_t pos = q.add(XmlKind::NotXml, 2, {}, kNotXml, fileName);
        q.setLflag(pos, lflag);
        return 0;
    }
    if (FDOS)
        buf = cp866ToCp1251(buf);
    const std::size_t filePos = q.add(XmlKind::File, 2, {}, baseName(fileName), fileName);
    q.setLflag(filePos, lflag);
    if (FLOG)
        mTrace("mXML_NextFile Вызов mXML_FindNextTag");
    std::size_t i = 0;
    const int r = findNextTag(q, buf, 2, i);
    buf.clear();
    buf.shrink_to_fit();
    // Readers of this path match names without the UFEBS prefix written into the name.
    for (std::size_t p = filePos + 1; p <= q.records(); ++p)
        if (q.name(p).substr(0, 3) == "ed:")
            q.dropNameStart(p, 3);
    (void)traceAndView;
    return r;
}

int cXML::mXML_NextFile(tqXML& q, std::string_view fileName) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (FLOG) {
        // A file parse starts a fresh trace file, whatever was open before.
        const int32_t keep = FLOG;
        mCloseLog();
        FLOG = keep;
        mOpenLog();
    }
    const int32_t flog = FLOG;
    mFreeQueue(q);
    q.add(XmlKind::Root, 1, {}, kRootTask, {});
    if (FLOG) {
        mTrace(std::string("mXML_NextTag -- add(pqXML) Prefix: , pStr: ") + kRootTask);
        mTrace("mXML_NextFile " + std::string(fileName) + " Level = 1");
    }
    const int r = nextFile(q, fileName, 1, true);
    if (FLOG)
        mTrace("mXML_NextFile End " + std::string(fileName) + " Level = 1");
    if (flog == 2)
        mViewXMLQueue(q);
    return r;
}

// ---- Trace -----------------------------------------------------------------------------------

int cXML::mOpenLog() {
    if (!FLOG || HFLOG)
        return 0;
    // TEMPORARY private file access (see xmlfile above): "XML.log" in the current folder.
    std::remove("XML.log");
    HFLOG = std::fopen("XML.log", "wb");
    if (!HFLOG) {
        message("tcIO.Create_File", "Ошибка создания|XML.log", Icon::Error, BtnOk, BtnOk);
        FLOG = 0;
    }
    return 0;
}

int cXML::mTrace(std::string_view line) {
    if (HFLOG) {
        std::fwrite(line.data(), 1, line.size(), HFLOG);
        std::fwrite("\r\n", 1, 2, HFLOG);
    }
    return 0;
}

int cXML::mCloseLog() {
    if (HFLOG) {
        std::fclose(HFLOG);
        HFLOG = nullptr;
        FLOG = 0;
    }
    return 0;
}

// ---- Viewers ---------------------------------------------------------------------------------

void cXML::setViewer(XmlViewer* v) {
    gViewer.store(v);
}
XmlViewer* cXML::viewer() {
    return gViewer.load();
}

int cXML::mViewXMLQueue(tqXML& q) {
    XmlViewer* v = viewer();
    return v ? v->viewQueue(*this, q) : 0;
}

int cXML::mViewXMLFile(std::string_view fileName) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(xmlfile::posixPath(fileName), ec)) {
        message("cXML.mViewXMLFile", "Файл не найден " + std::string(fileName), Icon::Warning,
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
    XmlViewer* v = viewer();
    return v ? v->viewChargeData(*this, base64) : 0;
}

int cXML::mGenSource(tqXML& q) {
    XmlViewer* v = viewer();
    return v ? v->genSource(*this, q) : 0;
}

} // namespace tq
