/*
 * Builds the notification mail on a received customs decision and hands it to the 311-P mail
 * service. mAdd_FTS390p_First finds that service first, then has mMailText parse the text and
 * write the subject and body. An empty body is the sign between the two that there is nothing to
 * send.
 */
#include "regulators/customs/fts390/fts390_mail.h"

#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_handler_of.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_tax_accounts_services.h"
#include "platform/text_trim.h"
#include "regulators/customs/fts390/fts390_names.h"

namespace tq::modules::customs {

namespace {

std::string html(std::string_view v) {
    return cXML::encodeText(v);
}

// Both arguments are escaped here, so callers pass plain text; text escaped beforehand would show
// its entities to the reader.
std::string row(std::string_view label, std::string_view value) {
    return "<tr><td>" + html(label) + "</td><td><b>" + html(value) + "</b></td></tr>";
}

} // namespace

std::string fts390PayerName(const tqSvedPl& p) {
    // FPL is set by the message reader: 2 for an individual, 1 for an organisation. With neither,
    // the name is empty.
    if (p.FPL == 2) {
        const tqFio& f = p.GPLATFL.GFIOFL;
        return std::string(trimRight(f.SZFAMILIA.view())) + " " +
               std::string(trimRight(f.SZIMY.view())) + " " +
               std::string(trimRight(f.SZOTCHESTVO.view()));
    }
    if (p.FPL == 1)
        return cEXD::mShortOrgName(p.GPLATUL.SZNAIMUL.view());
    return {};
}

int mMailText(cEXD_FTS390p& handler, cEXD& exd, std::string_view fileName, std::string_view text,
              std::string& subject, std::string& body) {
    subject.clear();
    body.clear();
    GFTS390P_FT name;
    mParseFileName(fileName, 1, name);
    // A separate copy, because mXMLBuff2Text rewrites its buffer while mParseXML still needs the
    // original text.
    std::string lines(text);
    exd.mXMLBuff2Text(lines, lines.size() * 4 + 1024);
    gFTS390p_File g;
    mParseXML(handler, text, g);
    const std::string_view kind = g.SZTIPINF.view();
    std::string head, code, client;
    const std::string open = "<HTML><FONT size=\"2\" face=\"Courier New\">";
    // A suspension without a sum to collect is shown as "на всю", that is, for the whole amount.
    if (kind == "РешПриост") {
        const tqResheniePriost& r = g.GTPO.GRESHENIE_TPO;
        client = fts390PayerName(r.GSVEDPL);
        code = r.GSVEDTO.SZKODTO.str();
        head = "390-П Приостановление ТО";
        body = open + "<H3>Решение о приостановлении</H3><Table>" + row("Клиент:", client) +
               row("Налоговая:", code) + row("Нарушение:", r.SZOBSTOJAT.view()) +
               row("Сумма:", r.FSZSUMVZYSK.empty() ? "на всю" : r.FSZSUMVZYSK.str()) + "</Table>";
    } else if (kind == "РешОтмена") {
        const tqReshenieOtmena& r = g.GTOO.GRESHENIE_TOO;
        client = fts390PayerName(r.GSVEDPL);
        code = r.GSVEDTO.SZKODTO.str();
        head = "390-П Отмена ТО";
        body = open + "<H3>Решение об отмене</H3><Table>" + row("Клиент:", client) +
               row("Номер решения о взыскании: ",
                   r.SZNOMRESHPR.str() + " от " + r.SZDATARESHPR.str()) +
               "</Table>";
    } else {
        // For any other kind, an unread message included, the body stays empty and the caller
        // therefore queues no mail.
        subject = std::string(kind) + " () ";
        mFree_gFile(g);
        return 0;
    }
    body += "<H3>" + html(fileName) + "</H3>";
    std::size_t start = 0;
    // Splits the text at line feeds and drops a carriage return before them: "a\r\nb" gives
    // "a<br>b<br>". A closing line feed adds no empty line.
    while (start < lines.size()) {
        std::size_t end = lines.find('\n', start);
        std::string_view line = std::string_view(lines).substr(
            start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        body += html(line) + "<br>";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    body += "</FONT></HTML>";
    subject = head + " (" + code + ") " + cEXD::mShortOrgName(client);
    mFree_gFile(g);
    return 0;
}

int mAdd_FTS390p_First(cEXD& exd, int32_t formId, int32_t sentId, std::string_view text,
                       std::string_view fileName, std::string_view okud, std::string_view descr) {
    // The mail services belong to the 311-P module.
    auto* mail = exdHandler<ExdTaxAccountsServices>(exd);
    if (!mail)
        return ExdModules::unprovidedHandler(exd, "mAdd_FTS390p_First", "311P");
    cEXD_FTS390p handler(&exd);
    std::string subject, body;
    mMailText(handler, exd, fileName, text, subject, body);
    // Nothing is queued and the answer is 0 when the message was not one of the two decisions.
    if (body.empty())
        return 0;
    return mail->mAdd_First(formId, sentId, okud, descr, subject, body);
}

} // namespace tq::modules::customs
