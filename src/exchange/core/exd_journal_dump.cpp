#include "exchange/core/exd_journal_dump.h"

#include "exchange/core/exd_journal.h"
#include "platform/text_trim.h"

namespace tq {

namespace {

enum Section { None, Forms, Steps, Sent, Groups, Receipts, Fields, Setup };

Section sectionOf(std::string_view line) {
    static const std::pair<const char*, Section> names[] = {
        {"ZN_EXDList", Forms},   {"ZN_EXDStep", Steps}, {"ZN_EXDSent", Sent}, {"ZN_EXDGF", Groups},
        {"ZN_EXDKVT", Receipts}, {"ZN_EXD_AF", Fields}, {"TLB_Setup", Setup},
    };
    for (auto& [name, s] : names)
        if (line == name)
            return s;
    return None;
}

// The text of a column, without trailing blanks.
std::string col(std::string_view line, std::size_t start, std::size_t width) {
    if (start >= line.size())
        return {};
    return std::string(trimRight(line.substr(start, width)));
}
int32_t num(std::string_view line, std::size_t start) {
    return int32_t(detail::textToInt(col(line, start, 11)));
}

} // namespace

void ExdJournalDump::clear() {
    forms.free(), steps.free(), sent.free(), groups.free(), receipts.free(), fields.free();
    setup.free();
}

std::size_t ExdJournalDump::rows() const {
    return forms.records() + steps.records() + sent.records() + groups.records() +
           receipts.records() + fields.records() + setup.records();
}

bool ExdJournalDump::parse(std::string_view text) {
    clear();
    Section at = None;
    int skipHeadings = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = line.substr(0, std::min(line.size(), kLineWidth));
        line = trimRight(line);
        if (line.empty())
            continue;
        if (Section s = sectionOf(line); s != None) {
            at = s;
            skipHeadings = 2;
            continue;
        }
        if (skipHeadings > 0) {
            --skipHeadings;
            continue;
        }
        if (rows() >= kMaxRows) {
            clear();
            return false;
        }
        switch (at) {
        case None:
            break;
        case Forms: {
            ZN_EXDList r;
            r.ID = num(line, 0);
            r.szNumForm = col(line, 12, 13);
            r.szName = col(line, 26, 61);
            r.szCode = col(line, 88, 13);
            r.szFN = col(line, 102, 255);
            r.lType = num(line, 358);
            r.lAskDate = num(line, 370);
            r.szPerson = col(line, 382, 81);
            r.szDescr = col(line, 464, 81);
            r.lCountKVT = num(line, 546);
            r.szContacts = col(line, 558, 81);
            r.lDOS = num(line, 640);
            r.lStatus = num(line, 652);
            r.fZeroStep = num(line, 664);
            r.lBankType = num(line, 676);
            r.lFlag = num(line, 688);
            r.lPeriod = num(line, 700);
            forms.add(r);
            break;
        }
        case Steps: {
            ZN_EXDStep r;
            r.ID = num(line, 0);
            r.ID_List = num(line, 12);
            r.lSort = num(line, 24);
            r.lStep = num(line, 36);
            r.szStep = col(line, 48, 121);
            r.szParam1 = col(line, 170, 255);
            r.szParam2 = col(line, 426, 255);
            r.szParam3 = col(line, 682, 255);
            r.lAskDate = num(line, 938);
            r.lStatus = num(line, 950);
            steps.add(r);
            break;
        }
        case Sent: {
            ZN_EXDSent r;
            r.ID = num(line, 0);
            r.ID_List = num(line, 12);
            r.lCtrlSum = num(line, 24);
            r.OKUD = col(line, 36, 13);
            r.RNKO = col(line, 50, 13);
            r.DTMO = col(line, 64, 9);
            r.DTMF = col(line, 74, 15);
            r.DTMR = col(line, 90, 15);
            r.DTMG = col(line, 106, 15);
            r.szSignBy = col(line, 122, 81);
            r.szTIED1 = col(line, 204, 121);
            r.szTIED2 = col(line, 326, 121);
            r.szKVT1_FN = col(line, 448, 64);
            r.szKVT2_FN = col(line, 513, 64);
            r.szKVT3_FN = col(line, 578, 64);
            r.lStatus = num(line, 643);
            r.szSentBy = col(line, 655, 64);
            r.szStr = col(line, 720, 255);
            r.ID_GF = num(line, 976);
            sent.add(r);
            break;
        }
        case Groups: {
            ZN_EXDGF r;
            r.ID = num(line, 0);
            r.lType = num(line, 12);
            r.lYear = num(line, 24);
            r.lMonth = num(line, 36);
            r.szFN = col(line, 48, 64);
            groups.add(r);
            break;
        }
        case Receipts: {
            tqKvtText r;
            r.ID = num(line, 0);
            r.ID_Sent = num(line, 12);
            r.lTypeKVT = num(line, 24);
            r.szKVT = col(line, 36, 64);
            r.szText = col(line, 101, 256);
            receipts.add(r);
            break;
        }
        case Fields: {
            ZN_EXD_AF r;
            r.ID = num(line, 0);
            r.lObjectType = num(line, 12);
            r.ID_Object = num(line, 24);
            r.szCode = col(line, 36, 31);
            r.lDataType = num(line, 68);
            r.szData = col(line, 80, 255);
            fields.add(r);
            break;
        }
        case Setup: {
            tqSetupRow r;
            r.szCode = col(line, 24, 31);
            r.szMeaning = col(line, 56, 255);
            setup.add(r);
            break;
        }
        }
    }
    return true;
}

} // namespace tq
