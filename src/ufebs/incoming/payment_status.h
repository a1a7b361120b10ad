// PaymentStatus: where a payment of the day stands, from the day's answers: refused or
// annulled (its packet's or its own ED201, ED205), recalled (ED204), in a group notice (ED207)
// or in a statement (ED211). The answers are indexed by the reference they answer once per
// call of index(), so the status of every payment of a day costs no scan per payment.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace tq {

class cUFEBC;

class PaymentStatus {
public:
    explicit PaymentStatus(cUFEBC& u);
    // Rebuilds the indexes from the day's lists (call again after the day changed).
    void index();
    // 1 when a status was found (code, text, run, diagnostic filled), else 0.
    int mGetPaymentStatus(std::string_view author, int32_t date, int32_t fileId,
                          std::string& diagnostic, std::string& run, std::string& text,
                          std::string& code, int32_t no);
    // 1 when a statement lists the payment (its run into `run`), else 0.
    int mFindED211Session(std::string_view author, int32_t date, std::string& run, int32_t no);
    int mGetED211Session(int32_t fileId, std::string& run);

private:
    using Key = std::tuple<std::string, int32_t, int32_t>; // author, date, number
    cUFEBC& u_;
    std::map<int32_t, std::size_t> packetByFile_; // first PQPEPD entry of a file
    std::multimap<Key, std::size_t> ed201_, ed204_, ed205_, edinfo_, transinfo_;
    std::map<int32_t, std::size_t> ed211ByFile_;
};

} // namespace tq
