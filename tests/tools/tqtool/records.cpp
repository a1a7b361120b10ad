#include "tools/tqtool/records.h"

#include "common/files_queue.h"
#include "common/grp.h"
#include "platform/codepage.h"

#include <map>

namespace tqtool {

const tq::RecordDesc* recordByName(const std::string& name) {
    static const std::map<std::string, const tq::RecordDesc*> known = {
        {"tqFiles", &tq::descriptor<tq::tqFiles>()},
        {"tqGRPField", &tq::descriptor<tq::tqGRPField>()},
    };
    for (const auto& [k, v] : known)
        if (tq::equalNoCase1251(k, name))
            return v;
    return nullptr;
}

} // namespace tqtool
