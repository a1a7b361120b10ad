// Code lookups and pick lists.
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"

#include <algorithm>
#include <cstring>

namespace tq {

int cUFEBC::mGetCodeText(std::string_view list, std::string_view code, std::string& out) {
    out = mCodeText(list, code);
    return 0;
}

std::string_view cUFEBC::mCodeText(std::string_view list, std::string_view code) {
    mInit();
    list = list.substr(0, 30);
    code = code.substr(0, 30);
    // A stored text never holds a zero byte; the few bytes are looked at here, not by a call.
    const auto zero = [](std::string_view s) {
        return std::find(s.begin(), s.end(), '\0') != s.end();
    };
    if (zero(list) || zero(code) || !PQLISTCODE)
        return {};
    // Readers ask for every coded value they meet: found by the lists' index.
    return codeIndex_.text(*PQLISTCODE, list, code);
}

int cUFEBC::mGetCodeTextByNo(std::string_view list, int number, std::string& out) {
    return mGetCodeText(list, std::to_string(number & 0xFF), out);
}
int cUFEBC::mGetCodeAttrText(std::string_view code, std::string& out) {
    return mGetCodeText("Code", code, out);
}
int cUFEBC::mGetStatusCodeText(std::string_view code, std::string& out) {
    return mGetCodeText("StatusCode", code, out);
}
int cUFEBC::mGetGroupInquiryCodeText(std::string_view code, std::string& out) {
    return mGetCodeText("GroupInquiryCode", code, out);
}
int cUFEBC::mGetEDInquiryCodeText(std::string_view code, std::string& out) {
    return mGetCodeText("EDInquiryCode", code, out);
}
int cUFEBC::mGetSystemCodeText(std::string_view code, std::string& out) {
    return mGetCodeText("SystemCode", code, out);
}
int cUFEBC::mGetErrorCodeText(std::string_view code, std::string& out) {
    return mGetCodeText("Error", code, out);
}
int cUFEBC::mGetReportIDText(std::string_view code, std::string& out) {
    return mGetCodeText("ReportID", code, out);
}
int cUFEBC::mGetStatusStateCodeText(std::string_view code, std::string& out) {
    return mGetCodeText("StatusStateCode", code, out);
}
int cUFEBC::mGetAbstractKindText(int kind, std::string& out) {
    return mGetCodeText("AbstractKind", std::to_string(kind).substr(0, 1), out);
}

const tqEDType* edTypeRow(const Queue<tqEDType>& list, std::string_view type) {
    // A day asks for one type many times running (its messages alone in their files, a
    // packet's run of one type): the row found last is looked at first, while the list is as
    // it was then.
    struct Last {
        Queue<tqEDType>::Stamp stamp;
        cstring<31> type;
        std::size_t place = 0;
    };
    static thread_local Last last;
    // A type too long for the row's room is looked for whole every time.
    const bool kept = type.size() < last.type.capacity;
    if (kept && last.stamp == list.stamp() && last.type.view() == type)
        return list.get(last.place);
    const std::size_t place =
        list.findIf([&](const tqEDType& r) { return r.SZTYPE.view() == type; });
    if (kept) {
        last.stamp = list.stamp();
        last.type = type;
        last.place = place;
    }
    return list.get(place);
}

int cUFEBC::mGetEDTypeText(std::string_view type, std::string& out) {
    mInit();
    // A type not listed leaves the destination as it was.
    if (const tqEDType* r = edTypeRow(*PQEDTYPE, type.substr(0, 30)))
        out = r->SZNAME.view();
    return 0;
}

int cUFEBC::mGetEDTypeTextByNo(int number, std::string& out) {
    return mGetEDTypeText("ED" + std::to_string(number), out);
}

int cUFEBC::mFillCodeList(Queue<tqPickCode>& pick, std::string_view list) {
    mInit();
    pick.free();
    auto add = [&](std::string_view code, const std::string& text) {
        tqPickCode r;
        r.SZCODE = code;
        r.SZTEXT = text;
        pick.add(r);
    };
    if (list == "EDTypeNo") {
        add("PacketEPD", "PacketEPD пакет ЭПС");
        add("PacketESID", "PacketESID пакет ЭСИД");
        add("PacketEID", "PacketEID пакет ЭИД");
        add("PacketCash", "PacketCash пакет кассовых документов");
        for (const tqEDType& r : *PQEDTYPE)
            add(r.SZTYPE.view(), r.SZTYPE.str() + " " + r.SZNAME.str());
    } else {
        for (const tqListCode& r : *PQLISTCODE)
            if (r.SZTYPE.view() == list)
                add(r.SZCODE.view(), r.SZCODE.str() + " " + r.SZDESC.str());
    }
    pick.sortBy(
        [](const tqPickCode& a, const tqPickCode& b) { return a.SZTEXT.view() < b.SZTEXT.view(); });
    return 0;
}

int cUFEBC::mGetOurSWIFTBIC(std::string& out) {
    if (!PCISVK) {
        message("БИК SWIFT отправителя",
                "БИК SWIFT банка хранит клиент транспортного сервера, а он не запущен: БИК "
                "берется из справочника УИС - SWIFT BIC.||Подробности: pcISVK is null",
                Icon::Warning);
        return -1;
    }
    std::string bic;
    if (PCISVK->swiftBic(bic) != 0)
        return -1;
    out = bic;
    return 0;
}

} // namespace tq
