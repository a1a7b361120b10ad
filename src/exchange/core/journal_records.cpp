/*
 * Describes the tables behind the journal files and supplies the helpers for moving records
 * between layouts and turning dates into journal text. A JournalFile number picks an entry of
 * kFiles, which leads to the current table description and, where there is one, the older layout.
 * copyByName then carries a record across by field label, so the two layouts need not agree in
 * field order or width. The descriptions are constant and shared by all callers.
 */
#include "exchange/core/journal_records.h"

namespace tq {

namespace {

using isam::TableDesc;

const TableDesc kList{"dbEXDList", &descriptor<ZN_EXDList>(), {{"iID", {"ID"}, true}}, {}, "ID"};
const TableDesc kListV1{
    "dbEXDList_v1", &descriptor<ZN_EXDList_v1>(), {{"iID", {"ID"}, true}}, {}, "ID"};
const TableDesc kSteps{"dbEXDSteps",
                       &descriptor<ZN_EXDStep>(),
                       {{"iID", {"ID"}, true}, {"iList", {"ID_List"}, false}},
                       {},
                       "ID"};
// This older step layout has no lFlag field; otherwise its labels match the current one.
const TableDesc kStepsV1{"dbEXDSteps_v1",
                         &descriptor<ZN_EXDStep_v1>(),
                         {{"iID", {"ID"}, true}, {"iList", {"ID_List"}, false}},
                         {},
                         "ID"};
// One key list serves both sent layouts, since their records are declared from the same field list
// and each key names fields by label.
const std::vector<isam::KeyDesc> kSentKeys{{"iID", {"ID"}, true},
                                           {"iList", {"ID_List"}, false},
                                           {"iSent", {"OKUD", "RNKO", "DTMO", "DTMF"}, false},
                                           {"iDTMR", {"DTMR"}, false},
                                           {"iGF", {"ID_GF"}, false}};
const TableDesc kSent{"dbEXDSent", &descriptor<ZN_EXDSent>(), kSentKeys, {}, "ID"};
const TableDesc kSentV1{"dbEXDSent_v1", &descriptor<ZN_EXDSent_v1>(), kSentKeys, {}, "ID"};
// The last entry is empty because this record has no ID field of its own; rows are found through
// ID_Sent or lCode.
const TableDesc kSentEI{
    "dbEXDSent_EI",
    &descriptor<ZN_EXDSent_EI>(),
    {{"iSent", {"ID_Sent", "lCode"}, false}, {"iCode", {"lCode", "szData"}, false}},
    {},
    ""};
const std::vector<isam::KeyDesc> kKvtKeys{
    {"iID", {"ID"}, true}, {"iKVT", {"szKVT"}, false}, {"iSent", {"ID_Sent"}, false}};
// szText is named apart from the descriptor because the record struct does not contain it.
const TableDesc kKvt{"dbEXDKVT", &descriptor<ZN_EXDKvt>(), kKvtKeys, {"szText"}, "ID"};
const TableDesc kKvtV1{"dbEXDKVT_v1", &descriptor<ZN_EXDKvt_v1>(), kKvtKeys, {"szText"}, "ID"};
const TableDesc kGF{"dbEXDGF",
                    &descriptor<ZN_EXDGF>(),
                    {{"iID", {"ID"}, true}, {"iFN", {"szFN", "lYear", "lMonth"}, false}},
                    {},
                    "ID"};
const std::vector<isam::KeyDesc> kAFKeys{{"iID", {"ID"}, true},
                                         {"iCode", {"lObjectType", "ID_Object", "szCode"}, false}};
const TableDesc kAF{"dbEXD_AF", &descriptor<ZN_EXD_AF>(), kAFKeys, {"szText"}, "ID"};
// The older additional-fields layout has the same fields; only its stored names differed.
const TableDesc kAFV1{"dbEXDAF_v1", &descriptor<ZN_EXD_AF>(), kAFKeys, {"szText"}, "ID"};
const TableDesc kGR{
    "dbEXD_GR",
    &descriptor<ZN_EXD_GR>(),
    {{"iID", {"ID"}, true}, {"iType", {"lType"}, true}, {"iGR", {"ID_Group", "lSort"}, true}},
    {},
    "ID"};

// The rows must stand in the order of the JournalFile enum, because journalFile indexes by that
// number and a swapped pair would still compile. A null last column means the file has no older
// layout.
const JournalFileInfo kFiles[jfCount] = {
    {"px_EXDList", "dbEXDList", &kList, &kListV1},
    {"px_EXDSteps", "dbEXDSteps", &kSteps, &kStepsV1},
    {"px_EXDSent", "dbEXDSent", &kSent, &kSentV1},
    {"px_EXDKVT", "dbEXDKVT", &kKvt, &kKvtV1},
    {"px_EXDGF", "dbEXDGF", &kGF, nullptr},
    {"px_EXD_AF", "dbEXD_AF", &kAF, &kAFV1},
    {"px_EXD_GR", "dbEXD_GR", &kGR, nullptr},
    {"px_EXDSent_ei", "dbEXDSent_EI", &kSentEI, nullptr},
};

} // namespace

// The index is not checked: pass jfList to jfSentEI, not jfCount.
const JournalFileInfo& journalFile(int file) {
    return kFiles[file];
}

} // namespace tq

namespace tq {

// Goes through the target's fields, whose positions start at 1. When a ZN_EXDList_v1 is copied
// into a fresh ZN_EXDList, lDate1 finds no source and stays 0.
void copyByName(const RecordDesc& fromDesc, const void* from, const RecordDesc& toDesc, void* to) {
    for (std::size_t i = 1; i <= toDesc.count(); ++i) {
        const FlatField* t = toDesc.at(static_cast<int>(i));
        if (t->f->kind == Kind::Group)
            continue;
        int fi = fromDesc.indexOf(t->f->label);
        // indexOf answers 0 for an unknown label, so this test must come before at(fi).
        if (fi == 0 || fromDesc.at(fi)->f->kind == Kind::Group)
            continue;
        toDesc.set(to, static_cast<int>(i), fromDesc.get(from, fi));
    }
}

} // namespace tq

#include "platform/clock.h"
#include "platform/picture.h"

#include <cstdio>

namespace tq {

std::string journalDate(int32_t date) {
    return dateText(date, "@d12");
}

// Only the first eight characters are read, so a 14-digit DTMF text such as 20240305090507 gives
// the day of 5 March 2024. Shorter text or a non-digit among the eight gives 0.
int32_t journalDateValue(std::string_view t) {
    if (t.size() < 8)
        return 0;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return 0;
        v[i] = t[i] - '0';
    }
    // For 20240305 the year is 2000 + 0 + 20 + 4, the month 3 and the day 5. Only digits were
    // checked above; month and day ranges are left to dateFromYmd.
    return dateFromYmd(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5],
                       v[6] * 10 + v[7]);
}

} // namespace tq
