/*
 * Turns a message of the tax office into a mail: its text is read into a summary, laid out as an
 * HTML table followed by the indented tags, and passed with its subject to the mail handler looked
 * up on the exchange. Values are escaped as they are added and the finished body is cut last, so
 * its limit holds for the escaped length. The notice on an archive takes the same path, with its
 * table filled from the arguments instead of a summary.
 */
#include "regulators/tax/tax_summary.h"

#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_handler_of.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_tax_accounts_services.h"
#include "platform/text_trim.h"
#include "regulators/tax/fns440_dbo.h"
#include "regulators/tax/fns_names.h"

namespace tq::modules::tax {

namespace {

// A value as the mail shows it: cut to the row's width, then escaped.
std::string shown(std::string_view v, std::size_t width = 1023) {
    // The width counts characters before escaping, so the result can be longer than `width`.
    return cXML::encodeText(v.substr(0, std::min(v.size(), width)));
}

// Cut to the buffer's size, never inside an entity.
void cutTo(std::string& s, std::size_t size) {
    // One place of the size stays free: a size of 254 leaves at most 253 characters. A size of 0
    // means no cut.
    if (size == 0 || s.size() < size)
        return;
    s.resize(size - 1);
    // After a cut, a last & with no ; behind it is taken for a split entity and dropped: "a &am"
    // becomes "a ".
    const std::size_t amp = s.rfind('&');
    if (amp != std::string::npos && s.find(';', amp) == std::string::npos)
        s.resize(amp);
}

// The lines of tag names and values, each line's blanks before it kept as "&nbsp;", while the
// body has room.
void addIndentedLines(std::string& body, std::string_view tags, std::size_t bodySize) {
    std::size_t at = 0;
    // Room is checked only before a line is added, so the last one may overrun it; both callers
    // cut the body afterwards.
    while (at < tags.size() && body.size() < bodySize) {
        std::size_t end = tags.find("\r\n", at);
        if (end == std::string::npos)
            end = tags.size();
        const std::string_view line = tags.substr(at, std::min<std::size_t>(end - at, 1023));
        const std::string_view trimmed = trim(line);
        // The index only counts: a line of 10 characters trimmed to 7 gets three "&nbsp;".
        for (std::size_t i = trimmed.size(); i < line.size(); ++i)
            body += "&nbsp;";
        body += shown(trimmed) + "<br>";
        // Steps over the line break; after the last line this lands past the end and stops the
        // loop.
        at = end + 2;
    }
}

// The room the mail queue gives a message's summary and subject, and a notice archive's body.
constexpr std::size_t kMailBodySize = 8095, kMailSubjectSize = 254, kNoticeBodySize = 4096;

} // namespace

int mHTML_gFile(cEXD& exd, std::string& body, std::size_t bodySize, std::string& subject,
                std::size_t subjectSize, std::string_view text, std::string_view fileName) {
    Fns440Summary s;
    std::string tags;
    body.clear();
    const bool known = fns440ReadSummary(exd, text, fileName, s, tags);
    subject = s.title + " (" + s.code + ") " + cEXD::mShortOrgName(s.name);
    cutTo(subject, subjectSize);
    // The subject is already set, but the body is still empty, which is how mAdd_440P_First learns
    // that there is no mail to queue.
    if (!known)
        return 0;
    // The mail's heading of a wallet order carries a blank before its end; the hand-over's
    // text does not.
    const bool wallet = s.title == "440П Поручение ЭДС";
    body = "<HTML><FONT size=\"2\" face=\"Courier New\"><H3>" + s.header + (wallet ? " " : "") +
           "</H3><Table>";
    for (const auto& [label, value] : s.rows)
        body += "<tr><td>" + shown(label, 254) + "</td><td><b>" + shown(value) + "</b></td></tr>";
    body += "</Table><H3>" + shown(fileName, 255) + "</H3>";
    addIndentedLines(body, tags, bodySize);
    body += "</FONT></HTML>";
    cutTo(body, bodySize);
    return 0;
}

int mAdd_440P_First(cEXD& exd, int32_t formId, int32_t sentId, std::string_view text,
                    std::string_view fileName, std::string_view okud, std::string_view descr) {
    auto* mail = exdHandler<ExdTaxAccountsServices>(exd);
    if (!mail)
        return ExdModules::unprovidedHandler(exd, "mAdd_440P_First", "311P");
    std::string body, subject;
    mHTML_gFile(exd, body, kMailBodySize, subject, kMailSubjectSize, text, fileName);
    if (body.empty())
        return 0;
    return mail->mAdd_First(formId, sentId, okud, descr, subject, body);
}

int mMailNoticeArchive(cEXD& exd, int32_t formId, int32_t gfId, std::string_view archive,
                       bool positive, std::size_t records, std::string_view notice) {
    auto* mail = exdHandler<ExdTaxAccountsServices>(exd);
    if (!mail)
        return ExdModules::unprovidedHandler(exd, "mAdd_GF", "311P");
    const std::string accepted = std::string(positive ? "" : "НЕ ") + " принят";
    const std::string count = std::to_string(records);
    const std::string subject =
        "440П Арх.файл " + std::string(archive) + " " + accepted + ". Записей " + count;
    std::string body = "<HTML><FONT size=\"2\" face=\"Courier New\"><H3>ФНС 440П</H3><Table>";
    // The rows only view `accepted` and `count`, so both must outlive the loop. The last pair adds
    // an empty row.
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"Архив:", archive}, {"", accepted}, {"Записей", count}, {"", ""}};
    for (const auto& [left, right] : rows)
        body +=
            "<tr><td>" + shown(left, 254) + "</td><td><b>" + shown(right, 254) + "</b></td></tr>";
    body += "</Table>";
    // Works on a copy, since the conversion rewrites its text in place. For a full 1023 characters
    // the size passed is 1023 * 4 + 1024 = 5116.
    std::string lines(notice.substr(0, std::min<std::size_t>(notice.size(), 1023)));
    exd.mXMLBuff2Text(lines, lines.size() * 4 + 1024);
    addIndentedLines(body, lines, kNoticeBodySize);
    body += "</FONT></HTML>";
    cutTo(body, kNoticeBodySize);
    return mail->mAdd_GF(formId, gfId, body, subject);
}

} // namespace tq::modules::tax
