#include "regulators/tax/tax_summary.h"

#include "common/xml.h"
#include "exchange/core/exd.h"
#include "platform/text_trim.h"
#include "regulators/tax/fns440_dbo.h"
#include "regulators/tax/fns_names.h"

namespace tq::modules::tax {

namespace {

// A value as the mail shows it: cut to the row's width, then escaped.
std::string shown(std::string_view v, std::size_t width = 1023) {
    return cXML::encodeText(v.substr(0, std::min(v.size(), width)));
}

// Cut to the buffer's size, never inside an entity.
void cutTo(std::string& s, std::size_t size) {
    if (size == 0 || s.size() < size)
        return;
    s.resize(size - 1);
    const std::size_t amp = s.rfind('&');
    if (amp != std::string::npos && s.find(';', amp) == std::string::npos)
        s.resize(amp);
}

} // namespace

int mHTML_gFile(cEXD& exd, std::string& body, std::size_t bodySize, std::string& subject,
                std::size_t subjectSize, std::string_view text, std::string_view fileName) {
    Fns440Summary s;
    std::string tags;
    body.clear();
    const bool known = fns440ReadSummary(exd, text, fileName, s, tags);
    subject = s.title + " (" + s.code + ") " + cEXD::mShortOrgName(s.name);
    cutTo(subject, subjectSize);
    if (!known)
        return 0;
    body = "<HTML><FONT size=\"2\" face=\"Courier New\"><H3>" + s.header + "</H3><Table>";
    for (const auto& [label, value] : s.rows)
        body += "<tr><td>" + shown(label, 254) + "</td><td><b>" + shown(value) + "</b></td></tr>";
    body += "</Table><H3>" + shown(fileName, 255) + "</H3>";
    std::size_t at = 0;
    while (at < tags.size() && body.size() < bodySize) {
        std::size_t end = tags.find("\r\n", at);
        if (end == std::string::npos)
            end = tags.size();
        const std::string_view line =
            std::string_view(tags).substr(at, std::min<std::size_t>(end - at, 1023));
        const std::string_view trimmed = trim(line);
        for (std::size_t i = trimmed.size(); i < line.size(); ++i)
            body += "&nbsp;";
        body += shown(trimmed) + "<br>";
        at = end + 2;
    }
    body += "</FONT></HTML>";
    cutTo(body, bodySize);
    return 0;
}

} // namespace tq::modules::tax
