// The receipts that come back on a deal-passport file, as customs and the tax service write
// them, for the intake and binding tests.
#pragma once

#include <string>

namespace tq::test {

// Both builders join their pieces as they come, with no escaping, so regn and es must already be
// fit to stand inside an XML element and must not be null. This one has no ERRORS_ES element and
// fixes REZ_ES at 1.
inline std::string psCustomsReceipt(const char* regn, const char* es) {
    return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?><KVIT><REGN>") + regn +
           "</REGN><FILB>0000</FILB><ES>" + es +
           "</ES><SIZE_ES>100</SIZE_ES><DATE_ES>30.01.2024</DATE_ES><TIME_ES>09:00:00</TIME_ES>"
           "<REZ_ES>1</REZ_ES><DATE_KVIT>31.01.2024</DATE_KVIT><TIME_KVIT>10:11:12</TIME_KVIT>"
           "<OPER>Петров</OPER><TEL_OPER>1</TEL_OPER></KVIT>";
}

// The flag sets two places together so that the receipt agrees with itself: true gives REZ_ES 0,
// NREC 1 and one ERR record, false gives REZ_ES 1, NREC 0 and no ERR.
inline std::string psTaxReceipt(const char* es, bool errors) {
    return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?><KVIT><REGN>1234</REGN>"
                       "<FILB>0000</FILB><ES>") +
           es +
           "</ES><SIZE_ES>100</SIZE_ES><DATE_ES>30.01.2024</DATE_ES><TIME_ES>09:00:00</TIME_ES>"
           "<DATE_REZ>30.01.2024</DATE_REZ><REZ_ES>" +
           (errors ? "0" : "1") +
           "</REZ_ES><DATE_KVIT>31.01.2024</DATE_KVIT><TIME_KVIT>10:11:12</TIME_KVIT>"
           "<OPER>Иванов</OPER><TEL_OPER>2</TEL_OPER><ERRORS_ES>" +
           (errors ? "<NREC>1</NREC><ERR><RECID>1</RECID><KOD_ERR>E1</KOD_ERR>"
                     "<NAM_ERR>ошибка</NAM_ERR></ERR>"
                   : "<NREC>0</NREC>") +
           "</ERRORS_ES></KVIT>";
}

} // namespace tq::test
