/*
 * Builds a reply as one text in memory together with its file name, then writes it in a single
 * step. positiveConfirmation prepares a group for the commonest answer, and mWriteReply turns a
 * group into a file, choosing the form by SZTIPINF. Kind, variant and names are checked before the
 * disk is touched, so a refused reply leaves neither folder nor file. mWriteReplyTo is the same
 * call for those who do not need the path.
 */
#include "regulators/customs/fts390/fts390_reply.h"

#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/journal_records.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/common/plain_name.h"

#include <cstdio>

namespace tq::modules::customs {

namespace {

const char* const kCrLf = "\r\n";

// The width is a minimum: pad(7, 4) gives "0007", while pad(12345, 4) keeps all five digits. The
// buffer holds 15 characters and the end mark, so wider requests would be cut.
std::string pad(int32_t value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

// Gives local form without a zone, such as "2019-03-02T10:05:00".
std::string isoDateTime(int32_t date, int32_t time) {
    const Ymd d = ymdFromDate(date);
    const Hms t = hmsFromClock(time);
    return pad(d.year, 4) + "-" + pad(d.month, 2) + "-" + pad(d.day, 2) + "T" + pad(t.hour, 2) +
           ":" + pad(t.minute, 2) + ":" + pad(t.second, 2);
}

} // namespace

// The file name is taken unchecked here; mWriteReply refuses it later if it is no plain name.
gFTS390p_File positiveConfirmation(std::string_view fileName, int32_t date, int32_t time) {
    gFTS390p_File g;
    g.SZTIPINF = "Подтверждение";
    g.GPB.LPB = 1;
    g.GPB.SZXMLNS = kFts390ReplyNamespace;
    mSetNewID(g);
    g.GPB.SZIMAFAILA = std::string(fileName);
    g.GPB.SZDATAVREMYAPROVERKI = isoDateTime(date, time);
    // The explanation stays empty, and the writer then leaves its attribute out of the result
    // line.
    g.GPB.PQREZPROVERKI.push_back({"01", {}});
    return g;
}

int mWriteReply(cEXD_FTS390p& handler, const gFTS390p_File& g, std::string_view folder,
                std::string& path) {
    // Cleared before the first check, so each failing return leaves the caller with an empty path.
    path.clear();
    const std::string_view kind = g.SZTIPINF.view();
    std::string text = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>";
    text += kCrLf;
    std::string name;
    if (kind == "Подтверждение") {
        const tqPodtv& pb = g.GPB;
        if (pb.LPB != 1 && pb.LPB != 2) {
            message("Подтверждение не создано",
                    "Вид подтверждения " + std::to_string(pb.LPB) +
                        " не известен: создаются только PB1 и PB2.||Подробности: "
                        "pgFile.gPB.lPB не понят (" +
                        std::to_string(pb.LPB) + ")",
                    Icon::Warning);
            return -2;
        }
        // The name answered becomes part of ours: a plain file name only.
        if (!fs::isPlainName(pb.SZIMAFAILA)) {
            // The handler may have no exchange object. Then only the log line is dropped; the
            // refusal and its code stay the same.
            if (handler.PCEXD)
                handler.PCEXD->mLog("fts390 Имя файла для подтверждения отвергнуто: " +
                                    pb.SZIMAFAILA);
            return -2;
        }
        if (pb.LPB == 1) {
            name = "PB1_" + pb.SZIMAFAILA + ".xml";
        } else {
            // Stays 0 without an exchange object, and atoi also gives 0 for a text without leading
            // digits. Branch 7 answering "ABC" gives "PB2_ABC_0007.xml", an unknown branch
            // "PB2_ABC_0000.xml".
            int32_t branch = 0;
            if (handler.PCEXD)
                branch = std::atoi(std::string(trim(handler.PCEXD->SZNUMFIL.view())).c_str());
            name = "PB2_" + pb.SZIMAFAILA + "_" + pad(branch, 4) + ".xml";
        }
        text += " <Подтверждение" + cXML::attribute("xmlns", pb.SZXMLNS.view()) +
                cXML::attribute("ИдПодтв", pb.SZIDPODTV.view()) + cXML::attribute("ИмяФайла", pb.SZIMAFAILA) +
                cXML::attribute("ДатаВремяПроверки", pb.SZDATAVREMYAPROVERKI.view()) + ">" + kCrLf;
        for (const tqFts390RezProverki& r : pb.PQREZPROVERKI) {
            text += "  <РезПроверки " + cXML::attribute("КодРезПроверки", r.SZKODREZPROVERKI.view());
            // An explanation of blanks counts as none.
            const std::string_view why = trimRight(r.SZPOYASNENIA);
            if (!why.empty())
                text += " " + cXML::attribute("Пояснение", why);
            text += " />";
            text += kCrLf;
        }
        text += " </Подтверждение>";
        text += kCrLf;
    } else if (kind == "Уведомление") {
        const tqUved& uv = g.GBUV;
        const std::string bik = uv.SZBIK.str();
        // Drops the first two characters of the BIC and takes up to seven more: "012345678" gives
        // "2345678". The size test is needed because substr throws when its start lies past the
        // end; a BIC of two characters or fewer gives an empty part.
        const std::string part = bik.size() > 2 ? bik.substr(2, 7) : std::string();
        if (!fs::isPlainName("UV1" + part))
            return -2;
        name = "UV1" + part + "_" + journalDate(today()) + "_000001.xml";
        text += "<Уведомление" + cXML::attribute("xmlns", uv.SZXMLNS.view()) +
                cXML::attribute("ИдУвед", uv.SZIDUVED.view()) + cXML::attribute("БИК", uv.SZBIK.view()) +
                cXML::attribute("НаимБ", uv.SZNAIMB.view()) + ">" + kCrLf;
        text += "</Уведомление>";
        text += kCrLf;
    } else {
        message("Сообщение не создано", "Программа не создает " + std::string(kind));
        return -1;
    }
    // The whole name, once built, is checked again: its parts came from the message answered.
    if (!fs::isPlainName(name)) {
        if (handler.PCEXD)
            handler.PCEXD->mLog("fts390 Имя файла для подтверждения отвергнуто: " + name);
        return -2;
    }
    // With an empty folder the bare name is used, which means the current directory, and no folder
    // is created.
    const std::string target =
        folder.empty() ? name : fs::withBackslash(folder, fs::kBackslash) + name;
    if (!folder.empty() && !fs::createFolders(folder))
        return -3;
    if (!fs::writeAtomic(target, text)) {
        if (handler.PCEXD)
            handler.PCEXD->mLog("fts390 Не удалось записать файл " + target);
        return -3;
    }
    // Set only after the write succeeded, so a path that is not empty names a file that was
    // written.
    path = target;
    return 0;
}

int mWriteReplyTo(cEXD_FTS390p& handler, const gFTS390p_File& g, std::string_view folder) {
    std::string path;
    return mWriteReply(handler, g, folder, path);
}

} // namespace tq::modules::customs
