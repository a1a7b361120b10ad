// The transport envelope: reader, names and window.
#include "ufebs/incoming/envelope.h"

#include "common/tqxml.h"
#include "platform/fs.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/incoming_windows.h"
#include "ufebs/incoming/xml_group_walk.h"

namespace tq {

namespace {

// A code outside the listed ones, "4" or an empty value for example, gives "" instead of an error,
// so the window shows no text while the raw code stays in MESSAGETYPE. The comparison is on the
// whole string: "01" is not "1".
const char* messageTypeText(std::string_view c) {
    if (c == "1")
        return "сообщения платежной системы";
    if (c == "2")
        return "для обмена информационными данными (в т. ч., банковской и статистической "
               "отчетностью)";
    if (c == "3")
        return "для технологических сообщений-квитанций (в рамках транспортных систем)";
    if (c == "5")
        return "другие служебные сообщения";
    return "";
}
const char* ackTypeText(std::string_view c) {
    if (c == "1")
        return "отправка";
    if (c == "2")
        return "поступление в зону ответственности УБР или участника";
    if (c == "3")
        return "прочтение приложением-получателем";
    return "";
}
const char* docFormatText(std::string_view c) {
    if (c == "1")
        return "сообщение формата УФЭБС";
    if (c == "2")
        return "сообщение во внутреннем формате обмена системы обработки ТПК УОС";
    if (c == "3")
        return "сообщение содержит файл МЭР или ПУ";
    if (c == "9")
        return "сообщение содержит иные данные";
    return "";
}

} // namespace

// Refills `g` from nothing: first the encoding, found by stepping back from `pos`, then the groups
// of the header by nested walks, and last the values that depend on more than one group. The
// result is that of the outermost walk.
int EnvelopeReader::mXML_gEnvelope(cUFEBC& u, gEnvelope& g, std::size_t& pos, tqXML& q,
                                   int32_t fileId) {
    // The reset makes every property the message lacks come out empty, even when the caller reuses
    // `g`. ID_FILE has to be set after it.
    g = gEnvelope{};
    g.ID_FILE = fileId;
    // The encoding of the document's declaration, found before the root.
    for (std::size_t p = pos; p >= 1 && q.has(p); --p) {
        // Stepping back ends at the first node above level 2 or at the first "xml" node met,
        // whichever comes first; without a declaration SZENCODING stays empty.
        if (q.level(p) < 2)
            break;
        if (q.name(p) == "xml") {
            const std::size_t e = q.child(p, "encoding");
            if (e)
                g.SZENCODING = q.data(e);
            break;
        }
    }
    auto& h = g.GHEADER;
    auto& mi = h.GMESSAGEINFO;
    auto& ai = h.GACKNOWLEDGEMENTINFO;
    auto& di = h.GDOCINFO;
    auto& si = h.GSEQUENCEINFO;
    // Each callback answers true for a name it takes and false for one it does not know. Positions
    // are passed by reference, so a nested walk moves the position of the walk around it.
    const int r = walkXmlGroup(u, "Envelope", q, pos, [&](std::size_t& p) {
        const std::string_view n = q.name(p);
        if (n == "xmlns") {
            g.XMLNS = q.data(p);
            return true;
        }
        // Body is accepted as a known name but nothing in it is read: an envelope record holds
        // header properties only.
        if (n == "Body")
            return true;
        if (n != "Header")
            return false;
        walkXmlGroup(u, "Header", q, p, [&](std::size_t& x) {
            const std::string_view m = q.name(x);
            if (m == "MessageInfo")
                walkXmlGroup(u, "MessageInfo", q, x, [&](std::size_t& y) {
                    const std::string_view k = q.name(y);
                    const std::string_view d = q.data(y);
                    if (k == "xmlns")
                        mi.XMLNS = d;
                    else if (k == "To")
                        mi.SZTO = d;
                    else if (k == "From")
                        mi.SZFROM = d;
                    else if (k == "AppMessageID")
                        mi.APPMESSAGEID = d;
                    else if (k == "MessageID")
                        mi.MESSAGEID = d;
                    else if (k == "CorrelationMessageID")
                        mi.CORRELATIONMESSAGEID = d;
                    else if (k == "MessageType") {
                        mi.MESSAGETYPE = d;
                        // The text is looked up from the stored field, so the code and its text in
                        // the record always agree.
                        mi.SZMESSAGETYPE = messageTypeText(mi.MESSAGETYPE.view());
                    } else if (k == "Priority")
                        mi.PRIORITY = d;
                    else if (k == "LegacyTransportFileName")
                        mi.LEGACYTRANSPORTFILENAME = d;
                    else if (k == "CreateTime")
                        mi.CREATETIME = d;
                    else if (k == "SendTime")
                        mi.SENDTIME = d;
                    else if (k == "AckRequest")
                        mi.ACKREQUEST = d;
                    else
                        return false;
                    return true;
                });
            else if (m == "AcknowledgementInfo")
                walkXmlGroup(u, "AcknowledgementInfo", q, x, [&](std::size_t& y) {
                    const std::string_view k = q.name(y);
                    if (k == "xmlns")
                        ai.XMLNS = q.data(y);
                    else if (k == "AcknowledgementType") {
                        ai.ACKNOWLEDGEMENTTYPE = q.data(y);
                        ai.SZACKNOWLEDGEMENTTYPE = ackTypeText(ai.ACKNOWLEDGEMENTTYPE.view());
                    } else if (k == "ResultCode")
                        ai.RESULTCODE = q.data(y);
                    else if (k == "ResultText") {
                        // The text is cut to 2999 characters: of 3500 the first 2999 are kept, and
                        // a shorter text is kept whole. The file name is then searched for in the
                        // stored text, so a name quoted beyond the cut is not found.
                        ai.RESULTTEXT = q[y].value().substr(0, 2999);
                        // SZTFN decides later steps: when it is filled, names() builds a
                        // "Receipt_" name from it and asks for a receipt file. The buffer's size
                        // goes along because the callee writes into the raw array.
                        u.mGetFileNameFromText(ai.RESULTTEXT.view(), ai.SZTFN.data(),
                                               sizeof ai.SZTFN);
                    } else
                        return false;
                    return true;
                });
            else if (m == "SequenceInfo")
                walkXmlGroup(u, "SequenceInfo", q, x, [&](std::size_t& y) {
                    const std::string_view k = q.name(y);
                    if (k == "xmlns")
                        si.XMLNS = q.data(y);
                    else if (k == "SequenceNumber")
                        si.SEQUENCENUMBER = q.data(y);
                    else if (k == "SequenceDate")
                        si.SEQUENCEDATE = q.data(y);
                    else if (k == "SequenceUIC")
                        si.SEQUENCEUIC = q.data(y);
                    else
                        return false;
                    return true;
                });
            else if (m == "DocInfo")
                walkXmlGroup(u, "DocInfo", q, x, [&](std::size_t& y) {
                    const std::string_view k = q.name(y);
                    if (k == "xmlns")
                        di.XMLNS = q.data(y);
                    else if (k == "DocFormat") {
                        di.DOCFORMAT = q.data(y);
                        di.SZDOCFORMAT = docFormatText(di.DOCFORMAT.view());
                    } else if (k == "DocType")
                        di.DOCTYPE = q.data(y);
                    else if (k == "DocID")
                        di.DOCID = q.data(y);
                    else if (k == "EDRefID")
                        u.mXML_gEDRefID(di.GEDREFID, q, y);
                    else
                        return false;
                    return true;
                });
            else if (m == "xmlns")
                ;
            else
                return false;
            return true;
        });
        // Done after the whole Header is walked, when CreateTime has been met wherever MessageInfo
        // stands among the groups. Without a CreateTime, LDATE and LTIME keep their reset values.
        if (!mi.CREATETIME.empty())
            u.mISOTime2Local(mi.CREATETIME.view(), h.LDATE, h.LTIME);
        return true;
    });
    // This waits for the end of the walk because the two values come from different groups, whose
    // order must not matter. A LegacyTransportFileName given in the message wins over the name
    // quoted in the result text.
    if (mi.LEGACYTRANSPORTFILENAME.empty())
        mi.LEGACYTRANSPORTFILENAME = ai.SZTFN.view();
    return r;
}

int EnvelopeReader::mXML_gEnvelope_to_UFEBS(cUFEBC& u, const gEnvelope& g, int32_t fileId) {
    // The caller's envelope is const, so a copy takes the file id under which the day lists it;
    // the id given at reading is replaced.
    gEnvelope c = g;
    c.ID_FILE = fileId;
    u.PQENVELOPE->add(c);
    return 0;
}

// Takes the correlation identifier, or MessageID when there is none, and lets a file name quoted
// in the result text override both. With "uuid:abc-1" and no quoted name, SZFN ends in "abc-1.xml"
// and `receipt` is "". With the quoted name "a.dat", SZFN ends in "Receipt_a.dat.xml" and
// `receipt` in "Receipt_a.dat_receipt.txt". The folder is joined without a separator, so
// SZCURRPATH must already end with one.
bool EnvelopeReader::names(cUFEBC& u, gEnvelope& g, std::string& receipt) {
    const auto& mi = g.GHEADER.GMESSAGEINFO;
    std::string id(mi.CORRELATIONMESSAGEID.empty() ? mi.MESSAGEID.view()
                                                   : mi.CORRELATIONMESSAGEID.view());
    // The cut comes before the prefix is dropped, so the prefix counts towards the 63 characters.
    // Only the first colon matters: "urn:uuid:5" becomes "uuid:5".
    id = id.substr(0, 63);
    if (const std::size_t c = id.find(':'); c != std::string::npos)
        id = id.substr(c + 1);
    receipt.clear();
    const std::string_view tfn = g.GHEADER.GACKNOWLEDGEMENTINFO.SZTFN.view();
    if (!tfn.empty())
        id = "Receipt_" + std::string(tfn);
    // A name from outside becomes a file of the day folder only when it is a plain name.
    if (!fs::isPlainName(id) || id.find("..") != std::string::npos) {
        u.mTrace("Имя из конверта не является именем файла: " + id, 1);
        // An empty SZFN is what stops the dispatcher from filing, and `receipt` is still empty
        // here, so a refused name leaves neither path behind.
        g.SZFN.clear();
        return false;
    }
    if (!tfn.empty())
        receipt = u.SZCURRPATH.str() + id + "_receipt.txt";
    g.SZFN = u.SZCURRPATH.str() + id + ".xml";
    return true;
}

void EnvelopeReader::mWriteReceipt(cUFEBC& u, gEnvelope& g) {
    std::string receipt;
    // The names are worked out again from the same header instead of being kept from the viewing,
    // so the receipt lands beside the envelope filed under SZFN as long as the header and the day
    // folder have not changed in between.
    if (!names(u, g, receipt) || receipt.empty())
        return;
    if (!fs::writeAll(receipt, g.GHEADER.GACKNOWLEDGEMENTINFO.RESULTTEXT.view()))
        u.mTrace("Не удалось записать " + receipt, 1);
}

int EnvelopeReader::mViewEnvelope(cUFEBC& u, gEnvelope& g, int mode) {
    std::string receipt;
    // The names come before the mode is looked at: mode 3 needs nothing else, and a window gets
    // the envelope with SZFN already set or cleared.
    const bool named = names(u, g, receipt);
    if (mode == 3)
        return named ? 1 : 0;
    IncomingWindows* w = IncomingWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    const int r = w->viewEnvelope(u, g, mode);
    // The operator's acceptance in mode 1 counts only if there is a name to file under. Other
    // results of the window go back unchanged.
    if (r == 1 && mode == 1 && !named)
        return 0;
    return r;
}

} // namespace tq
