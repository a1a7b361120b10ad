// cED1__: the payment messages. Readers, writers and releases of ED101, ED103 (and ED113),
// ED104 (and ED114), ED105, ED107, ED108, ED109, ED110 and ED111; each runs its type's field
// table. registerUfebsPayments() puts the family into the ED type registry.
#pragma once

#include "ufebs/payments/payment_records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;
class tqXML;

class cED1__ {
public:
    // 1 on the first call (the owner kept), 0 afterwards.
    int mInit(cUFEBC* owner);

    int mXML_gED101(gED101& r, int32_t fileId, tqXML& q, std::size_t& pos);
    int mXML_gED103(gED103& r, int32_t fileId, tqXML& q, std::size_t& pos);
    int mXML_gED104(gED104& r, int32_t fileId, tqXML& q, std::size_t& pos);
    int mXML_gED105(gED105& r, int32_t fileId, tqXML& q, std::size_t& pos);
    int mXML_gED107(gED107& r, int32_t fileId, tqXML& q, std::size_t& pos);
    int mXML_gED108(gED108& r, int32_t fileId, tqXML& q, std::size_t& pos);
    int mXML_gED109(gED109& r, tqXML& q, int32_t fileId, std::size_t& pos);
    int mXML_gED110(gED110& r, tqXML& q, int32_t fileId, std::size_t& pos);
    int mXML_gED111(gED111& r, tqXML& q, int32_t fileId, std::size_t& pos);

    // The writers replace the buffer with the message; level 0 puts the declaration in front.
    // The ED101 writer returns the text's length, the others 0.
    int mED101_2_XML(std::string& buf, int level, gED101& r);
    int mED103_2_XML(std::string& buf, int level, gED103& r);
    int mED104_2_XML(std::string& buf, int level, gED104& r);
    int mED105_2_XML(std::string& buf, int level, gED105& r);
    int mED107_2_XML(std::string& buf, int level, gED107& r);
    int mED108_2_XML(std::string& buf, int level, gED108& r);
    int mED109_2_XML(std::string& buf, int level, gED109& r);
    // The same, with the protection code computed first when the active key set asks for one
    // (VZ 3) and the record carries none. A code that cannot be had is reported (a level 1
    // line) and nothing is written: the buffer is emptied and the result is -1.
    int mED101_2_XML_ZK(std::string& buf, int level, gED101& r);
    int mED103_2_XML_ZK(std::string& buf, int level, gED103& r);
    int mED104_2_XML_ZK(std::string& buf, int level, gED104& r);
    int mED105_2_XML_ZK(std::string& buf, int level, gED105& r);
    int mED107_2_XML_ZK(std::string& buf, int level, gED107& r);
    int mED108_2_XML_ZK(std::string& buf, int level, gED108& r);
    int mED109_2_XML_ZK(std::string& buf, int level, gED109& r);

    // The ED108 register: every transfer with its identifier, in list order, each element at
    // level + 2, appended to the buffer (which grows: no transfer is ever cut off). 0.
    int mED108_Reestr_2_XML(const std::vector<tqCTT>& list, std::string& buf, int level);
    // The register's window and the window of one transfer.
    int mViewED108Reestr(gED108& r);
    int mViewED108Entry(const tqCTT& e);

    int mFreeED108(gED108& r);
    int mFreeED109(gED109& r);

    int32_t FINIT = 0;
    cUFEBC* PCUFEBC = nullptr;

private:
    cUFEBC& owner();
};

// Registers the family's types (read, write where the type has a writer, release).
void registerUfebsPayments();

} // namespace tq
