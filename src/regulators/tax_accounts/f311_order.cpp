// The sending order of account messages.
#include "regulators/tax_accounts/f311_order.h"

#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_sent_view.h"
#include "platform/ui_port.h"
#include "exchange/core/journal_records.h"
#include "regulators/tax_accounts/exd_email.h"
#include "regulators/tax_accounts/f311_check.h"
#include "regulators/tax_accounts/f311_listing.h"

#include <cstdlib>

namespace tq::modules::tax_accounts {

std::string mF311_XmlOutline(cEXD& exd, std::string_view text) {
    if (!exd.PCXML)
        return {};
    tqXML q;
    exd.PCXML->mBuff2XML(q, "", text, "");
    std::size_t file = q.find("Файл");
    std::string out;
    if (file) {
        const int base = std::abs(q.level(file));
        for (std::size_t i = file + 1; i <= q.records(); ++i) {
            const int level = std::abs(q.level(i));
            const int indent = level - base - 1;
            std::string line(indent > 0 ? std::size_t(indent) : 0, ' ');
            line += q.name(i);
            if (q.has(i + 1) && std::abs(q.level(i + 1)) > level) {
                out += line + "\r\n";
                continue;
            }
            if (line.size() < 20)
                line.resize(20, ' ');
            out += line + " " + cXML::decodeEntities(q.data(i)) + "\r\n";
        }
    }
    exd.PCXML->mFreeQueue(q);
    return out;
}

tqFnsRasp mF311_OrderEntry(cEXD& exd, std::string_view fileName, std::string_view text,
                           bool xml) {
    tqFnsRasp e;
    GF311_ACC acc;
    if (xml)
        mF311_ParseXML(text, acc);
    else
        mF311_ParseTXT(text, acc);
    e.SZFN = fileName.substr(0, 254);
    e.SZACC = acc.SZNUMACC.view().substr(0, 20);
    e.SZACCNAME = acc.SZNAMEACC.view();
    std::string_view base = fileName.substr(fileName.find_last_of("\\/") + 1);
    e.SZOPER = std::string_view(mF311_GetKindText(base)).substr(0, 120);
    e.SZTEXT = xml ? mF311_XmlOutline(exd, text) : std::string(text);
    return e;
}

int mF311_PrintOrder(cEXD& exd, const std::vector<tq311Row>& rows, int32_t selector,
                     std::size_t current) {
    if (exd.mInit() != 0)
        return 0;
    if (rows.empty()) {
        message("Распоряжение не напечатано",
                "В списке нет сообщений для распоряжения.||Подробности: Records(pq311P_v2) = 0",
                Icon::Warning);
        return 0;
    }
    Queue<tqFnsRasp> list;
    for (std::size_t i = 1; i <= rows.size(); ++i) {
        const tq311Row& r = rows[i - 1];
        if (r.group || (selector != 0 && i != current))
            continue;
        tqFnsRasp e = mF311_OrderEntry(exd, r.SZFN, r.SZBUFF, r.FXML != 0);
        e.SZACC = std::string_view(r.SZACC).substr(0, 20);
        e.SZACCNAME = r.SZACCNAME;
        e.SZCHECK = r.SZERROR;
        e.LLEVEL = r.style;
        list.add(e);
    }
    return exd.mPrint_FNS_Rasp(list, 0);
}

void mF311_SentOrderEntries(cEXD& exd, int32_t idSent, Queue<tqFnsRasp>& list) {
    list.free();
    Queue<tqKvtText> texts;
    exd.journal().mFill_qKVT_BySent(idSent, texts);
    ZN_EXDSent sent;
    exd.journal().mGet_EXDSent_ByID(sent, idSent);
    const int32_t reportDate = journalDateValue(sent.DTMO.view());
    // Text messages are checked as one order: a file identifier met twice is reported.
    Queue<tqF311FileId> ids;
    for (const tqKvtText& k : texts)
        if (k.lTypeKVT == 3) {
            const std::string name = k.szKVT.str();
            const bool xml = std::string_view(k.szText.view()).substr(0, 1) == "<";
            tqFnsRasp e = mF311_OrderEntry(exd, name, k.szText.view(), xml);
            if (!xml) {
                Queue<qF311TxtMsg> one;
                qF311TxtMsg m;
                m.NAME = std::string_view(name).substr(0, 255);
                m.SZFN = std::string_view(name).substr(0, 127);
                m.SZBUFF = std::string_view(k.szText.view()).substr(0, 6000);
                one.add(m);
                mF311_CheckTextMessages(exd, one, reportDate, ids, false);
                e.SZCHECK = one[1].SZERROR.str();
                e.LLEVEL = one[1].LSTYLE01;
            }
            list.add(e);
        }
}

int mF311_PrintSentOrder(cEXD& exd, int32_t idSent) {
    exd.mInit();
    Queue<tqFnsRasp> list;
    mF311_SentOrderEntries(exd, idSent, list);
    if (list.empty()) {
        message("Распоряжение не напечатано",
                "Текст сообщения отправки ID = " + std::to_string(idSent) + " в базе не найден",
                Icon::Warning);
        return 0;
    }
    return exd.mPrint_FNS_Rasp(list, 0);
}

} // namespace tq::modules::tax_accounts
