// What the tax-accounts module offers the other regulators' code, which may not include it:
// the move-file queue of a receipt run, the text of a sent record's receipt of kind 8, the
// tax-office lookup and the notification mail queue. Its handler offers it; callers find it with
// exd.modules().handler<ExdTaxAccountsServices>() (null while the module is not assembled).
#pragma once

#include "exchange/core/exd_intake_handler.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

template <class T> class Queue;

class ExdTaxAccountsServices {
public:
    virtual ~ExdTaxAccountsServices() = default;
    // Queues a received file to be moved into a folder once every parse of the run is done:
    // 0 queued (or already queued under that name: the first request wins, or no name);
    // -1 refused, when the name is not a plain file name (logged).
    virtual int mAdd_qMoveFile(Queue<tqKvtTransfer>& queue, std::string_view fileName,
                               std::string_view targetFolder, std::string_view currentPath) = 0;
    // The text of the sent record's first receipt of kind 8; `text` is left as it was when
    // there is none. 0.
    virtual int mGetKVTText_Kind8(int32_t idSent, std::string& text) = 0;
    // The tax office of a code shown: 0, -1 not found (said), -2 an empty code.
    virtual int mViewTaxOffice(std::string_view code) = 0;
    // The list of tax offices read when it is not yet (its missing file told once).
    virtual int mLoadTaxOffices() = 0;
    // The name of the office of a code: 0, or -1 when the list has no such office.
    virtual int mTaxOfficeName(std::string_view code, std::string& name) = 0;
    // The number of offices the list holds.
    virtual std::size_t mTaxOfficeCount() = 0;
    // The window of all tax offices. 0.
    virtual int mTaxOfficeListWindow() = 0;

    // ---- Notification mails (queued for the mail agent; they never send; 0 always) ----
    // Each is queued only when the form's mail setting is on and names an account with a
    // sender and recipients, and no mail of its key was queued before.
    // The mail on a group file of the bank's (key "gf:" + the group file's ID).
    virtual int mAdd_GF(int32_t formId, int32_t gfId, std::string_view body,
                        std::string_view subject) = 0;
    // The mail on a received message that a regulator's own builder wrote (key "a:" + the
    // sent record's ID + `code`); an empty subject queues nothing.
    virtual int mAdd_First(int32_t formId, int32_t sentId, std::string_view code,
                           std::string_view descr, std::string_view subject,
                           std::string_view body) = 0;
};

} // namespace tq
