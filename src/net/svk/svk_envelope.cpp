// The transport envelope writer: an outgoing message signed (KA), compressed with a length
// prefix, encrypted for the recipients' certificates, Base64-encoded and wrapped in a SOAP 1.2
// envelope with the message properties of the transport server.
//
// Values taken from the caller (the transport file name, the document type and author) are
// written with XML escapes, so every envelope is well-formed whatever they hold.
#include "common/rpcrt4.h"
#include "common/xml.h"
#include "crypto/signatura/spki1.h"
#include "formats/zlib/zlibwapi.h"
#include "net/svk/svk.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tq {

namespace {

constexpr const char* kSoapNs = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* kSigEnvNs = "urn:cbr-ru:dsig:env:v1.1";
constexpr const char* kDsigNs = "urn:cbr-ru:dsig:v1.1";
// A message larger than this is refused before it is copied (the library's own limit is
// lower still).
constexpr std::size_t kMaxMessage = 512u << 20;

std::string el(int blanks, std::string_view prefix, std::string_view name,
               std::string_view content) {
    std::string p(prefix);
    std::string n(name);
    return std::string(static_cast<std::size_t>(blanks), ' ') + "<" + p + ":" + n + ">" +
           cXML::encodeText(content) + "</" + p + ":" + n + ">\r\n";
}

} // namespace

// The namespace, addressee kind and the two logical addresses of an outgoing message.
struct SvkRoute {
    std::string ns, to, from;
    int kind = 1;
};

static SvkRoute routeOf(cSVK& s, const GDOCINFO& doc, int32_t test) {
    SvkRoute r;
    std::string type(trimRight(doc.DOCTYPE.view()));
    int n = 0;
    if (type.size() >= 5 && std::isdigit(static_cast<unsigned char>(type[2])) &&
        std::isdigit(static_cast<unsigned char>(type[3])) &&
        std::isdigit(static_cast<unsigned char>(type[4])))
        n = std::stoi(type.substr(2, 3));
    r.ns = test || doc.GEDREFID_.EDDATE > dateFromYmd(2011, 2, 19) ? "urn:cbr-ru:msg:props:v1.3"
                                                                   : "urn:cbr-ru:msg:props:v1.2";
    const bool ed4 = type.rfind("ED4", 0) == 0;
    const bool ed5 = type.rfind("ED5", 0) == 0;
    const bool sed = ed4 && (n < 462 || n > 465);
    std::string uis = s.SZUISTO.str();
    if (sed) {
        uis = s.SZUISTOSED.str();
        r.kind = 2;
    } else if (type.rfind("ED", 0) == 0 && n >= 501 && n <= 599) {
        uis = s.SZUISTOCOS.str();
        r.kind = 3;
    }
    const bool rr = (test ? s.FRR_TEST : s.FRR) != 0;
    std::string nato, na;
    if (!test)
        nato = rr ? s.SZNATO_RR.str() : s.SZNATO.str(), na = rr ? s.SZNA_RR.str() : s.SZNA.str();
    else
        nato = rr ? s.SZNATO_RR_TEST.str() : s.SZNATO_TEST.str(),
        na = rr ? s.SZNA_RR_TEST.str() : s.SZNA_TEST.str();
    r.to = uis + nato;
    s.mTrace(0, std::string(rr ? "Резервное решение" : "") +
                    (test ? "Тестовый стенд. " : "Боевой стенд. ") +
                    ". Логический адрес получателя " + r.to + ", DocType: " + type);
    if (sed) {
        r.to = uis + (test ? s.SZSED_NATO_TEST.str() : s.SZSED_NATO.str());
        s.mTrace(0, std::string(test ? "Логический адрес тестовый СЭД БР "
                                     : "Логический адрес боевой СЭД БР ") +
                        r.to);
    }
    if (ed5) {
        r.to = uis + (test ? s.SZCOS_NATO_TEST.str() : s.SZCOS_NATO.str());
        na = test ? s.SZCOS_NAFROM_TEST.str() : s.SZCOS_NAFROM.str();
        s.mTrace(0, std::string(test ? "Логический адрес тестовый ЦОС БР "
                                     : "Логический адрес ЦОС БР ") +
                        r.to + ", NA отправителя" + na);
    }
    std::string bic = s.SZBIC.str();
    r.from = (bic.size() > 2 ? bic.substr(2, 7) : std::string()) + "000" + na;
    return r;
}

std::string cSVK::mNewGUID() {
    if (mInit(0) != 0 || !PCRPCRT4)
        return {};
    uint8_t id[16] = {};
    if (PCRPCRT4->mUuidCreate(id) != 0)
        return {};
    static const char* hex = "0123456789ABCDEF";
    std::string t;
    for (int i = 15; i >= 0; --i) {
        t += hex[id[i] >> 4];
        t += hex[id[i] & 15];
    }
    return t;
}

int cSVK::mCompress2(std::string& data) {
    if (mInit(0) != 0 || !PCZLIB)
        return -1;
    if (data.size() > 0xFFFFFFFFu)
        return -1;
    unsigned long bound = PCZLIB->mCompressBound(static_cast<unsigned long>(data.size()));
    std::string block(bound + 4, '\0');
    unsigned long len = bound;
    int rc = PCZLIB->mCompress2(block.data() + 4, len, data.data(),
                                static_cast<unsigned long>(data.size()), -1);
    if (rc != 0) {
        message("Ошибка конверта", "Сообщение не сжато.||Подробности: mCompress2 Bad " +
                                        std::to_string(rc));
        return rc;
    }
    uint32_t n = static_cast<uint32_t>(data.size());
    for (int i = 0; i < 4; ++i)
        block[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    block.resize(len + 4);
    data = std::move(block);
    return 0;
}

int32_t cSVK::mSignatura_Encrypt_viaFindCert(int32_t ctx, std::string& data, int32_t pkcs7,
                                             int32_t kind) {
    if (mInit(0) != 0 || !PCSPKI1)
        return -1;
    std::string oid = kind == 2   ? SZOID_ENCODE_FORSED.str()
                      : kind == 3 ? SZOID_ENCODE_FORCOS.str()
                                  : SZOID_ENCODE_FOR.str();
    const char* oids[1] = {oid.c_str()};
    spki::FindParam fp;
    fp.FLAG = 2;
    fp.GCERTTEMPLATE.FIELDS = 1024;
    fp.GCERTTEMPLATE.EXTKEYUSAGE_NUM = 1;
    fp.GCERTTEMPLATE.PEXTKEYUSAGE = oids;
    fp.INFO = 0x7FFFF;
    spki::FindResult fr;
    int32_t rc = PCSPKI1->mVCERT_FindCert(ctx, &fp, &fr);
    if (rc != 0) {
        message("Сертификат не найден",
                "Сертификат с назначением \"" + oid +
                    "\" не найден в справочнике сертификатов СВК: проверьте справочник "
                    "сертификатов в настройках СВК.|" +
                    PCSPKI1->mGetErrorText(rc) + "||Подробности: Ошибка mVCERT_FindCert " +
                    std::to_string(rc));
        PCSPKI1->mVCERT_FreeFindResult(&fr);
        return rc;
    }
    std::vector<std::string> recipients;
    for (int32_t i = 0; fr.PCERT && i < fr.NUM; ++i)
        if (fr.PCERT[i].SUBJECT) {
            recipients.emplace_back(fr.PCERT[i].SUBJECT);
            mTrace(0, "Найден сертификат получателя с OID = " + oid);
        }
    spki::EncryptParam ep;
    ep.FLAG = 0;
    if (pkcs7) {
        ep.FLAG = 1;
        mTrace(0, "Формат PKCS#7");
    }
    ep.RECEIVER_NUM = fr.NUM;
    ep.PRECEIVERS = fr.PCERT;
    spki::Blob in;
    in.LEN = static_cast<int32_t>(data.size());
    in.BUF = reinterpret_cast<uint8_t*>(data.data());
    spki::Blob out;
    rc = PCSPKI1->mVCERT_EncryptMem(ctx, &ep, &in, &out);
    if (rc != 0) {
        std::string why = std::to_string(rc) + " " + PCSPKI1->mGetErrorText(rc);
        mTrace(101, "cSVK.mSignatura_Encrypt_viaFindCert Ошибка шифрования " + why);
        message("Ошибка конверта", "Ошибка шифрования " + why +
                                        "||Подробности: cSVK.mSignatura_Encrypt_viaFindCert");
    } else {
        data.assign(reinterpret_cast<const char*>(out.BUF), static_cast<std::size_t>(out.LEN));
        PCSPKI1->mVCERT_FreeMem(ctx, out.BUF);
        mTrace(0, "Данне зашифрованы! Кол-во получателей: " + std::to_string(fr.NUM) + ":");
        for (const std::string& r : recipients)
            mTrace(0, "  " + r);
    }
    PCSPKI1->mVCERT_FreeFindResult(&fr);
    return rc;
}

int cSVK::mCreateEnvelope_hCtx(std::string_view name, int32_t ctxKA, int32_t test,
                               const GDOCINFO& doc, std::string& out, std::string_view source,
                               int32_t ctxCrypt) {
    if (mInit(0) != 0 || !PCSPKI1)
        return 0;
    mTrace(0, "-----------Вход mCreateEnvelope_hCtx");
    if (trim(SZBIC.view()).empty())
        message("Транспортный конверт", "БИК банка не задан в настройках СВК.||Подробности: "
                                        "self.szBIC не задан: cSVK.mCreateEnvelope_hCtx");
    if (source.size() > kMaxMessage) {
        message("Ошибка конверта", "Сообщение слишком велико для конверта.||Подробности: "
                                    "HeapAlloc(GetProcessHeap() = 0");
        return 0;
    }
    std::string data(source);
    std::string guid = mNewGUID();
    if (guid.empty()) {
        // Without a message identifier the server cannot tell this message from another.
        mTrace(1, "GUID не получен");
        return -3;
    }
    mTrace(0, "GUID = " + guid);
    DateTime utc = utcNow();
    const std::string created =
        dateText(utc.date, "@d10-", true) + "T" + dateText(utc.time, "@t04", true) + "Z";
    SvkRoute route = routeOf(*this, doc, test);

    GENVELOPE env;
    env.PREFIX = "env";
    env.XMLNS = kSoapNs;
    env.GHEADER.PREFIX = "env";
    GMESSAGEINFO& mi = env.GHEADER.GMESSAGEINFO_;
    mi.PREFIX = "props";
    mi.XMLNS = route.ns;
    mi.SZTO = route.to;
    mi.SZFROM = route.from;
    mi.MESSAGEID = guid;
    mi.MESSAGETYPE = "1";
    mi.PRIORITY = "5";
    mi.LEGACYTRANSPORTFILENAME = name.substr(0, 63);
    mi.CREATETIME = created;
    mi.ACKREQUEST = FENVELOPE_HEADER_MESSAGEINFO_NOACKREQUEST ? "false" : "true";
    GDOCINFO& di = env.GHEADER.GDOCINFO_;
    di.PREFIX = "props";
    di.XMLNS = route.ns;
    di.DOCFORMAT = doc.DOCFORMAT.view();
    di.DOCTYPE = doc.DOCTYPE.view();
    di.GEDREFID_ = doc.GEDREFID_;
    GSIGENVELOPE& se = env.GBODY.GSIGENVELOPE_;
    se.PREFIX = "env";
    se.XMLNS = kSigEnvNs;
    GMACVALUE& mac = se.GSIGCONTAINER_.GMACVALUE_;
    mac.PREFIX = "dsig";
    mac.XMLNS = kDsigNs;
    const int32_t pkcs7 = test ? FPKCS7_TEST : FPKCS7;

    if (!trim(doc.SZKA.view()).empty()) {
        mTrace(0, "КА уже есть");
        mac.SZDATA64 = doc.SZKA.view();
        mTrace(0, "КА скопирована в контейнер");
    } else {
        mTrace(0, "Простановка подписи");
        std::string ka;
        if (mSetSign64(ctxKA, data.data(), static_cast<int32_t>(data.size()), pkcs7, ka) != 0 ||
            ka.size() >= mac.SZDATA64.capacity) {
            message("Ошибка конверта",
                    "Код аутентификации не выработан.||Подробности: mSetSign64 Error");
            return -3;
        }
        mac.SZDATA64 = ka;
        mTrace(0, "Сообщение " + std::string(name) +
                      " подписано. len(szData64) = " + std::to_string(ka.size()));
        mTrace(0, "Сообщение " + std::string(name) + " подписано.");
    }

    const bool wrap = FCODE && !doc.FSKIPENCRYPT;
    if (wrap) {
        mTrace(0, "флаг ZIP =  " + std::to_string(FZIP));
        if (FZIP) {
            if (mCompress2(data) != 0) {
                message("Ошибка конверта", "Сообщение не сжато.||Подробности: mZLIB_Compress Error");
                return -3;
            }
            mTrace(0, "Сообщение " + std::string(name) + " ужато.");
            unsigned char sixth = static_cast<unsigned char>(data[5]);
            if (sixth == 0x01) {
                data[5] = static_cast<char>(0x9C);
                mTrace(0, "Замена 6 байта в ZIP буфере с 0x01 на 0x9C");
            } else if (sixth != 0x9C) {
                mTrace(0, "6 байт в ZIP буфере = " + std::to_string(sixth));
            }
        }
        mTrace(0, "Вызов mSignatura_Encrypt_ViaFindCert");
        if (mSignatura_Encrypt_viaFindCert(ctxCrypt, data, pkcs7, route.kind) != 0) {
            mTrace(1, "ОШИБКА mSignatura_Encrypt_ViaFindCert");
            return -3;
        }
        mTrace(0, "Зашифровано успешно mSignatura_Encrypt_ViaFindCert");
    } else if (doc.FSKIPENCRYPT) {
        mTrace(0, "Пропуск шифрования");
    }

    // Base64: 4 characters for every 3 bytes begun, and the terminating zero.
    std::string b64(
        static_cast<std::size_t>(spki::encodedLength(static_cast<int64_t>(data.size()))) + 1, '\0');
    mTrace(0, "Кодирование 64 памяти. Байт: " + std::to_string(data.size()));
    int32_t n = PCSPKI1->mVCERT_EncodeMem(b64.data(), reinterpret_cast<const uint8_t*>(data.data()),
                                          static_cast<int32_t>(data.size()));
    if (n < 0) {
        message("Ошибка конверта",
                "Тело конверта не переведено в Base64.||Подробности: Error mVCERT_EncodeMem Body");
        return -3;
    }
    b64.resize(static_cast<std::size_t>(n));
    mTrace(0, "Кодирование 64 памяти завершено. Байт: " + std::to_string(n));

    std::string t = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    if (wrap) {
        t += "<env:Envelope xmlns:env=\"" + env.XMLNS.str() + "\">\r\n";
        t += " <env:Header>\r\n";
        t += "  <props:MessageInfo xmlns:props=\"" + mi.XMLNS.str() + "\">\r\n";
        t += el(3, "props", "To", "uic:" + mi.SZTO.str());
        t += el(3, "props", "From", "uic:" + mi.SZFROM.str());
        t += el(3, "props", "MessageID", "guid:" + mi.MESSAGEID.str());
        t += el(3, "props", "MessageType", mi.MESSAGETYPE.view());
        t += el(3, "props", "Priority", mi.PRIORITY.view());
        t += el(3, "props", "LegacyTransportFileName", mi.LEGACYTRANSPORTFILENAME.view());
        t += el(3, "props", "CreateTime", mi.CREATETIME.view());
        t += el(3, "props", "AckRequest", mi.ACKREQUEST.view());
        t += "  </props:MessageInfo>\r\n";
        if (!trim(di.DOCFORMAT.view()).empty()) {
            t += "  <props:DocInfo xmlns:props=\"" + di.XMLNS.str() + "\">\r\n";
            t += el(3, "props", "DocFormat", di.DOCFORMAT.view());
            t += el(3, "props", "DocType", di.DOCTYPE.view());
            t += "   <props:EDRefID EDAuthor=\"" + cXML::encodeAttr(di.GEDREFID_.EDAUTHOR.view()) +
                 "\" EDNo=\"" + std::to_string(di.GEDREFID_.EDNO) + "\" EDDate=\"" +
                 dateText(di.GEDREFID_.EDDATE, "@d10-", true) + "\" />\r\n";
            t += "  </props:DocInfo>\r\n";
        }
        t += " </env:Header>\r\n";
        t += " <env:Body>\r\n";
    }
    t += "  <sen:SigEnvelope xmlns:sen=\"" + se.XMLNS.str() + "\">\r\n";
    t += "   <sen:SigContainer>\r\n";
    t += "     <dsig:MACValue xmlns:dsig=\"" + mac.XMLNS.str() + "\">" +
         cXML::encodeText(mac.SZDATA64.view()) + "</dsig:MACValue>\r\n";
    t += "   </sen:SigContainer>\r\n";
    t += "   <sen:Object>" + b64 + "</sen:Object>\r\n";
    t += "  </sen:SigEnvelope>\r\n";
    if (wrap) {
        t += " </env:Body>\r\n";
        t += "</env:Envelope>\r\n";
    }
    mTrace(0, "Конверт создан. Байт: " + std::to_string(t.size()));
    mTrace(0, "==========Выход mCreateEnvelope_hCtx");
    out = std::move(t);
    return 0;
}

int cSVK::mCreateEnvelope(std::string_view name, int32_t profile, std::string_view msg,
                          const GDOCINFO& doc, int32_t test, std::string& out) {
    if (mInit(0) != 0)
        return 0;
    std::string type(trimRight(doc.DOCTYPE.view()));
    mTrace(0, "На входе " + type);
    int32_t ka = 0;
    if (type == "ED462" || type == "ED464") {
        if (mCreate_hCtx(profile) != 0) {
            message("Ошибка конверта",
                    "Контекст Сигнатуры не создан.||Подробности: Error mCreate_hCtx");
            return -1;
        }
        mTrace(0, "Контекст KA создан ВЗ 1 " + type.substr(0, 3));
        ka = HCTX;
    } else {
        if (mCreate_hCtx_KA(profile) != 0) {
            message("Ошибка конверта", "Контекст Сигнатуры для КА не создан.||Подробности: Error "
                                        "mCreate_hCtx_KA");
            return -1;
        }
        mTrace(0, "Контекст KA создан");
        ka = HCTX_KA;
    }
    if (mCreate_hCtx_Crypt(profile) != 0) {
        message("Ошибка конверта", "Контекст Сигнатуры для шифрования не создан.||Подробности: "
                                    "Error mCreate_hCtx_Crypt");
        return -1;
    }
    mTrace(0, "Контекст Crypt создан");
    return mCreateEnvelope_hCtx(name, ka, test, doc, out, msg, HCTX_CRYPT);
}

int cSVK::mTestED999() {
    if (mInit(0) != 0 || !PCSPKI1)
        return 0;
    GDOCINFO doc;
    doc.GEDREFID_.EDDATE = dateFromYmd(2018, 6, 15);
    mLoadProfiles(0);
    const gSPKIProfile* p = profiles().get(1);
    if (!p) {
        message("Тестовый конверт", "Профиль СВК не задан: заведите профиль в настройках "
                                    "СВК.||Подробности: запись недоступна");
        return 0;
    }
    auto open = [&](const GSPKI_KEYSET& ks, int32_t& ctx, const char* what) {
        std::string pse = ("pse://signed/" + ks.SZPSE.str()).substr(0, 254);
        std::string local = ("file://" + ks.SZGDBM.str()).substr(0, 254);
        spki::LocalParam lp;
        lp.FLAG = static_cast<uint32_t>(ks.FLAGINIT);
        lp.PSE = pse.c_str();
        lp.LOCALSTORE = local.c_str();
        int32_t rc = PCSPKI1->mVCERT_InitializeEx(1, &lp, &ctx);
        message("Контекст СКЗИ",
                rc == 0 ? std::string("Контекст СКЗИ открыт.||Подробности: OK")
                        : "Контекст СКЗИ не открыт: проверьте ключевой носитель и пути к "
                          "справочникам ключей в настройках СВК.||Подробности: " +
                              std::string(what) + std::to_string(rc));
        return rc == 0;
    };
    int32_t ka = 0, crypt = 0;
    auto release = [&] {
        for (int32_t* c : {&ka, &crypt})
            if (*c && PCSPKI1->mVCERT_Uninitialize(*c) != 0)
                message("Ошибка Сигнатуры",
                        "Контекст Сигнатуры не освобожден.||Подробности: Err - free context ");
    };
    if (!open(p->GKEYSET_PROCESSING, ka, "Err - get context KA ") ||
        !open(p->GKEYSET_ARMKBRN, crypt, "Err - get context Crypt ")) {
        release();
        return 0;
    }
    (void)fs::removeFile("ED9992.ed");
    std::string bic = SZBIC.str();
    std::string msg = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ED999 "
                      "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"999992\" EDDate=\"2018-06-15\" "
                      "EDAuthor=\"" +
                      (bic.size() > 2 ? bic.substr(2, 7) : std::string()) + "000\"></ED999>";
    std::string env;
    if (mCreateEnvelope_hCtx("ED9992.ed", ka, 1, doc, env, msg, crypt) == 0 && !env.empty()) {
        if (fs::writeAtomic("ED9992.ed", env).ok())
            message("Тестовый конверт", "Тестовый конверт записан в файл ED9992.ed.");
    }
    release();
    return 0;
}

} // namespace tq
