/*
 * Describes the register's five data files: for each, a table with its record layout and keys, and
 * an entry that joins this table to the file's base name, label and message key. Other code
 * reaches them through skziFile().
 */
#include "crypto/skzi/skzi_records.h"

namespace tq {

namespace {

using isam::TableDesc;

const TableDesc kAct{"dbZN_SKZIAct",
                     &descriptor<ZN_SKZIAct>(),
                     {{"iID", {"ID"}, true}, {"iInOut", {"fInOut"}, false}},
                     {},
                     "ID"};
const TableDesc kProduct{
    "dbZN_SKZIProduct", &descriptor<ZN_SKZIProduct>(), {{"iID", {"ID"}, true}}, {}, "ID"};
const TableDesc kClient{"dbZN_SKZIClient",
                        &descriptor<ZN_SKZIClient>(),
                        {{"iID", {"ID"}, true}, {"iInOut", {"fInOut"}, false}},
                        {},
                        "ID"};
const TableDesc kSN{
    "dbZN_SKZISN",
    &descriptor<ZN_SKZISN>(),
    {{"iID", {"ID"}, true}, {"iSN", {"szSN", "ID_Product"}, false}, {"iAct", {"ID_Act"}, false}},
    {},
    "ID"};
// iSN puts the periods of one serial number together, ordered by start date and then by end date.
const TableDesc kStatus{"dbZN_SKZIStatus",
                        &descriptor<ZN_SKZIStatus>(),
                        {{"iID", {"ID"}, true},
                         {"iSN", {"ID_SN", "lDate_Prev", "lDate_Next"}, false},
                         {"iAct", {"ID_Act", "ID_SN"}, false}},
                        {},
                        "ID"};

// The order must match the SkziFile enum, since the value is used directly as the index: sfSN is 3
// and gives px_SKZISN.
const SkziFileInfo kFiles[sfCount] = {
    {"px_SKZIAct", "dbZN_SKZIAct", "act:iID", &kAct},
    {"px_SKZIProduct", "dbZN_SKZIProduct", "prd:iID", &kProduct},
    {"px_SKZIClient", "dbZN_SKZIClient", "cli:iID", &kClient},
    {"px_SKZISN", "dbZN_SKZISN", "sn:iID", &kSN},
    {"px_SKZIStatus", "dbZN_SKZIStatus", "Sta:iID", &kStatus},
};

} // namespace

// Takes sfAct to sfStatus (0 to 4); sfCount is the array size, not a file. The reference stays
// valid for the whole run.
const SkziFileInfo& skziFile(int file) {
    return kFiles[file];
}

} // namespace tq
