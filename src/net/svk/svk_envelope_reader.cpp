// The transport envelope reader: an incoming transport file read into a tag queue, its
// header fields taken, its object decoded from Base64, decrypted, uncompressed and its KA
// checked, and the kind, number and date of the document inside recognised; or, for an
// acknowledgement, its result text.
//
// The file comes from outside, so:
//   - what can be judged before the document is inflated is judged first: the KA must be there
//     and name signers of our stores, the encrypted object must be well formed;
//   - a document is an ED message or packet: its declared length is capped at kMaxDocument
//     and, past a megabyte, at kMaxRatio times the compressed data; the transport file is capped
//     at what such a document can take in Base64; the declared length must be one deflate can
//     reach from the data, and what uncompress gives must equal it;
//   - an acknowledgement is handed over only when its MACValue verifies over its result text
//     (the same check as the KA of a document: chain, usage OID and a signer of our stores);
//   - a name taken from the envelope is reduced to a plain base name before anyone uses it,
//     and a saved object never replaces an existing file.
#include "common/misc.h"
#include "common/tcio.h"
#include "common/xml.h"
#include "crypto/signatura/spki1.h"
#include "formats/zlib/zlibwapi.h"
#include "net/svk/svk.h"
#include "net/svk/svk_key_windows.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace tq {

namespace {

// The largest document an envelope may hold (the largest transport object the workplace
// reads), and the ratio of a document past a megabyte to its compressed data (ED messages
// compress about tenfold).
constexpr std::size_t kMaxDocument = 64u << 20;
// The ratio matters once a document passes kRatioFree. To declare 2 MiB (2097152 bytes) the
// compressed data must be at least 8192 bytes, since 8192 * 256 = 2097152; up to 1 MiB the cap is
// not applied, so small, very regular documents still pass.
constexpr uint64_t kMaxRatio = 256;
constexpr std::size_t kRatioFree = 1u << 20;
// A compressed, encrypted document of kMaxDocument in Base64 with line breaks, and the header.
constexpr std::size_t kMaxTransportFile = kMaxDocument / 2 * 3;

// Gives the lower-case "prefix:name" that mObjectFromFile2Buff compares with its lower-case
// literals: prefix "Props" and name "MessageID" give "props:messageid". The prefix is matched as
// text and is not resolved to its namespace, so new literals must be written in lower case with
// the prefix the envelope uses.
std::string key(const tqXMLEntry& e) {
    std::string name(trim(e.STR()));
    std::string prefix(trim(e.SZPREFIX()));
    // Our reader keeps a namespace declaration as the entry "xmlns" with the declared prefix.
    if (lower1251(name) == "xmlns" && !prefix.empty())
        return lower1251("xmlns:" + prefix);
    return lower1251(prefix.empty() ? name : prefix + ":" + name);
}

// Reads the first ten characters as yyyy-mm-dd and ignores what follows, so a time part may stay:
// "2024-03-15T10:20:00" passes 2024, 3 and 15 on. A shorter text or a hyphen out of place gives 0,
// which callers use as "no date".
int32_t isoToDate(std::string_view s) {
    if (s.size() < 10 || s[4] != '-' || s[7] != '-')
        return 0;
    int y = 0, m = 0, d = 0;
    // from_chars works between explicit bounds and needs no terminating zero, so the view may lie
    // inside a larger buffer. Where a part has no digits its variable keeps the 0 set above.
    std::from_chars(s.data(), s.data() + 4, y);
    std::from_chars(s.data() + 5, s.data() + 7, m);
    std::from_chars(s.data() + 8, s.data() + 10, d);
    return dateFromYmd(y, m, d);
}

} // namespace

// Takes what follows the last slash of either kind, replaces control characters and those Windows
// forbids in names with "_", then strips dots and spaces from both ends. "..\dir\a:b?.xml" becomes
// "a_b_.xml". The result can be empty, as for ".." or "dir/", and the caller must supply a name
// then.
std::string cSVK::safeBaseName(std::string_view name) {
    std::string_view n = trim(name);
    std::size_t slash = n.find_last_of("\\/");
    if (slash != std::string_view::npos)
        n = n.substr(slash + 1);
    std::string out;
    // The loop variable is unsigned so that Cyrillic bytes from 0x80 up are not taken for negative
    // values, which would fall under the test for control characters and turn into "_".
    for (unsigned char c : n) {
        if (c < 0x20 || c == 0x7F ||
            std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
            out += '_';
        else
            out += static_cast<char>(c);
    }
    // Windows drops trailing dots and spaces when it creates a file, so a name that kept them
    // would differ from the one found on disk.
    while (!out.empty() && (out.back() == '.' || out.back() == ' '))
        out.pop_back();
    while (!out.empty() && (out.front() == '.' || out.front() == ' '))
        out.erase(out.begin());
    return out.substr(0, 63);
}

// Tries base + ext, then base_1 + ext and so on to base_9999 + ext; an empty result means that all
// of them are taken. The parts are simply joined, so folder must already end with a separator, and
// an empty folder gives a name relative to the current directory.
std::string cSVK::freeName(std::string_view folder, std::string_view base, std::string_view ext) {
    std::string f(folder);
    std::string candidate = f + std::string(base) + std::string(ext);
    for (int i = 1; fs::exists(candidate) && i < 10000; ++i)
        candidate = f + std::string(base) + "_" + std::to_string(i) + std::string(ext);
    // The loop also ends when its counter runs out, with the last candidate not yet tested; this
    // second look tells that case from a free name.
    return fs::exists(candidate) ? std::string() : candidate;
}

// Runs up to three stages in a fixed order: Base64, decryption, inflation. Each takes the content
// of data and replaces it with its own result. out.bytes is set once all requested stages have
// succeeded, while out.cryptInfo and out.uncompressResult may be filled on a call that returns -1,
// so that a caller can show how far it got.
int cSVK::mDecodeObject(std::string_view object, int32_t profile, bool decode, bool decrypt,
                        bool uncompress, ViewerDecoding& out) {
    if (mInit(0) != 0 || !PCSPKI1)
        return -1;
    std::string data;
    data.reserve(object.size());
    // Base64 in an envelope may be wrapped into lines; the breaks and blanks go, so that the
    // decoder gets one unbroken run.
    for (char c : object)
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t')
            data += c;
    if (decode) {
        // Four Base64 characters carry three bytes, so a buffer as long as the text is ample; the
        // extra byte keeps it from being empty when the text is.
        std::vector<uint8_t> bin(data.size() + 1);
        int32_t n =
            PCSPKI1->mVCERT_DecodeMem(bin.data(), data.data(), static_cast<int32_t>(data.size()));
        mTrace(0, "Декодировно из 64.");
        if (n < 1) {
            message("", "Ошибка декодирования Base64");
            return -1;
        }
        data.assign(reinterpret_cast<const char*>(bin.data()), static_cast<std::size_t>(n));
        // A run of trailing zeros is cut down to one, not to none: a zero may be the real last
        // byte of the message. The decryption below tries with that zero first and drops it if the
        // attempt fails.
        while (data.size() >= 2 && data[data.size() - 1] == 0 && data[data.size() - 2] == 0)
            data.pop_back();
    }
    if (decrypt) {
        if (mCreate_hCtx_Crypt(profile) != 0)
            return -1;
        mTrace(0, "Создан контекст.");
        spki::Blob in;
        in.LEN = static_cast<int32_t>(data.size());
        // The blob points into data and owns nothing, so any change to data makes LEN or BUF
        // stale; attempt below sets both again for that reason.
        in.BUF = reinterpret_cast<uint8_t*>(data.data());
        spki::EncryptedInfoResult info;
        int32_t rc = PCSPKI1->mVCERT_EncryptedInfoMem(HCTX_CRYPT, &in, &info);
        if (rc != 0) {
            message("Ошибка расшифрования",
                    "Сведения о зашифрованном сообщении не получены.||Подробности: "
                    "cSPKI1.mVCERT_EncryptedInfoMem Ошибка " +
                        std::to_string(rc) + " " + PCSPKI1->mGetErrorText(rc));
            PCSPKI1->mVCERT_FreeEncryptedInfoResult(HCTX_CRYPT, &info);
            return -1;
        }
        mEncryptedInfoText(info, out.cryptInfo, 4098);
        // The recipients are needed for the text of a failed decryption, yet info is freed before
        // decryption starts, so the list is built here. Type 0 is written as serial number and
        // issuer, type 1 as key identifier; any other type brings a warning and is left out
        // without stopping the decoding.
        std::string recipients;
        // The count comes from the message, so the loop also checks the array pointer and stops
        // after 1024 entries.
        for (int32_t i = 0; info.RECIPIENTS && i < info.RECIPIENTS_NUM && i < 1024; ++i) {
            const spki::CertId& id = info.RECIPIENTS[i];
            if (id.TYPE == 0)
                recipients += std::string(id.ID.GIAS.SERIALNUMBER ? id.ID.GIAS.SERIALNUMBER : "") +
                              "- " + (id.ID.GIAS.ISSUER ? id.ID.GIAS.ISSUER : "") + "|";
            else if (id.TYPE == 1)
                recipients += std::string(", ") + (id.ID.KEYID ? id.ID.KEYID : "");
            else
                message("Получатели конверта",
                        "Получатель конверта указан неизвестным способом: он не включен в "
                        "список получателей.||Подробности: тип " +
                            std::to_string(id.TYPE),
                        Icon::Warning);
        }
        recipients = recipients.substr(0, 1023);
        // Both numbers are copied out because the next call releases info, and the failure text
        // further down still quotes them.
        const int32_t infoType = info.TYPE, infoNum = info.RECIPIENTS_NUM;
        PCSPKI1->mVCERT_FreeEncryptedInfoResult(HCTX_CRYPT, &info);

        spki::CertId mine;
        spki::DecryptParam dp;
        dp.FLAG = 0;
        // The parameter block keeps a pointer to mine, so mine must outlive each call of attempt.
        dp.PMYCERT = &mine;
        dp.INFO = 0x8004;
        spki::Blob plain;
        spki::CertRecord area;
        // One decryption in the given context. Length and pointer are taken afresh on each call
        // because the loop below shortens data between attempts.
        auto attempt = [&](int32_t ctx) {
            in.LEN = static_cast<int32_t>(data.size());
            in.BUF = reinterpret_cast<uint8_t*>(data.data());
            return PCSPKI1->mVCERT_DecryptMem(ctx, &dp, &in, &plain, &area);
        };
        // Remembers which context produced the plain text, as the buffer must be released through
        // that same context.
        int32_t usedCtx = HCTX_CRYPT;
        rc = attempt(HCTX_CRYPT);
        // Drops one trailing zero per failed attempt until decryption succeeds or the last byte is
        // not zero. After the Base64 stage at most one zero follows the last nonzero byte, so such
        // input is tried twice at most in this context; data handed in without that stage may take
        // more rounds.
        while (rc != 0 && !data.empty() && data.back() == 0) {
            data.pop_back();
            mTrace(0, "Еще раз.");
            if (data.empty()) {
                message("Ошибка расшифрования",
                        "Зашифрованное сообщение пусто.||Подробности: cSVK.mObjectFromFile2Buff "
                        "lBuffInSize <= 0");
                return -1;
            }
            rc = attempt(HCTX_CRYPT);
        }
        if (rc != 0) {
            // The second context is created only after the first has failed with the zeros already
            // trimmed, and it gets a single attempt. If the context cannot be created the call
            // ends here.
            if (mCreate_hCtx_Decrypt(profile) != 0)
                return -1;
            usedCtx = HCTX_DECRYPT;
            rc = attempt(HCTX_DECRYPT);
            if (rc != 0) {
                message("Ошибка расшифрования",
                        "Сообщение не расшифровано.||Подробности: type  = " +
                            std::to_string(infoType) + "|" + "recipients_num  = " +
                                std::to_string(infoNum) + "|" + recipients + "|" +
                                "cSVK.mObjectFromFile2Buff.mVCERT_DecryptMem||Ошибка Decrypt " +
                                std::to_string(rc) + "|" + PCSPKI1->mGetErrorText(rc) + "|");
                return -1;
            }
        }
        mTrace(0, "Буффер расшифрован.");
        // The plain text is copied into data before the library's buffer is released on the next
        // line; the other way round the copy would read freed memory.
        data.assign(reinterpret_cast<const char*>(plain.BUF), static_cast<std::size_t>(plain.LEN));
        PCSPKI1->mVCERT_FreeMem(usedCtx, plain.BUF);
    }
    if (uncompress) {
        // The compressed form starts with a four-byte length, so anything shorter cannot even hold
        // the prefix.
        if (!PCZLIB || data.size() < 4) {
            message("Документ конверта не распакован", "Документ конверта не распакован: сжатые данные "
                        "повреждены.||Подробности: Ошибка mUnCompress -3");
            out.uncompressResult = -3;
            return -1;
        }
        // The prefix is little-endian: the loop goes from byte 3 down to byte 0, shifting as it
        // goes. Bytes 10 27 00 00 in hex give 0x2710, that is 10000.
        uint32_t declared = 0;
        for (int i = 3; i >= 0; --i)
            declared =
                (declared << 8) | static_cast<unsigned char>(data[static_cast<std::size_t>(i)]);
        // Deflate never packs more than 1032 bytes into one: a larger claim is a lie, and no
        // claim may cost more memory than the cap.
        const uint64_t packed = static_cast<uint64_t>(data.size()) - 4;
        // Computed in 64 bits so the product cannot wrap; the 64 leaves room for very short
        // streams. With 100 packed bytes the limit is 103264, so a declared 200000 is refused
        // below although it passes both size caps.
        const uint64_t reachable = packed * 1032 + 64;
        // The size caps come before the reachability test. A claim past 1 MiB that survives here
        // is at most 256 times the packed size and so within reach of 1032 times; the next test
        // therefore catches claims of up to 1 MiB.
        if (declared > kMaxDocument || (declared > kRatioFree && declared > packed * kMaxRatio)) {
            message("Документ конверта не распакован",
                    "Документ конверта не распакован: он больше допустимого.|Документ " +
                        std::to_string(declared) + " байт из " +
                            std::to_string(packed) + " сжатых: больше допустимого (" +
                            std::to_string(kMaxDocument) + " байт, сжатие до " +
                            std::to_string(kMaxRatio) + " раз)||Подробности: Ошибка mUnCompress -4");
            out.uncompressResult = -4;
            return -1;
        }
        if (declared > reachable) {
            message("Документ конверта не распакован",
                    "Документ конверта не распакован: сжатые данные короче объявленного "
                    "размера, файл поврежден.||Подробности: Ошибка mUnCompress -4");
            out.uncompressResult = -4;
            return -1;
        }
        mTrace(0, "Декомпрессия");
        // The buffer has one byte more than declared, and len goes in as that capacity. A stream
        // holding 101 bytes under a prefix of 100 then comes back with len 101 and is refused;
        // with an exact buffer the surplus could not show up as a length. declared is capped by
        // now, so adding 1 cannot overflow.
        std::string doc(static_cast<std::size_t>(declared) + 1, '\0');
        unsigned long len = declared + 1;
        int rc = PCZLIB->mUncompress(doc.data(), len, data.data() + 4,
                                     static_cast<unsigned long>(data.size() - 4));
        if (rc == 0 && len != declared)
            rc = -3; // the stream does not hold what its prefix declares
        out.uncompressResult = rc;
        if (rc != 0) {
            message("Документ конверта не распакован",
                    "Документ конверта не распакован: сжатые данные повреждены.||Подробности: "
                    "Ошибка mUnCompress " +
                        std::to_string(rc));
            return -1;
        }
        mTrace(0, "Декомпрессия OK ");
        // Cuts off the spare byte, so that the document has exactly the declared length.
        doc.resize(len);
        data = std::move(doc);
    }
    out.bytes = std::move(data);
    return 0;
}

// Parses the transport file, collects the header fields and then takes one of two ways: a document
// if there is an encrypted object, otherwise an acknowledgement. Returns 0 or -1. out.text is
// filled only when the checks have passed, while out.header is set for any file that parsed,
// refused or not.
int cSVK::mObjectFromFile2Buff(std::string_view file, int32_t profile, IncomingObject& out) {
    if (mInit(0) != 0)
        return -1;
    GENVELOPE_READ rd;
    GENVELOPE& env = rd.ENV;
    GMESSAGEINFO& mi = env.GHEADER.GMESSAGEINFO_;
    GACKNOWLEDGEMENTINFO& ack = env.GHEADER.GACKNOWLEDGEMENTINFO_;
    std::string resultText;
    // A failed stat does not end the call; only a size that is known and past the cap does. The
    // test comes before parsing so that an oversized file is never loaded.
    fs::Info st;
    if (fs::stat(file, st).ok() && st.size > kMaxTransportFile) {
        message("", "Файл слишком велик: " + std::string(file));
        return -1;
    }
    cXML xml;
    xml.mInit();
    xml.FSTRICT = 1; // received: well-formed or refused
    xml.FXML = 1;
    xml.FLOG = 0;
    mTrace(0, "XML-парсер начало");
    tqXML q;
    if (xml.mXML_NextFile(q, file) < 0) {
        // An envelope read in part is none: neither its object nor its acknowledgement is taken.
        std::string why = "Файл поврежден: " + std::string(file);
        if (xml.PQXMLERROR && xml.PQXMLERROR->records() > 0)
            why += "|" + xml.PQXMLERROR->get(1)->DESC.str();
        mTrace(0, why);
        message("", why);
        xml.mFreeQueue(q);
        return -1;
    }
    mTrace(0, "XML-парсер отработал. Записей " + std::to_string(q.records()));
    std::string object;
    bool haveObject = false;
    // Queue entries count from 1. Fields are recognised by name wherever they stand in the file,
    // and when a name repeats, the last value wins.
    for (std::size_t i = 1; i <= q.records(); ++i) {
        tqXMLEntry e = q[i];
        std::string k = key(e);
        std::string v = cXML::decodeEntities(e.value());
        if (k == "encoding")
            rd.ENCODING = v;
        else if (k == "version")
            rd.VERSION = v;
        else if (k == "xmlns:env")
            env.XMLNS = v;
        else if (k == "xmlns:props")
            mi.XMLNS = v;
        else if (k == "props:to")
            mi.SZTO = v;
        else if (k == "props:from")
            mi.SZFROM = v;
        else if (k == "props:messageid")
            mi.MESSAGEID = v;
        else if (k == "props:correlationmessageid")
            mi.CORRELATIONMESSAGEID = v;
        else if (k == "props:messagetype")
            mi.MESSAGETYPE = v;
        else if (k == "props:priority")
            mi.PRIORITY = v;
        else if (k == "props:legacytransportfilename")
            mi.LEGACYTRANSPORTFILENAME = v;
        else if (k == "props:createtime")
            mi.CREATETIME = v;
        else if (k == "props:sendtime")
            mi.SENDTIME = v;
        else if (k == "props:acknowledgementtype")
            ack.ACKNOWLEDGEMENTTYPE = v;
        else if (k == "props:resultcode")
            ack.RESULTCODE = v;
        else if (k == "props:resulttext") {
            ack.RESULTTEXT = v;
            // Both the KA check and the saved text work on this copy of at most 2999 bytes, so
            // what is verified and what is handed over stay the same text.
            resultText = std::string(v).substr(0, 2999);
        } else if (k == "xmlns:sen")
            env.GBODY.GSIGENVELOPE_.XMLNS = v;
        else if (k == "xmlns:dsig")
            env.GBODY.GSIGENVELOPE_.GSIGCONTAINER_.GMACVALUE_.XMLNS = v;
        else if (k == "dsig:macvalue")
            env.GBODY.GSIGENVELOPE_.GSIGCONTAINER_.GMACVALUE_.SZDATA64 = v;
        else if (k == "sen:object") {
            // The raw value is taken here, not the entity-decoded one: the Base64 alphabet has no
            // ampersand, so there is nothing to decode. An empty element counts as no object and
            // sends the file down the acknowledgement branch.
            object = std::string(e.value());
            haveObject = !object.empty();
        }
    }
    xml.mFreeQueue(q);
    const std::string mac(trim(env.GBODY.GSIGENVELOPE_.GSIGCONTAINER_.GMACVALUE_.SZDATA64.view()));
    int result = 0;
    if (haveObject) {
        // The kind is set before the checks, so a refused document also reports kind 1. A caller
        // must look at the return code or at out.text to tell whether there is a document.
        out.kind = 1;
        ViewerDecoding dec;
        // The KA's signers are judged before anything is decrypted or inflated.
        if (mac.empty() || !kaSignersAcceptable(mac, profile)) {
            result = -1;
        } else if (mDecodeObject(object, profile, true, true, true, dec) != 0) {
            result = -1;
        } else if (!verifyKA(dec.bytes, mac, profile)) {
            // Each refusal only sets the result and skips the steps after it, instead of
            // returning, so the header is still handed over at the end.
            result = -1;
        } else {
            std::string docName, kind;
            int32_t edNo = 0, edDate = 0;
            bool haveNo = false, haveDate = false;
            tqXML dq;
            xml.mBuff2XML(dq, "СВК-файл", dec.bytes, file);
            mTrace(0, "XML парсер вернул записей " + std::to_string(dq.records()));
            // Stops as soon as number and date are both known. In a packet whose own pair comes
            // first, the attributes of the documents inside do not replace it.
            for (std::size_t i = 1; i <= dq.records() && !(haveNo && haveDate); ++i) {
                tqXMLEntry e = dq[i];
                std::string name(e.STR());
                // Level 3 entries give the kind: PacketEPD and PacketESID in any letter case, or a
                // name starting with a capital "ED", such as ED101, taken as it stands. The number
                // and the date are looked for at the other levels.
                if (e.level() == 3 && (e.isElement() || e.kind() == XmlKind::Instruction)) {
                    std::string low = lower1251(name);
                    if (low == "xml")
                        continue;
                    if (low == "packetepd")
                        kind = "EPD";
                    else if (low == "packetesid")
                        kind = "ESID";
                    else if (name.rfind("ED", 0) == 0)
                        kind = name;
                } else if (e.level() != 3) {
                    if (name == "EDNo") {
                        std::string_view v = trim(e.value());
                        // A value that is not a number leaves edNo at 0 but still counts as found,
                        // so the search does not go on to a later EDNo once the date is known too.
                        std::from_chars(v.data(), v.data() + v.size(), edNo);
                        haveNo = true;
                    } else if (name == "EDDate") {
                        edDate = isoToDate(trim(e.value()));
                        haveDate = true;
                    }
                }
            }
            xml.mFreeQueue(dq);
            // The name the sender put into the envelope is preferred; without one a name is made
            // from kind, day and number. ED101 number 42 of the 15th becomes "ED101_15_000000042".
            if (!trim(mi.LEGACYTRANSPORTFILENAME.view()).empty()) {
                docName = mi.LEGACYTRANSPORTFILENAME.str();
            } else {
                char b[64];
                std::snprintf(b, sizeof b, "_%02d_%09d", ymdFromDate(edDate).day, edNo);
                docName = kind + b;
            }
            out.text = std::move(dec.bytes);
            out.name = safeBaseName(docName);
            out.date = edDate;
        }
    } else {
        // With no object the acknowledgement type decides. Blank means the file is neither kind
        // and is shown to the user; "2" carries a result text; any other type returns 0 with empty
        // text, and mSaveIncomingObject then saves nothing.
        std::string type(trim(ack.ACKNOWLEDGEMENTTYPE.view()));
        if (type.empty()) {
            message("", "Нет зашифрованного сообщения AcknowledgementType = " + type);
            // The queue read above has been freed by now, so the file is parsed once more for the
            // viewer.
            tqXML view;
            xml.mXML_NextFile(view, file);
            xml.mViewXMLQueue(view);
            xml.mFreeQueue(view);
            result = -1;
        } else if (type == "2") {
            out.kind = 2;
            // The server's result is taken only when its KA verifies over the text it signs.
            if (!resultText.empty() && (mac.empty() || !verifyKA(resultText, mac, profile))) {
                result = -1;
            } else {
                // The conversion from UTF-8 comes after the KA check on purpose: the code was
                // verified over the unconverted bytes, and converting first would change what is
                // verified.
                std::string t = resultText;
                if (lower1251(trim(rd.ENCODING.view())) == "utf-8")
                    t = utf8ToCp1251(t).substr(0, 2999);
                if (!t.empty()) {
                    out.text = t;
                    std::string corr = mi.CORRELATIONMESSAGEID.str();
                    // The name is the part of the correlation identifier after its first colon:
                    // "abc:123" gives "123". Without a colon the whole identifier is used.
                    std::size_t colon = corr.find(':');
                    if (colon != std::string::npos)
                        corr = corr.substr(colon + 1);
                    out.name = safeBaseName(corr);
                    out.date = isoToDate(mi.CREATETIME.view().substr(0, 10));
                }
            }
        }
    }
    out.header = std::make_shared<GENVELOPE_READ>(rd);
    mTrace(0, "Выход mObjectFromFile2Buff");
    return result;
}

// True only when verifyCode returns exactly 1; other results, and a context that cannot be
// created, count as not verified. Documents and acknowledgement texts both pass through here, so a
// change affects both.
bool cSVK::verifyKA(std::string_view text, std::string_view code, int32_t profile) {
    if (mCreate_hCtx_KA(profile) != 0 || !PCSPKI1)
        return false;
    return verifyCode(HCTX_KA, text, code, SZOID_CREATE_KA.view(), true, false) == 1;
}

// Writes the decoded text into the folder made from mask, then moves the transport file there as
// well. With nothing decoded it returns the reader's code at once and leaves the source in place.
int cSVK::mSaveIncomingObject(std::string_view file, int32_t profile, std::string_view mask) {
    IncomingObject obj;
    int rc = mObjectFromFile2Buff(file, profile, obj);
    if (obj.text.empty())
        return rc;
    std::string folder;
    // The mask is filled in with the date of the document, not of today. A blank mask leaves
    // folder empty, and the files then go to the current directory. The trailing backslash is
    // required because freeName only joins its parts.
    if (!trim(mask).empty()) {
        mFillDateTemplate(mask, obj.date, folder);
        folder = fs::withBackslash(folder);
        if (PCIO)
            PCIO->mCreatePath(folder, 1);
    }
    std::string base = obj.name.empty() ? std::string("object") : obj.name;
    std::string target = freeName(folder, base, obj.kind == 1 ? ".xml" : ".txt");
    if (target.empty()) {
        message("", "Нет свободного имени для " + base);
        return -1;
    }
    if (obj.kind == 2)
        message("", obj.text + "||Будет сохранено в " + target);
    // The document must be on disk before the source is touched: if this step fails, the call
    // returns with the transport file still where it was.
    if (!fs::writeAtomic(target, obj.text).ok() || !fs::exists(target)) {
        message("Ошибка записи файла",
                "Файл " + target + " не создан.||Подробности: Error CreateFile " + target);
        return -1;
    }
    std::string source(file);
    std::size_t slash = source.find_last_of("\\/");
    std::string srcName = slash == std::string::npos ? source : source.substr(slash + 1);
    std::size_t dot = srcName.rfind('.');
    // The free name is looked up after the document has been written, so the two cannot collide:
    // if the document became "a.xml" and the source is also called "a.xml", the copy is named
    // "a_1.xml". The extension starts at the last dot, so "msg.01.xml" is split into "msg.01" and
    // ".xml".
    std::string copy =
        freeName(folder, safeBaseName(dot == std::string::npos ? srcName : srcName.substr(0, dot)),
                 dot == std::string::npos ? "" : srcName.substr(dot));
    // 183 is the Windows code for a file that already exists; it stands for the case where no free
    // name was left.
    Status st = copy.empty() ? Status(183) : fs::copyFile(source, copy, true);
    if (!st.ok())
        message("Ошибка копирования", "Файл " + source + " не перенесен в " + target +
                                         ".||Подробности: " +
                                         cMisc().mGetErrorText(static_cast<int32_t>(st.code())) +
                                         "|" + source + "|" + target);
    else
        (void)fs::removeFile(source);
    // A failed copy has been reported but does not change the result: the document itself is
    // saved, and the source is removed only after a successful copy.
    return rc;
}

// Hands the file to the window bound at run time. Without one, or when initialisation fails, it
// returns 0 and does nothing.
int cSVK::mTransportFileWindow(std::string_view file, int32_t profile) {
    if (mInit(0) != 0)
        return 0;
    if (SvkKeyWindows* w = SvkKeyWindows::bound())
        return w->transportFileWindow(*this, file, profile);
    return 0;
}

} // namespace tq
