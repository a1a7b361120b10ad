/*
 * Fills QBESP with the files of one day's folder and the payments in them, then hands the sendable
 * ones to TransportOut. open() picks the file mask and goes through setDate() to refresh(), where
 * scanFile() passes each file to checkSingle(), checkPacket() or checkEnvelope(). The list is
 * flat: a file row at LEVEL 1 is followed by its rows at LEVEL 2, and send() depends on that
 * order. An error on a payment also sets LERROR on its file row, which keeps the whole file out of
 * the totals and out of sending.
 */
#include "ufebs/payments/besp_sending.h"

#include "common/misc.h"
#include "common/tcio.h"
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/decimal.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/dsig.h"
#include "ufebs/incoming/transport_out.h"
#include "ufebs/payments/ed1xx.h"
#include "ufebs/payments/ufebc_zk.h"
#include "ufebs/workplace/edno_registry.h"
#include "ufebs/workplace/pnu_list.h"

#include <cstdint>
#include <cstdio>

namespace tq {

namespace {

// What one file of the folder may cost: a BESP file carries one payment or one packet.
constexpr uint64_t kMaxFile = 64u << 20;

// Zero means no date and gives a single blank, so a message never shows a formatted zero.
std::string dmy(int32_t d) {
    return d ? dateText(d, "@d06.", true) : std::string(" ");
}
tqXML& Q(void* q) {
    return *static_cast<tqXML*>(q);
}

// A text parsed under a root entry of the given name, its elements at depth 3 as a file's: one
// whole document, well-formed or refused (false, and the queue is emptied).
bool parseText(cUFEBC& u, tqXML& q, std::string_view root, std::string buf) {
    u.PCXML->mFreeQueue(q);
    q.add(XmlKind::Root, 1, {}, root, {});
    const std::size_t marker = q.add(XmlKind::File, 2, {}, root, {});
    q.setLflag(marker, 1);
    std::size_t i = 0;
    if (u.PCXML->mXML_FindNextTag(q, buf, 2, i, true) < 0) {
        u.PCXML->mFreeQueue(q);
        return false;
    }
    // Names are compared without a prefix later, so "ed:ED101" has to become "ED101" here.
    for (std::size_t p = marker + 1; q.has(p); ++p)
        if (q.name(p).substr(0, 3) == "ed:")
            q.dropNameStart(p, 3);
    return true;
}

// Looks only one level below el, so an attribute of the same name on a nested element is not taken
// by mistake. A missing attribute and an empty one both give an empty string.
std::string attr(const tqXML& q, std::size_t el, std::string_view name) {
    const std::size_t end = q.subtreeEnd(el);
    for (std::size_t p = el + 1; p <= end; ++p) {
        if (q.level(p) != q.level(el) + 1)
            continue;
        if (q.kind(p) == XmlKind::Attribute && q.name(p) == name)
            return std::string(q.data(p));
    }
    return {};
}

} // namespace

// Both dates start equal, but only LOC_DATE moves afterwards: it chooses the files, while OPENDAY
// remains the day that payments are compared with.
BespSending::BespSending(cUFEBC& u, int32_t day) : OPENDAY(day), LOC_DATE(day), u_(u) {}

// Appends, so one payment can collect several reasons. Every note also makes the row an error, so
// a mere hint must not go through here.
void BespSending::note(tqBESP& r, std::string_view text) {
    r.SZERROR = r.SZERROR.str() + std::string(text);
    r.LERROR = 1;
}

int BespSending::open() {
    if (OPENDAY < dateFromYmd(2012, 1, 1)) {
        message("", "Неверная дата " + dmy(OPENDAY) + "||Загрузите день и попробуйте вновь",
                Icon::Warning);
        return -1;
    }
    EdNoRegistry::mFindCustomerInfo(u_, u_.SZBIC.view(), OWN);
    const std::string_view app = u_.SZCBR_APP.view();
    // Kinds "2" and "3" select a mask. Kind "4" leaves SZMASKFILE untouched, so on a new object
    // the window opens with an empty list. Any other value returns before anything is listed.
    if (app == "2" || app == "3")
        SZMASKFILE = u_.FSVK_TEST ? u_.SZMASKFILEBESP_TEST.str() : u_.SZMASKFILEBESP.str();
    else if (app != "4")
        return -4;
    setDate(OPENDAY);
    return 0;
}

// Payments found under another date are still checked against OPENDAY, so choosing a different day
// lists its files but does not make their payments acceptable.
void BespSending::setDate(int32_t date) {
    LOC_DATE = date;
    LOC_WD = tcIO().mDate2Words(date, 0);
    refresh();
}

// Rebuilds rows and totals from the disk. They are reset first so that repeated calls do not add
// up, and any row index or reference held by a caller is void afterwards.
void BespSending::refresh() {
    QBESP.clear();
    LCOUNTSEND = 0;
    RSUMSEND = 0;
    FOLDER.clear();
    if (SZMASKFILE.empty())
        return; // no mask, no files (encryption kind "4")
    std::string mask;
    u_.mMaskPathAnyRace(SZMASKFILE, LOC_DATE, mask);
    // Splits the resolved mask at its last separator: "in\b*.xml" gives the folder "in\" and the
    // pattern "b*.xml". Without a separator FOLDER stays empty and the current directory is
    // listed.
    const std::size_t cut = mask.find_last_of("\\/");
    FOLDER = cut == std::string::npos ? std::string() : mask.substr(0, cut + 1);
    const std::string names = cut == std::string::npos ? mask : mask.substr(cut + 1);
    std::vector<fs::Entry> entries;
    (void)fs::list(FOLDER.empty() ? std::string_view(".") : std::string_view(FOLDER), entries,
                   names);
    for (const fs::Entry& e : entries) {
        if (e.info.attrib & fs::AttrDirectory)
            continue;
        tqBESP f;
        f.STR = e.name;
        f.LEVEL = 1;
        f.SZFNFULL = FOLDER + e.name;
        f.SZPAYER =
            "Создан: " + dateText(e.info.date, "@d05.", true) + " " + edTimeText(e.info.time);
        char size[32];
        std::snprintf(size, sizeof size, "Размер: %11llu",
                      static_cast<unsigned long long>(e.info.size));
        f.SZPAYEE = size;
        QBESP.push_back(f);
        // scanFile() appends payment rows and may reallocate QBESP, so the file row is remembered
        // by index and its reference is taken again after the scan.
        const std::size_t row = QBESP.size() - 1;
        scanFile(row);
        tqBESP& fr = QBESP[row];
        fr.STYLE = fr.LERROR ? 5 : 4;
        // The general text replaces any note on the file row; the reasons found for payments stay
        // on their own rows.
        if (fr.LERROR) {
            fr.SZERROR = "В файле были ошибки - отправлять нельзя (все ЭД этого файла)";
        } else {
            // On a file row NDOC is the count of its payments as text. The leading "0" keeps
            // std::stoi from throwing when it is empty: "" becomes "0" and gives 0, "12" becomes
            // "012" and gives 12.
            LCOUNTSEND += std::stoi("0" + fr.NDOC.str());
            RSUMSEND += fr.SUM;
        }
    }
}

// Only elements at level 3 are examined. An ED101 or a packet is just remembered until the loop
// ends, so a second document is noticed before any payment row has been added. An envelope is
// handled at once and ends the scan.
void BespSending::scanFile(std::size_t row) {
    tqBESP& f = QBESP[row];
    fs::Info info;
    const std::string path = f.SZFNFULL.str();
    // Exactly 64 MiB (64 << 20 = 67108864 bytes) still passes; a larger file is noted as unread
    // and is never loaded.
    if (!fs::stat(path, info) || info.size > kMaxFile) {
        note(f, "Файл не прочитан; ");
        return;
    }
    tqXML q;
    DayBase(u_).mXML_LoadFile(q, path);
    std::size_t remembered = 0;
    int kind = 0;
    for (std::size_t p = 1; q.has(p); ++p) {
        if (q.level(p) != 3 || q.kind(p) != XmlKind::Element)
            continue;
        const std::string_view n = q.name(p);
        if (n == "ED101" || n == "PacketEPD") {
            // Documents are counted, not kinds, so two ED101 are refused just like an ED101 beside
            // a packet. The file then stays listed with FLAG 0 and no payment rows.
            if (kind != 0) {
                message("",
                        "В файле " + path +
                            " больше одного документа: ED101 и пакет ЭПД в одном файле не "
                            "отправляются.||Подробности: " +
                            std::string("Формат уже занят ") + (n == "ED101" ? "1" : "2") + "|" +
                            path);
                f.FLAG = 0;
                return;
            }
            kind = n == "ED101" ? 1 : 2;
            f.FLAG = kind;
            remembered = p;
            // The totals declared by the packet go to PSUM and PQUANTITY, apart from SUM and NDOC,
            // which addPayment() builds from the payments actually read.
            if (kind == 2) {
                f.EDNO = edParseWhole(attr(q, p, "EDNo"));
                f.EDAUTHOR = attr(q, p, "EDAuthor");
                f.EDDATE = edParseDate(attr(q, p, "EDDate"));
                f.PSUM = edParseWhole(attr(q, p, "Sum"));
                f.PQUANTITY = edParseWhole(attr(q, p, "EDQuantity"));
            }
        } else if (n == "SigEnvelope") {
            checkEnvelope(row, &q, p);
            return;
        }
    }
    if (kind == 1)
        checkSingle(row, &q, remembered);
    else if (kind == 2)
        checkPacket(row, &q, remembered);
}

// Adds the payment to its file's count and sum, errors included: payments of 100 and 250 kopecks
// leave NDOC "2" and SUM 350. The file row must be updated before push_back(), which can
// invalidate f.
void BespSending::addPayment(std::size_t fileRow, tqBESP r) {
    tqBESP& f = QBESP[fileRow];
    f.NDOC = std::to_string(std::stoi("0" + f.NDOC.str()) + 1);
    f.SUM += r.SUM;
    if (r.LERROR)
        f.LERROR = 1;
    QBESP.push_back(std::move(r));
}

// Needs GED101 filled and FLAG set by the caller. STYLE is derived at the end from the errors
// known so far, so a check that runs later has to set STYLE itself.
void BespSending::commonChecks(tqBESP& r, std::size_t fileRow) {
    const gED101& p = *r.GED101;
    r.EDNO = p.EDNO;
    r.EDAUTHOR = p.EDAUTHOR.view();
    r.EDDATE = p.EDDATE;
    r.SUM = p.SUM.v;
    // Only the first three characters are kept: number "12345" is listed as "123".
    r.NDOC = p.GACCDOC.ACCDOCNO.view().substr(0, 3);
    r.DATEDOC = p.GACCDOC.ACCDOCDATE;
    r.SZPAYER = p.GPAYER.NAME.view();
    r.SZPAYEE = p.GPAYEE.NAME.view();
    r.SZDEST = p.PURPOSE.view();
    // Positions are 1-based, so the file at index 0 is stored as 1 and the default 0 still means
    // no parent.
    r.PTRPARENT = static_cast<int32_t>(fileRow + 1);
    // Without PQED there is no uniqueness check. An entry found with a non-zero FCOPY does not
    // count as a duplicate.
    if (u_.PQED) {
        if (const tqEDDay* d = u_.PQED->find(p.EDAUTHOR.view(), p.EDDATE, p.EDNO, 0);
            d && d->FCOPY == 0)
            note(r, "ED не уникален; ");
    }
    r.SZSIGN.clear();
    // Packet items arrive with their code already cleared, so they skip this block and FZK_VERIFY
    // keeps its -1.
    if (!trim(p.GSIGVALUE.SZDATA.view()).empty()) {
        r.FZK_VERIFY = cUFEBC_ZK(&u_).mCheck_ZK_ED101(*r.GED101);
        if (r.FZK_VERIFY == 1) {
            r.SZSIGN = "+ ЗК";
            r.SIGNSTYLE = 6;
        } else if (r.FZK_VERIFY == 0) {
            // A code that does not verify never leaves.
            r.SZSIGN = "- ЗК";
            r.SIGNSTYLE = 5;
            note(r, "ЗК НЕ верен; ");
        } else {
            r.SZSIGN = "? ЗК";
            r.SIGNSTYLE = 0;
        }
    }
    if (p.EDDATE != OPENDAY)
        note(r, "EDDate не равна текущей;  " + dmy(p.EDDATE) + " != " + dmy(OPENDAY));
    // Errors take style 3 before anything else; otherwise a packet item gets 2, and a single or
    // enveloped payment gets 1.
    r.STYLE = r.LERROR ? 3 : (r.FLAG == 2 ? 2 : 1);
}

// Every non-zero result for the pair of payer's and payee's INN marks the payment as an error,
// whatever the value.
void BespSending::pnuCheck(tqBESP& r) {
    if (PnuList::mCheckPNU(u_, r.GED101->GPAYER.INN.view(), r.GED101->GPAYEE.INN.view()) != 0)
        note(r, " Проверка по PNU");
}

// A blank mode, "0" and "1" pass; any other value, such as "2", blocks the payment. With setStr
// the reason also replaces the row's title, which is done for packet items but not for a single
// ED101.
void BespSending::payeeBankCheck(tqBESP& r, bool setStr) {
    tqCustomerInfo c;
    const std::string bic(r.GED101->GPAYEE.GBANK.BIC.view());
    EdNoRegistry::mFindCustomerInfo(u_, bic, c);
    const std::string_view mode = trim(c.STOPPAGEMODE.view());
    if (mode.empty() || mode == "0" || mode == "1")
        return;
    const std::string t = "БЭСП " + c.SZSTOPPAGEMODE.str() + " с " + dmy(c.STOPPAGEDATE) + " " +
                          bic + " " + c.NAME.str();
    note(r, " " + t);
    // Set here because for packet items this check runs after commonChecks() has already chosen
    // the style.
    r.STYLE = 3;
    if (setStr)
        r.STR = t;
}

void BespSending::checkSingle(std::size_t fileRow, void* q, std::size_t pos) {
    tqBESP r;
    // The file goes as it is, whole.
    (void)fs::readAll(QBESP[fileRow].SZFNFULL.view(), r.SZBUFF);
    r.STR = "БЭСП";
    r.SZFNFULL = QBESP[fileRow].SZFNFULL.view();
    r.GED101 = std::make_shared<gED101>();
    cED1__ ed;
    ed.mInit(&u_);
    // The reader takes the position by reference, so it gets a copy and pos keeps pointing at the
    // element.
    std::size_t p = pos;
    r.FCHECKED = ed.mXML_gED101(*r.GED101, 0, Q(q), p);
    if (r.FCHECKED != 0)
        note(r, "были ошибки при сканировании ED101; ");
    // SystemCode and PaytKind are tested rather than corrected, because the file's own text is
    // what goes out: a change to the record would not reach it.
    if (r.GED101->SYSTEMCODE.view() != "05")
        note(r, " SystemCode != '05' ");
    if (r.GED101->PAYTKIND.view() != "4")
        note(r, " PaytKind != 4");
    pnuCheck(r);
    payeeBankCheck(r, false);
    r.LEVEL = 2;
    r.FLAG = 1;
    commonChecks(r, fileRow);
    addPayment(fileRow, std::move(r));
}

// Goes through the packet's direct children and gives each ED101 its own record and its own newly
// written text, so that send() can hand the items over separately.
void BespSending::checkPacket(std::size_t fileRow, void* qv, std::size_t root) {
    tqXML& q = Q(qv);
    const std::size_t end = q.subtreeEnd(root);
    cED1__ ed;
    ed.mInit(&u_);
    for (std::size_t p = root + 1; p <= end && q.has(p); ++p) {
        if (q.level(p) != q.level(root) + 1 || q.kind(p) != XmlKind::Element)
            continue;
        const std::string n(q.name(p));
        // One such document makes the whole packet unsendable. Its row bypasses addPayment(), so
        // the file row is marked by hand and the row does not count in the file's NDOC or SUM.
        if (n == "ED102" || n == "ED103" || n == "ED104" || n == "ED105" || n == "ED110" ||
            n == "ED111") {
            tqBESP r;
            r.STR = n + " не может быть БЭСП";
            r.LEVEL = 2;
            r.FLAG = 3;
            r.LERROR = 1;
            r.SZERROR = "не может быть послано по БЭСП. См. форматы УФЭБСа; ";
            r.STYLE = 3;
            r.PTRPARENT = static_cast<int32_t>(fileRow + 1);
            QBESP[fileRow].LERROR = 1;
            QBESP.push_back(std::move(r));
            continue;
        }
        if (n != "ED101")
            continue;
        tqBESP r;
        r.GED101 = std::make_shared<gED101>();
        std::size_t at = p;
        r.FCHECKED = ed.mXML_gED101(*r.GED101, 0, q, at);
        gED101& g = *r.GED101;
        // These changes must come before mED101_2_XML_ZK() below, since the text to be sent is
        // written from this record.
        g.SYSTEMCODE = "05";
        g.PAYTKIND = "4";
        // Precedence 70 and above is lowered to 69: 79 becomes 69, while 60 stays as it is.
        if (edParseWhole(g.PAYMENTPRECEDENCE.view()) >= 70)
            g.PAYMENTPRECEDENCE = "69";
        // The code covers the text as it is sent: the one read is of another payment kind.
        g.GSIGVALUE.SZDATA.clear();
        if (r.FCHECKED != 0)
            note(r, "были ошибки при сканировании ED101; ");
        r.STR = "ED101 -> в БЭСП";
        r.LEVEL = 2;
        r.FLAG = 2;
        commonChecks(r, fileRow);
        // A negative result or an empty text is an error, because send() would otherwise pass over
        // the row and the file could not be completed.
        if (ed.mED101_2_XML_ZK(r.SZBUFF, 0, g) < 0 || r.SZBUFF.empty())
            note(r, "ЗК не создан; ");
        pnuCheck(r);
        payeeBankCheck(r, true);
        // The notes added after commonChecks() came too late for the style it chose.
        if (r.LERROR)
            r.STYLE = 3;
        addPayment(fileRow, std::move(r));
        // Moves to the last node inside this ED101, so that the loop's ++p lands on whatever
        // follows it.
        p = q.subtreeEnd(p);
    }
}

// Decodes the envelope's object, verifies its authentication code over the decoded bytes, and only
// then parses them. Each way out after the envelope is read has to release it with
// mFreeSigEnvelope().
void BespSending::checkEnvelope(std::size_t fileRow, void* qv, std::size_t pos) {
    tqBESP& f = QBESP[fileRow];
    gSigEnvelope g;
    std::size_t at = pos;
    cDSIG::mXML_gSigEnvelope(u_, g, 0, Q(qv), at);
    std::string decoded;
    // A missing object or one that does not decode leaves the file row without payments, so it
    // adds nothing to the totals.
    if (g.OBJECT.empty() || u_.mBase64Decode(g.OBJECT, decoded) <= 0 || decoded.empty()) {
        cDSIG::mFreeSigEnvelope(g);
        return;
    }
    const std::string ka(g.GSIGCONTAINER.GMACVALUE.SZDATA64.view());
    const int kaResult = cDSIG::mCheck_KA(u_, decoded, ka);
    // Every result other than 1 ends here, so a payment from an envelope enters the list only
    // after its code has verified.
    if (kaResult != 1) {
        message("", "Поверка КА не прошла");
        f.SZSIGN = "- КА";
        f.SIGNSTYLE = 5;
        cDSIG::mFreeSigEnvelope(g);
        return;
    }
    f.SZSIGN = "+ КА";
    f.SIGNSTYLE = 6;
    tqXML q;
    (void)parseText(u_, q, "FromKA", decoded); // damage leaves no ED1** to find
    tqBESP r;
    r.GED101 = std::make_shared<gED101>();
    bool read = false;
    cED1__ ed;
    ed.mInit(&u_);
    // Searches at any depth and lets the first match decide. A packet element precedes its
    // contents in the queue, so it is refused before an ED101 inside it can be taken for a single
    // payment.
    for (std::size_t p = 1; q.has(p) && !read; ++p) {
        if (q.kind(p) != XmlKind::Element)
            continue;
        const std::string_view n = q.name(p);
        if (n == "PacketEPD" || n == "PacketESID" || n == "PacketEID") {
            const char* what = n == "PacketEPD" ? "ЭПД" : n == "PacketESID" ? "ЭСИД" : "ЭИД";
            message("Внимание", std::string("В конверте найден пакет ") + what + " (" +
                                    std::string(n) + ")||Это не одиночный ED101! ");
            break;
        }
        if (n == "ED101") {
            std::size_t at2 = p;
            r.FCHECKED = ed.mXML_gED101(*r.GED101, 0, q, at2);
            read = true;
        }
    }
    cDSIG::mFreeSigEnvelope(g);
    if (!read) {
        message("", "В файле нет платежного документа ED1xx: файл не показан.||Подробности: не "
                    "найлено ED1**");
        return;
    }
    r.STR = f.STR;
    r.SZFNFULL = f.SZFNFULL;
    r.FKA = 1;
    r.FKA_VERIFY = kaResult;
    r.SZKA = ka;
    // The decoded text is kept unchanged because the code in SZKA was verified over exactly these
    // bytes; writing the XML anew would break that match.
    r.SZBUFF = decoded;
    if (r.FCHECKED != 0)
        note(r, "были ошибки при сканировании ED1** из SigEnvelope; ");
    r.FLAG = 3;
    r.LEVEL = 2;
    commonChecks(r, fileRow);
    // The file row is marked as a single document, although the payment's own FLAG is 3.
    QBESP[fileRow].FLAG = 1;
    addPayment(fileRow, std::move(r));
}

// Moves a sent file into a subfolder named after LOC_DATE, the day whose files are listed, and
// records the new path in ARCHIVED.
bool BespSending::archive(std::size_t fileRow) {
    const tqBESP& f = QBESP[fileRow];
    const std::string source(f.SZFNFULL.view());
    const std::string folder = FOLDER + "Arh\\" + dateText(LOC_DATE, "@d12", true) + "\\";
    (void)fs::createFolders(folder);
    // A file archived earlier under the same name stays; this one gets a suffix.
    const std::string name = fs::nameOf(source);
    std::string target = folder + name;
    // If "a.xml" is taken, "a_1.xml" is tried, then "a_2.xml", up to "a_999.xml"; a name without a
    // dot gets the suffix at its end.
    for (int n = 1; fs::exists(target) && n < 1000; ++n) {
        const std::size_t dot = name.rfind('.');
        target = folder + (dot == std::string::npos
                               ? name + "_" + std::to_string(n)
                               : name.substr(0, dot) + "_" + std::to_string(n) + name.substr(dot));
    }
    if (Status st = fs::rename(source, target); !st) {
        message("Файл не перемещен в архив", "Ошибка перемещения|" + source + "|" + target + "|" + failureText(st),
                Icon::Error);
        return false;
    }
    ARCHIVED.push_back(target);
    return true;
}

// Walks the flat list once: each file row closes the file before it and starts new counters.
// LCOUNTSEND and RSUMSEND come from the last refresh(), so the question shows what was listed
// then, not what is in the folder now.
int BespSending::send(bool& all) {
    all = false;
    MADE.clear();
    ARCHIVED.clear();
    if (LCOUNTSEND == 0) {
        message("", "ЭД, годных к отправке БЭСПОм не найдено");
        return 0;
    }
    if (message("Внимание!",
                "Отправить БЭСПом?|Кол-во: " + std::to_string(LCOUNTSEND) +
                    "|Сумма: " + formatScaled(RSUMSEND, 2),
                Icon::Question, BtnYes | BtnNo, BtnNo) != BtnYes)
        return 0;
    int sent = 0;
    int64_t sum = 0;
    // SIZE_MAX means that no file is open, either before the first file row or under a file with
    // errors; payment rows met in that state are skipped.
    std::size_t file = SIZE_MAX;
    int toSend = 0, handed = 0;
    // With three payments to send and two handed over, the file stays where it is. The test for
    // toSend > 0 keeps a file without payments from being archived, since 0 equals 0.
    auto closeFile = [&] {
        // Only a file whose every payment was handed over leaves the folder.
        if (file != SIZE_MAX && toSend > 0 && handed == toSend)
            archive(file);
    };
    for (std::size_t i = 0; i < QBESP.size(); ++i) {
        tqBESP& r = QBESP[i];
        if (r.LEVEL == 1) {
            closeFile();
            file = r.LERROR ? SIZE_MAX : i;
            toSend = handed = 0;
            continue;
        }
        if (file == SIZE_MAX || r.SZBUFF.empty())
            continue;
        ++toSend;
        // The flag is on only around this one handover and is cleared again whether or not the
        // message was created.
        u_.FENCENV_SKIPPREVIEW = 1;
        TransportOut out(u_);
        // The call gets local copies of the text and the number, so the row keeps its own values
        // whatever happens to them.
        std::string text = r.SZBUFF;
        int32_t no = r.EDNO;
        if (out.mCreateNewMessage(text, r.SZKA, 0, 0, no, r.EDDATE, r.EDAUTHOR.view(), "ED101") !=
            0) {
            ++sent;
            ++handed;
            sum += r.SUM;
            for (const std::string& w : out.written)
                MADE.push_back(w);
        }
        u_.FENCENV_SKIPPREVIEW = 0;
    }
    // No file row follows the last file, so it has to be closed here.
    closeFile();
    if (sent == LCOUNTSEND) {
        message("Успешное выполнение",
                "БЭСП:||создано " + std::to_string(sent) + " ЭД на сумму: " + formatScaled(sum, 2));
        all = true;
    } else {
        message("Были ошибки!", "БЭСП (Были ошибки!):||создано " + std::to_string(sent) + " из " +
                                    std::to_string(LCOUNTSEND) +
                                    " ЭД на сумму: " + formatScaled(sum, 2));
        // Files that went out completely have left the folder, so the list is read again. MADE and
        // ARCHIVED are not touched by this and still describe the attempt.
        refresh();
    }
    return sent;
}

// Only the folder part of the resolved mask is used; the file pattern in it is dropped.
std::string BespSending::rnpFolder() const {
    std::string mask;
    u_.mMaskPathAnyRace(u_.FSVK_TEST ? u_.SZMASKFILERNP_TEST.view() : u_.SZMASKFILERNP.view(),
                        LOC_DATE, mask);
    return fs::withBackslash(fs::folderOf(mask));
}

// A payment row works too if it carries the path of its file, as single and enveloped payments do,
// and then the whole file moves. Packet items have no path and give false.
bool BespSending::moveToRnp(std::size_t row) {
    if (row >= QBESP.size() || QBESP[row].SZFNFULL.empty())
        return false;
    const std::string source(QBESP[row].SZFNFULL.view());
    const std::string folder = rnpFolder();
    if (message("Внимание!", "Переместить файл " + source + "|в папку для РНП (" + folder + ")?",
                Icon::Question, BtnYes | BtnNo, BtnNo) != BtnYes)
        return false;
    (void)fs::createFolders(folder);
    if (Status st = fs::rename(source, folder + fs::nameOf(source)); !st) {
        message("Файл не перемещен", "Файл " + std::string(source) + " не перемещен в папку " +
                                         std::string(folder) + ": " + failureText(st),
                Icon::Error);
        return false;
    }
    refresh();
    return true;
}

} // namespace tq
