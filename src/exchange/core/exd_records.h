// Small records the exchange object's operations take and give: group-archive members, the
// identity a bank receipt names, file orders, the run's file list and a new second receipt.
#pragma once

#include "platform/fixed_text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tq {

// One unpacked member of a group archive: its name, data, date and time.
struct tqGroupMember {
    std::string name;
    std::string data;
    int32_t date = 0;
    int32_t time = 0;
};
// The sender and date a bank ESDT receipt names.
struct tqEsdtIdentity {
    std::string regn;
    std::string fil;
    int32_t date = 0;
};
using EsdtReader = std::function<int(std::string_view text, tqEsdtIdentity& out)>;

// One file order: 1 copy, 2 move, 3 delete.
struct tqFileOrder {
    cstring<255> SZFN1;
    cstring<255> SZFN2;
    int32_t LACTION = 0;
};

// One file of a run's file list, with its contents.
struct tqRunFile {
    cstring<255> STR;
    int32_t LEVEL = 0;
    int32_t ID = 0;
    int32_t STYLE1 = 0; // 2 or 3: an error was found on the file
    cstring<255> SZNAME;
    cstring<40> SZEXT;
    int32_t LSIZE = 0;
    int32_t LDATE = 0;
    int32_t LTIME = 0;
    cstring<120> SZDESC;
    cstring<512> SZFN;
    int32_t LTYPE = 0; // 1 and 3 are never signed or encrypted
    std::string data;  // the file's current contents
    int32_t LPSIZE = 0;
};

// What a receipt entry brings of a new second receipt.
struct tqSecondReceipt {
    int32_t LTYPE = 0;
    int32_t FOK2 = 0;
    std::string SZRESULTAT2, SZFILE2, SZDTMG, SZBUFF2;
};

} // namespace tq
