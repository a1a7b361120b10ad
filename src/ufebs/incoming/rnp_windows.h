// RnpWindows: the windows of the payment register road and of the statement prints. The UI
// library binds them once at start-up; tests bind their own. Unbound, the sending asks its
// questions through the message port and refuses a packet nobody confirmed.
#pragma once

#include "platform/bound_windows.h"
#include "platform/report.h"
#include "ufebs/core/ufebs_day.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
struct RnpSentList;

class RnpWindows : public BoundWindows<RnpWindows> {
public:
    virtual ~RnpWindows() = default;
    // The payment packet in send mode; 1 when the operator confirms sending.
    virtual int viewPacketEPD(cUFEBC& u, gPacket& head, std::vector<tqED1__>& payments) = 0;
    // The sending view of a register of any packet kind ("v2 Просмотр EPD" ...); 1 confirmed.
    virtual int viewPacket(cUFEBC& u, gPacket& head, std::vector<tqED1__>& payments,
                           std::vector<tqED2>& others) {
        (void)others;
        return head.ED_TYPE.view() == "PacketEPD" ? viewPacketEPD(u, head, payments) : 0;
    }
    // The register list "v2 Выбор реестра на отправку" and its sending window.
    virtual void selectRNP(cUFEBC& u, int32_t date) { sendRNP(u, date); }
    virtual int sendRNPFile2(cUFEBC& u, std::string_view file, int alreadySent) {
        return sendRNPFile(u, file, alreadySent);
    }
    // "Список отправок" before sending; 1 when the operator goes on ("Дальше").
    virtual int confirmSentList(RnpSentList& list) = 0;
    // The register list window ("Выбор реестра на отправку").
    virtual void sendRNP(cUFEBC& u, int32_t date) = 0;
    // The sending window; its result.
    virtual int sendRNPFile(cUFEBC& u, std::string_view file, int alreadySent) = 0;
    // "Список отправок" of the loaded day.
    virtual void viewRNPList(cUFEBC& u) = 0;
    // "РНП - Реестр направленный платежей".
    virtual void viewRNP(cUFEBC& u, int32_t no, int32_t date, std::string_view author) = 0;
    // "Печать": 1 when "Печать" was pressed (printer, copies and preview as chosen).
    virtual int printSetup(std::string_view title, std::string& printer, int& copies,
                           int& preview) {
        (void)title, (void)printer, (void)copies, (void)preview;
        return 0;
    }
    // The pages on the printer, after the preview when asked; 1 printed.
    virtual int printReport(const report::Report& r, std::string_view printer, int copies,
                            int preview) {
        (void)r, (void)printer, (void)copies, (void)preview;
        return 0;
    }
    // "Список Банков РФ".
    virtual void viewBankRF(cUFEBC& u) { (void)u; }
};

// What the day tree and the workplace open, through the bound windows (without them nothing
// opens, and the results say UFEBS_NOT_AVAILABLE or "not printed").
void mSendRNP(cUFEBC& u, int32_t date);
int mSendRNPFile(cUFEBC& u, std::string_view file, int alreadySent);
// The same of the protected circuit (v2): UFEBS_NOT_AVAILABLE without bound windows.
int mSelectRNP2(cUFEBC& u, int32_t date);
int mSendRNPFile2(cUFEBC& u, std::string_view file, int alreadySent);
void mViewRNPList(cUFEBC& u);
void mViewRNP(cUFEBC& u, int32_t no, int32_t date, std::string_view author);
int mPrintSetup(std::string_view title, std::string& printer, int& copies, int& preview);
void mViewBankRF(cUFEBC& u);

} // namespace tq
