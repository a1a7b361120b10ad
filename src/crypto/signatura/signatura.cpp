#include "crypto/signatura/signatura.h"
#include "crypto/signatura/spki_cert_copy.h"

#include "common/tcio.h"
#include "crypto/cryptoapi/crypt32.h"
#include "crypto/signatura/spki1.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <mutex>

namespace tq {

namespace {

// The trace file is one per process, shared by every manager object.
std::mutex gTraceMutex;
fs::File* gTraceFile = nullptr;

} // namespace

std::string spkiText(const char* p) {
    return p ? std::string(p) : std::string();
}

void spkiCopyAltName(const spki::AltName& a, GSPKI_ALTNAME& g) {
    g.SZEMAILADDRESS = spkiText(a.EMAILADDRESS);
    g.SZDNS = spkiText(a.DNS);
    g.SZURI = spkiText(a.URI);
    g.SZIP = spkiText(a.IP);
    g.SZORGANIZATIONNAME = spkiText(a.ORGANIZATIONNAME);
    g.SZREGISTREDADDRESS = spkiText(a.REGISTREDADDRESS);
    g.SZSURNAME = spkiText(a.SURNAME);
    g.SZBUSINESSCATEGORY = spkiText(a.BUSINESSCATEGORY);
    g.SZTELEPHONENUMBER = spkiText(a.TELEPHONENUMBER);
    g.SZDESCRIPTION = spkiText(a.DESCRIPTION);
    g.SZACCOUNT_NUMBER = spkiText(a.ACCOUNT_NUMBER);
    g.SZBANK_ID = spkiText(a.BANK_ID);
    g.SZPHYSICALDELIVERY = spkiText(a.PHYSICALDELIVERY);
    g.SZEXCHANGE_ADDRESS = spkiText(a.EXCHANGE_ADDRESS);
}

std::string spkiBlobBytes(const spki::Blob& b) {
    if (!b.BUF || b.LEN <= 0)
        return {};
    return std::string(reinterpret_cast<const char*>(b.BUF), static_cast<std::size_t>(b.LEN));
}

cSignatura::cSignatura() = default;

cSignatura::~cSignatura() {
    mKill();
    delete PCIO;
    delete PCSPKI1;
    delete PCCRYPT32;
    delete ownTrace_;
}

int cSignatura::mInit() {
    if (INIT)
        return 0;
    if (INIFILE.empty())
        INIFILE = "zn_signatura.ini";
    if (!PCIO) {
        PCIO = new tcIO;
        PCIO->mInit();
    }
    if (!PCSPKI1)
        PCSPKI1 = new cSPKI1;
    if (!PQTRACE) {
        if (!ownTrace_)
            ownTrace_ = new Queue<QSPKI_TRACE>;
        PQTRACE = ownTrace_;
    }
    if (PCSPKI1->mInit() != 0)
        return -1;
    if (!PCCRYPT32)
        PCCRYPT32 = new cCrypt32;
    if (PCCRYPT32->mInit() == 0) {
        INIT = 1;
        return 0;
    }
    INIT = 0;
    return -1;
}

int cSignatura::mKill() {
    if (!INIT)
        return 0;
    if (PCIO)
        PCIO->mKill();
    if (PCSPKI1)
        PCSPKI1->mKill();
    if (ownTrace_)
        ownTrace_->free();
    if (PQTRACE == ownTrace_)
        PQTRACE = nullptr;
    if (PCCRYPT32)
        PCCRYPT32->mKill();
    INIT = 0;
    return 0;
}

int cSignatura::mTrace(std::string_view t, int32_t code) {
    t = trimRight(t);
    return mTraceAdd(code, t.substr(0, 255));
}

int cSignatura::mTraceAdd(int32_t code, std::string_view t) {
    if (!PQTRACE)
        return 0;
    DateTime now = localNow();
    {
        std::lock_guard lock(gTraceMutex);
        if (LTRACELEVEL > 5 && !gTraceFile) {
            (void)fs::removeFile("SVK_Trace.txt");
            auto* f = new fs::File;
            if (f->open("SVK_Trace.txt", fs::Mode::Create).ok()) {
                gTraceFile = f;
            } else {
                delete f;
                message("", "Ошибка создания файла SVK_Trace.txt");
            }
        }
    }
    QSPKI_TRACE r;
    r.DATE = now.date;
    r.TIME = now.time;
    r.ERROR = code;
    r.SZDESC = t;
    PQTRACE->add(r);
    {
        std::lock_guard lock(gTraceMutex);
        if (gTraceFile) {
            char codeText[16];
            std::snprintf(codeText, sizeof codeText, " %4d ", code);
            std::string line = dateText(now.date, "@d06.", true) + " " +
                               dateText(now.time, "@t04", true) + codeText + r.SZDESC.str();
            line = line.substr(0, 1022) + "\r\n";
            (void)gTraceFile->writeAll(line.data(), line.size());
        }
    }
    if (code != 0 && PQERROR) {
        QSPKI_TRACE e = r;
        e.SZDESC = trimRight(r.SZDESC.view());
        PQERROR->add(e);
    }
    return 0;
}

int cSignatura::mUnixTime2DateTime(int32_t seconds, int32_t& date, int32_t& time) {
    int64_t s = seconds;
    int64_t day = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    int64_t rem = s % 86400;
    if (rem < 0)
        rem += 86400;
    static const int32_t epoch = dateFromYmd(1970, 1, 1);
    date = static_cast<int32_t>(epoch + day);
    time = static_cast<int32_t>(rem * 100 + 1);
    return 0;
}

int cSignatura::mParseRDN(std::string_view dn, GSPKI_RDN& rdn) {
    rdn = GSPKI_RDN{};
    int parts = 0;
    std::size_t start = 0;
    while (start <= dn.size() && parts < 16) {
        std::size_t comma = dn.find(',', start);
        std::string_view part = dn.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        ++parts;
        // A part holds 63 characters, a tag 15 and a value 127.
        part = trim(part.substr(0, 63));
        std::size_t eq = part.find('=');
        if (eq != std::string_view::npos) {
            std::string key(part.substr(0, std::min<std::size_t>(eq, 15)));
            std::string_view value = part.substr(eq + 1, 127);
            if (key == "CN")
                rdn.SZCOMMONNAME = value;
            else if (key == "E")
                rdn.SZEMAIL = value;
            else if (key == "O")
                rdn.SZORGANIZATION = value;
            else if (key == "OU")
                rdn.SZORGANIZATIONUNIT = value;
            else if (key == "L")
                rdn.SZCITY = value;
            else if (key == "S" || key == "ST")
                rdn.SZSTATE = value;
            else if (key == "T")
                rdn.SZTITLE = value;
            else if (key == "C")
                rdn.SZCOUNTRYCODE = value;
            else if (key != "DC")
                message("Разбор имени сертификата", "Неизвестный тэг " + key);
        }
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return 0;
}

void cSignatura::addCertRecord(const void* libRecord, bool ownOnly, const std::string& ownIssuer,
                               const std::string& ownSerial, Queue<QSPKI_CERTLIST>& list) {
    const auto& c = *static_cast<const spki::CertRecord*>(libRecord);
    QSPKI_CERTLIST r;
    spkiCopyCertNames(*this, c, r);
    r.SZDESC1 = r.GSUBJECTALTNAME.SZDESCRIPTION.view();
    // Copied out: the find result is released as soon as the list is filled.
    auto d = std::make_shared<SpkiCertData>();
    for (int32_t i = 0; c.PPOLICIES && i < c.POLICY_NUM && i < 256; ++i) {
        const spki::Policy& p = c.PPOLICIES[i];
        d->policies.push_back(
            {spkiText(p.OID), spkiText(p.ORGNAME), spkiText(p.TEXT), p.NOTICE_NUM});
    }
    for (int32_t i = 0; c.PEXTKEYUSAGE && i < c.EXTKEYUSAGE_NUM && i < 256; ++i)
        d->extKeyUsages.push_back(spkiText(c.PEXTKEYUSAGE[i]));
    for (int32_t i = 0; c.PEXTENSIONS && i < c.EXTENSION_NUM && i < 256; ++i) {
        const spki::Extension& e = c.PEXTENSIONS[i];
        SpkiCertData::Extension x;
        x.oid = spkiText(e.OID);
        x.type = e.TYPE;
        x.critical = e.CRITICAL;
        if (e.DATA && e.LEN > 0)
            x.data.assign(reinterpret_cast<const char*>(e.DATA), static_cast<std::size_t>(e.LEN));
        d->extensions.push_back(std::move(x));
    }
    d->encoded = spkiBlobBytes(c.CERTENCODED);
    d->hash = spkiBlobBytes(c.CERTHASH);
    r.POLICY_NUM = static_cast<int32_t>(d->policies.size());
    r.EXTKEYUSAGE_NUM = static_cast<int32_t>(d->extKeyUsages.size());
    r.EXTENSION_NUM = static_cast<int32_t>(d->extensions.size());
    r.DATA = std::move(d);
    bool working = ownOnly || (!ownSerial.empty() && r.SZSERIALNUMBER.view() == ownSerial &&
                               r.SZISSUER.view() == ownIssuer);
    if (working) {
        r.SZDESC = "Рабочий";
        r.FWORKING = 1;
        r.LICON = 3;
        r.LSTYLE11 = r.LSTYLE01 = r.LSTYLE01_1 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE05 =
            r.LSTYLE06 = r.LSTYLE07 = r.LSTYLE08 = r.LSTYLE09 = r.LSTYLE10 = 3;
    }
    list.add(r);
}

int cSignatura::mFillCertList(int32_t ctx, Queue<QSPKI_CERTLIST>& list, bool ownOnly) {
    if (!PCSPKI1)
        return 0;
    std::string ownIssuer, ownSerial;
    if (!ownOnly) {
        spki::FindParam fp;
        fp.FLAG = 1;
        fp.INFO = 7;
        spki::FindResult fr;
        if (PCSPKI1->mVCERT_FindCert(ctx, &fp, &fr) == 0)
            for (int32_t i = 0; fr.PCERT && i < fr.NUM; ++i) {
                ownIssuer = spkiText(fr.PCERT[i].ISSUER).substr(0, 127);
                ownSerial = spkiText(fr.PCERT[i].SERIALNUMBER).substr(0, 127);
            }
        PCSPKI1->mVCERT_FreeFindResult(&fr);
    }
    spki::FindParam fp;
    fp.FLAG = ownOnly ? 1 : 2;
    fp.INFO = 0x7FFFF;
    spki::FindResult fr;
    if (PCSPKI1->mVCERT_FindCert(ctx, &fp, &fr) == 0)
        for (int32_t i = 0; fr.PCERT && i < fr.NUM; ++i)
            addCertRecord(&fr.PCERT[i], ownOnly, ownIssuer, ownSerial, list);
    PCSPKI1->mVCERT_FreeFindResult(&fr);
    return 0;
}

int cSignatura::mFreeCertList(Queue<QSPKI_CERTLIST>& list, int32_t /*ctx*/) {
    // No record holds a library certificate (PCERT is never set): the list owns its data.
    list.free();
    return 0;
}

int cSignatura::mFreeContext(int32_t& ctx) {
    if (ctx && PCSPKI1)
        PCSPKI1->mVCERT_Uninitialize(ctx);
    ctx = 0;
    return 0;
}

int cSignatura::mLoadContext(Queue<QSPKI_CERTLIST>& list, int32_t& ctx, uint32_t flags,
                             std::string_view gdbm, std::string_view pse) {
    std::string psePath = ("pse://signed/" + std::string(pse)).substr(0, 255);
    std::string storePath = ("file://" + std::string(gdbm)).substr(0, 255);
    spki::LocalParam lp;
    lp.SIZE = 24;
    lp.FLAG = flags;
    lp.PSE = psePath.c_str();
    lp.LOCALSTORE = storePath.c_str();
    if (ctx) {
        mFreeCertList(list, ctx);
        mFreeContext(ctx);
    }
    list.free();
    int32_t rc = PCSPKI1 ? PCSPKI1->mVCERT_InitializeEx(1, &lp, &ctx) : -1;
    if (rc == 0) {
        mFillCertList(ctx, list, false);
        return 0;
    }
    std::string why = PCSPKI1 ? PCSPKI1->mGetErrorText(rc) : std::string();
    message("Ошибка СКЗИ", "НЕуспешно! Ошибка " + std::to_string(rc) + " " + why + "||" +
                               "Контекст Сигнатуры не создан|Ключи " +
                               " в слот||Ключ шифрования: " + "|Ключ подписи: " + "||ПСП: " +
                               std::string(pse) + "||ЛСП: " + std::string(gdbm));
    message("Ошибка СКЗИ", "Контекст Сигнатуры не создан: ключи не загружены.||Подробности: Err - "
                           "get context " +
                               std::to_string(rc));
    return 0;
}

int cSignatura::mViewKeys(std::string_view pse, uint32_t flags, std::string_view gdbm) {
    if (mInit() != 0)
        return 0;
    if (SignaturaWindows* w = SignaturaWindows::bound())
        w->viewKeys(*this, pse, flags, gdbm);
    return 0;
}

// ---- Certificate windows ---------------------------------------------------------------------

int cSignatura::mViewCert(const QSPKI_CERTLIST& rec, int32_t /*ctx*/) {
    if (mInit() != 0)
        return -99;
    if (SignaturaWindows* w = SignaturaWindows::bound())
        w->viewCert(*this, rec);
    return 0;
}

int cSignatura::mDumpCert(const std::string& der) {
    mInit();
    if (PCIO) {
        (void)fs::removeFile("VCERT_Dump.bin");
        PCIO->Buff2File("VCERT_Dump.bin", der.data(), der.size());
    }
    (void)fs::removeFile("VCERT_Dump.txt");
    std::string dump = cCrypt32::mCertUtilDump(der).substr(0, 16000);
    (void)fs::writeAll("VCERT_Dump.txt", dump);
    if (SignaturaWindows* w = SignaturaWindows::bound())
        w->dumpCert(*this, dump);
    return 0;
}

int cSignatura::mImport(int32_t ctx, int32_t kind) {
    SignaturaWindows* w = SignaturaWindows::bound();
    return w ? w->importObject(*this, ctx, kind) : -1;
}

int cSignatura::mExport(int32_t ctx, int32_t kind, std::string_view file) {
    SignaturaWindows* w = SignaturaWindows::bound();
    return w ? w->exportObject(*this, ctx, kind, file) : -1;
}

int cSignatura::mEncryptFile(int32_t ctx) {
    if (mInit() != 0)
        return 0;
    if (SignaturaWindows* w = SignaturaWindows::bound())
        w->encryptFile(*this, ctx);
    return 0;
}

std::string cSignatura::mOidDescr(std::string_view oid) {
    mInit();
    if (!PCCRYPT32 || !PCCRYPT32->PQOID)
        return {};
    const Queue<QOID>& q = *PCCRYPT32->PQOID;
    for (std::size_t i = 1; i <= q.records(); ++i)
        if (q[i].SZOID.view() == oid)
            return q[i].SZNAME.str().substr(0, 128);
    return {};
}

int cSignatura::viewLists(const QSPKI_CERTLIST& rec, Queue<QSPKI_EXTENSION>& ext,
                          Queue<QSPKI_EKU>& eku, Queue<QSPKI_POLICY>& pol) {
    ext.free();
    eku.free();
    pol.free();
    if (!rec.DATA)
        return 0;
    static const char* hex = "0123456789ABCDEF";
    for (const auto& e : rec.DATA->extensions) {
        QSPKI_EXTENSION r;
        r.SZOID = e.oid;
        r.SZOID_DESCR = mOidDescr(e.oid);
        r.TYPE = e.type;
        r.CRITICAL = e.critical;
        r.LEN = static_cast<int32_t>(e.data.size());
        std::string h;
        for (auto it = e.data.rbegin(); it != e.data.rend() && h.size() + 2 <= 2454; ++it) {
            auto b = static_cast<unsigned char>(*it);
            h += hex[b >> 4];
            h += hex[b & 15];
        }
        r.SZDATA = h;
        ext.add(r);
    }
    for (const auto& o : rec.DATA->extKeyUsages) {
        QSPKI_EKU r;
        r.SZOID = o;
        r.SZOID_DESCR = mOidDescr(o);
        eku.add(r);
    }
    for (const auto& p : rec.DATA->policies) {
        QSPKI_POLICY r;
        r.SZOID = p.oid;
        r.SZOID_DESCR = mOidDescr(p.oid);
        r.SZORG_NAME = p.orgName;
        r.LNOT_NUM = p.noticeNum;
        r.SZTEXT = p.text;
        pol.add(r);
    }
    return 0;
}

std::string cSignatura::hashText(const QSPKI_CERTLIST& rec) {
    if (!rec.DATA)
        return {};
    static const char* hex = "0123456789ABCDEF";
    std::string h;
    for (char c : rec.DATA->hash) {
        auto b = static_cast<unsigned char>(c);
        if (!h.empty())
            h += ':';
        h += hex[b >> 4];
        h += hex[b & 15];
    }
    return h.substr(0, 512);
}

int cSignatura::fillDerTree(const QSPKI_CERTLIST& rec, Queue<QDER>& tree) {
    tree.free();
    if (!rec.DATA || rec.DATA->encoded.empty() || mInit() != 0 || !PCCRYPT32)
        return 0;
    DerReader& der = PCCRYPT32->der;
    int32_t keep = der.FBMPSTRING;
    der.FBMPSTRING = 1;
    const std::string& b = rec.DATA->encoded;
    der.mDER2Queue(tree, rec.GSUBJECTALTNAME.SZORGANIZATIONNAME.view(),
                   reinterpret_cast<const uint8_t*>(b.data()), b.size());
    der.FBMPSTRING = keep;
    return 0;
}

std::string cSignatura::importTitle(int32_t kind) {
    return kind == spki::kImportUpdate ? "Обновление объектов" : "Импорт";
}

std::string cSignatura::lastImportFile(int32_t kind) {
    if (INIFILE.empty())
        INIFILE = "zn_signatura.ini";
    return ini::getString(INIFILE.view(), "Signatura", "SPKI_Import" + std::to_string(kind));
}

int cSignatura::importFile(int32_t ctx, int32_t kind, bool show, std::string_view file,
                           bool& focusFile) {
    focusFile = false;
    std::string name(trim(file));
    if (name.empty()) {
        message("", "Не задан файл");
        focusFile = true;
        return -1;
    }
    if (!fs::exists(name) || fs::isDir(name)) {
        message("", "Указанный файл не существует " + name);
        focusFile = true;
        return -1;
    }
    spki::ImportParam p;
    p.FLAG = static_cast<uint32_t>(kind) | (show ? spki::kOptionShow : 0u);
    int32_t rc = PCSPKI1 ? PCSPKI1->mVCERT_ImportFile(ctx, &p, name.c_str()) : -99;
    if (rc != 0) {
        message("", "Файл " + name + " не импортирован.||Подробности: Ошибка mVCERT_ImportFile " +
                        std::to_string(rc) + " " +
                        (PCSPKI1 ? PCSPKI1->mGetErrorText(rc) : std::string()));
        return rc;
    }
    if (INIFILE.empty())
        INIFILE = "zn_signatura.ini";
    (void)ini::putString(INIFILE.view(), "Signatura", "SPKI_Import" + std::to_string(kind), name);
    return 0;
}

int cSignatura::exportFile(int32_t ctx, int32_t kind, bool show, bool der, bool gost,
                           std::string_view file, bool& focusFile) {
    focusFile = false;
    std::string name(trim(file));
    if (name.empty()) {
        message("", "Не задан файл");
        focusFile = true;
        return -1;
    }
    if (fs::exists(name)) {
        message("", "Указанный файл уже существует " + name);
        focusFile = true;
        return -1;
    }
    if (PCIO)
        PCIO->mCreatePath(name, 0);
    else
        (void)fs::createFolders(fs::folderOf(name));
    spki::ImportParam p;
    p.FLAG = static_cast<uint32_t>(kind) | (show ? spki::kOptionShow : 0u) |
             (der ? spki::kOptionDer : 0u) | (gost ? spki::kOptionGost2012 : 0u);
    int32_t rc = PCSPKI1 ? PCSPKI1->mVCERT_ExportFile(ctx, &p, name.c_str()) : -99;
    if (rc != 0) {
        message("", "Файл " + name + " не записан.||Подробности: Ошибка mVCERT_ExportFile " +
                        std::to_string(rc) + " " +
                        (PCSPKI1 ? PCSPKI1->mGetErrorText(rc) : std::string()));
        return rc;
    }
    return 0;
}

namespace {

// A name made from certificate text: nothing that separates folders or is not allowed in a
// file name survives, so the file stays in the folder it is meant for.
std::string safeName(std::string_view s, std::size_t max) {
    std::string out;
    for (char ch : s) {
        auto u = static_cast<unsigned char>(ch);
        bool bad = u < 32 || std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos;
        out += bad ? '_' : ch;
    }
    std::size_t lead = out.find_first_not_of(". ");
    out = lead == std::string::npos ? std::string() : out.substr(lead);
    if (out.size() > max)
        out.resize(max);
    while (!out.empty() && (out.back() == '.' || out.back() == ' '))
        out.pop_back();
    return out;
}

} // namespace

std::string cSignatura::certFileName(std::string_view subject) {
    std::string name = safeName(subject, 128);
    if (name.empty())
        name = "certificate";
    return "..\\" + name + ".cer";
}

bool cSignatura::saveCert(const QSPKI_CERTLIST& rec) {
    if (!rec.DATA || rec.DATA->encoded.empty())
        return false;
    std::string name = certFileName(rec.SZSUBJECT.view());
    (void)fs::removeFile(name);
    mInit();
    // The name is shown only for a file that was written; the file layer says why it was not.
    if (PCIO) {
        if (PCIO->Buff2File(name, rec.DATA->encoded.data(), rec.DATA->encoded.size()) != 0)
            return false;
    } else if (Status st = fs::writeAll(name, rec.DATA->encoded); !st) {
        message("Сертификат не сохранен", "Не удалось записать файл " + name + "|Код ошибки " +
                                              std::to_string(st.code()),
                Icon::Error);
        return false;
    }
    message("Сертификат сохранен", "Сертификат записан в файл " + name);
    return true;
}

std::string cSignatura::requestFileName(const Queue<QSPKI_CERTLIST>& list) {
    std::string subject;
    for (std::size_t i = 1; i <= list.records(); ++i) {
        const QSPKI_CERTLIST& r = list[i];
        if (!r.FWORKING)
            continue;
        subject = "CN=" + r.GSUBJECT_SZCOMMONNAME.str() + "," +
                  "OU=" + r.GSUBJECT_SZORGANIZATIONUNIT.str() + "," +
                  "O=" + r.GSUBJECT_SZORGANIZATION.str() + "," + "L=" + r.GSUBJECT_SZCITY.str() +
                  "," + "ST=" + r.GSUBJECT_SZSTATE.str() + "," +
                  "C=" + r.GSUBJECT_SZCOUNTRYCODE.str();
        break;
    }
    return fs::fromPosix(fs::startFolder()) + "\\NewRequest\\" + safeName(subject, 160) + ".pse";
}

int cSignatura::mRequest(int32_t ctx, const Queue<QSPKI_CERTLIST>& list, std::string& lastRequest) {
    lastRequest = requestFileName(list);
    (void)fs::createFolders(fs::folderOf(lastRequest));
    return mExport(ctx, spki::kExportRequest, lastRequest);
}

std::string cSignatura::encryptOutputName(std::string_view input, bool& envelope) {
    std::string in(input);
    std::size_t dot = in.rfind('.');
    std::size_t slash = in.find_last_of("\\/");
    std::string ext, base = in;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        ext = lower1251(in.substr(dot + 1));
        base = in.substr(0, dot);
    }
    envelope = ext == "xml";
    return base + (envelope ? ".ubf" : ".enc");
}

bool cSignatura::encryptRun(std::string_view output) {
    if (PQTRACE)
        PQTRACE->free();
    std::string out(trim(output));
    if (!out.empty() && fs::exists(out)) {
        if (message("Вопрос!", "Выходной файл уже существует " + out + "||Продолжать?",
                    Icon::Question, BtnYes | BtnNo, BtnYes) != BtnYes)
            return false;
        (void)fs::removeFile(out);
    }
    return true;
}

int cSignatura::viewDerFile(std::string_view file) {
    mInit();
    return PCCRYPT32 ? PCCRYPT32->mViewDERFile(file) : 0;
}

} // namespace tq
