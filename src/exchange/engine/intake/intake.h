// cExdIntake: receipt intake of the exchange main window. It rescans the incoming folders of
// the transport, loads every new file, checks its transport signatures, recognises what the
// file is (text receipts, XML, ARJ archives by archive type) and fills the received-items list
// qAr; the mover then turns the items into receipts.
//
// A receipt changes a sent record only when the bank trusts it: its signature is valid and
// made with a key of the regulator's public-key folder. An item whose signature is missing,
// invalid or unknown, or that arrives while the crypto library is unusable, is recognised and
// shown but stays unbound (quarantined, with a log line and "Подпись не принята" in its
// result).
#pragma once

#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_receipt_lists.h"
#include "exchange/core/exd_receipt_queues.h"
#include "formats/arj/arj_list.h"
#include "platform/queue.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cEXD;
class cUnArj;
struct ZN_EXDList;

class cExdIntake final : public ExdIntakeService {
public:
    explicit cExdIntake(cEXD& exd);
    ~cExdIntake() override;
    cExdIntake(const cExdIntake&) = delete;
    cExdIntake& operator=(const cExdIntake&) = delete;

    // ---- Receipt search and the outgoing folders ---------------------------------------------
    // The search: rescan, then (when the folders changed) load, check and recognise every file,
    // sort the items, start the bank's scripts of accepted receipts and run the mover. 0.
    int mSearchKVTFiles(ExdReceiptLists& lists);
    // Lists the files waiting in the transport's outgoing folders into lists.qOut; the
    // transport tab's text gets their count. 0.
    int mScanOutFolders(ExdReceiptLists& lists);

    // ---- Rescan -------------------------------------------------------------------------------
    // Rebuilds qAr from the incoming folders when they changed; returns the changed flag, or
    // -1 when a setting it works with cannot work (an unknown transport kind, a receive
    // folder that is missing or no folder): the setting and its value are named.
    int Rescan(ExdReceiptLists& lists);
    int mRescan_Astra(Queue<QAR>& qAr);
    int mRescan_REX400(Queue<QAR>& qAr);
    int mRescan_PSD(Queue<QAR>& qAr);
    int mRescan_UTA(Queue<QAR>& qAr);

    // ---- Recognition of one loaded file --------------------------------------------------------
    // flag 0 binds receipts to sent records through the journal, 1 reads only. Returns 0.
    int mScanKVT(Queue<QAR>& qAr, QAR& e, int32_t flag) override;
    // Archives: -1 not an archive, else the scanner's result (0 when none was called).
    int mScanKVT_ARJ(Queue<QAR>& qAr, QAR& e);
    int mScanKVT_ARJ_onType(Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list, int32_t type);
    int mScanKVT_ARJ_TMP(Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list);
    int mScanKVT_ARJ_TRNS(Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list);
    int mScanKVT_ARJ_FORSEND(Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list);
    int mScanKVT_ARJ_ByMembers(QAR& e, const Queue<qArjList>& list, int32_t& type);
    // The reserve-requirement archives of the core's own form.
    int mScanKVT_ARJ_onType_FOR(QAR& e, const Queue<qArjList>& list);

    // ---- What the modules' recognisers read through (ExdIntakeService) -------------------
    cEXD& exd() const override { return exd_; }
    cUnArj& arj() const override { return *arj_; }
    int unpack(const QAR& e, const qArjList& m, std::string& out) override;
    int checkSign(std::string& block, int kind, std::string& status) override;
    int mCheckNameBIC(std::string_view name) override;
    void setEntryData(QAR& e, std::string_view data, std::size_t extra = 0) override;

    // ---- State of the main window the search uses ------------------------------------------
    int32_t FTIMERCALL = 1;    // 0 after the receipts tab's "Обновить"
    int32_t FASTRANETPATH = 0; // also the Astra network folders
    int32_t changed = 1;       // the rescan's go-on flag
    std::string slotsText;     // "Кол-во занятых слотов N"
    // The receipt currently being recognised carries a valid, trusted transport signature.
    bool trusted = false;
    std::string trustText; // why it is not trusted
    // The signers the last signature check named ("key identifier owner" each).
    std::vector<std::string> lastSigners;

private:
    struct Listed {
        std::string name, shortName, full;
        int32_t date = 0, time = 0, size = 0;
        uint8_t attrib = 0;
    };
    // The Verba-OW driver before the signatures of a search are checked: the carrier of the
    // virtual disk goes into a slot when none is loaded (not on the timer's own searches).
    void prepareSlots();
    void listInto(std::vector<Listed>& out, const std::string& folder, std::string_view mask);
    // A received file read whole into a heap block of its own (0 and nothing read for what is
    // no plain file, an empty or unreadable one, and one above kMaxIncomingFile).
    char* readReceived(const std::string& full, std::size_t& size);
    static std::string plainOnlyText(std::string_view full);
    int compareByName(Queue<QAR>& qAr, std::vector<Listed>& temp, bool shortName);
    void rebuild(Queue<QAR>& qAr, const std::vector<Listed>& temp);
    void logDiff(const Listed& t, const QAR& a);
    // The run refused over a setting: in the exchange log every time, with `box` in a message
    // box too, once for each problem (the search runs on a timer).
    int refuse(const std::string& text, bool box);
    bool receiveFolderUsable(const char* key, std::string_view value, const std::string& folder);
    std::string refused_; // the last problem shown

    // Text receipts (mScanKVT's readers; text is the receipt in code page 1251).
    void readCB(Queue<QAR>& qAr, QAR& e, int32_t flag, const std::string& text);
    void bindCB(QAR& e);
    void readCKKI(QAR& e, int32_t flag, const std::vector<std::string>& lines);
    void readFSFM1(QAR& e, int32_t flag, const std::vector<std::string>& lines);
    void readFSFM2(QAR& e, int32_t flag, const std::vector<std::string>& lines);
    void readAnketa2(QAR& e, int32_t flag, const std::vector<std::string>& lines);
    void readTransfer(QAR& e, int32_t flag, const std::vector<std::string>& lines);
    void readFnsNotice(QAR& e, const std::vector<std::string>& lines);
    bool mayBind(QAR& e, int32_t flag);
    // A receipt giving one of its binding lines twice: logged, left unbound and without keys.
    void refuseTwice(QAR& e, std::string_view key);

    // The recogniser a module provides for the archive type (the received text's kind); the
    // log line of "not available" when none does.
    int callScanner(int32_t archiveType, Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list);
    int callScanner(ExdReceiptKind kind, Queue<QAR>& qAr, QAR& e);
    cEXD& exd_;
    cUnArj* arj_;
};

} // namespace tq
