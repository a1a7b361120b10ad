/*
 * Writes the journal records of one sending and keeps three lists of what it changed there.
 * groupFile(), sent() and regroup() note a change after the journal has accepted it, so a refused
 * call leaves nothing to reverse. undo() goes through the lists backwards and then empties them,
 * so a second call does nothing.
 */
#include "exchange/core/exd_sent_batch.h"

#include "exchange/core/exd_journal.h"

namespace tq {

int32_t ExdSentBatch::groupFile(std::string_view name, int32_t date, int32_t type,
                                std::string_view reserve) {
    // Looked up before the add, because mAdd_EXDGF can answer with a group file that was there
    // already. An ID equal to `before` is not noted, and undo() leaves that file alone.
    const int32_t before = j_.mGet_ID_GF_szGF_Type_Short(name, type);
    const int32_t id = j_.mAdd_EXDGF(name, date, reserve, type);
    if (id > 0 && id != before)
        addedGF_.push_back(id);
    return id > 0 ? id : 0;
}

int32_t ExdSentBatch::sent(int32_t idList, int32_t ctrlSum, int32_t idGF, std::string_view signBy,
                           std::string_view DTMF, std::string_view DTMO, std::string_view RNKO,
                           std::string_view OKUD) {
    if (int32_t id = j_.mFind_EXDSent(OKUD, ctrlSum, DTMF, DTMO, RNKO); id > 0)
        return id;
    const int32_t id =
        j_.mAdd_EXDSent_Short(idList, ctrlSum, idGF, signBy, DTMF, DTMO, RNKO, OKUD);
    if (id <= 0)
        return 0;
    addedSent_.push_back(id);
    return id;
}

bool ExdSentBatch::regroup(int32_t id, int32_t idGF) {
    const int32_t was = j_.mGet_ID_GF_by_ID_Sent(id);
    if (was == idGF)
        return true;
    if (j_.mUpdate_EXDSent_ID_GF(id, idGF) != 0)
        return false;
    movedSent_.emplace_back(id, was);
    return true;
}

void ExdSentBatch::undo() {
    for (auto it = addedSent_.rbegin(); it != addedSent_.rend(); ++it)
        (void)j_.mDeleteSentWithKVT(*it);
    for (auto it = movedSent_.rbegin(); it != movedSent_.rend(); ++it)
        (void)j_.mUpdate_EXDSent_ID_GF(it->first, it->second);
    // Group files go last, once no record added or moved here points at them.
    for (auto it = addedGF_.rbegin(); it != addedGF_.rend(); ++it)
        (void)j_.mDeleteGF(*it);
    addedSent_.clear();
    movedSent_.clear();
    addedGF_.clear();
}

} // namespace tq
