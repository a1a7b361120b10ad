// RnpWindowsQt: the register road's windows and the statement prints on Qt, modal on the GUI
// thread (a caller on a worker waits for the answer).
#pragma once

#include "ufebs/incoming/rnp_windows.h"

namespace tq {

class RnpWindowsQt final : public RnpWindows {
public:
    int viewPacketEPD(cUFEBC& u, gPacket& head, std::vector<tqED1__>& payments) override;
    int confirmSentList(RnpSentList& list) override;
    void sendRNP(cUFEBC& u, int32_t date) override;
    int sendRNPFile(cUFEBC& u, std::string_view file, int alreadySent) override;
    int viewPacket(cUFEBC& u, gPacket& head, std::vector<tqED1__>& payments,
                   std::vector<tqED2>& others) override;
    void selectRNP(cUFEBC& u, int32_t date) override;
    int sendRNPFile2(cUFEBC& u, std::string_view file, int alreadySent) override;
    void viewRNPList(cUFEBC& u) override;
    void viewRNP(cUFEBC& u, int32_t no, int32_t date, std::string_view author) override;
    int printSetup(std::string_view title, std::string& printer, int& copies,
                   int& preview) override;
    int printReport(const report::Report& r, std::string_view printer, int copies,
                    int preview) override;
    void viewBankRF(cUFEBC& u) override;
};

} // namespace tq
