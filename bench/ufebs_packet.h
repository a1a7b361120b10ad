// A generated UFEBS payment packet for the benchmarks: a PacketEPD of ED101 payment orders
// with Russian names and purposes, in CP1251 (the UTF-8 form is its conversion).
#pragma once

#include <cstdio>
#include <string>

namespace tqbench {

// `utf8Declaration` changes only the encoding named in the XML declaration; the rest of the bytes
// are the same either way. EDQuantity follows `count`, while the packet's Sum is a fixed figure,
// not the total of the payments.
inline std::string ufebsPacketCp1251(int count, bool utf8Declaration) {
    // Already escaped for XML element content, hence the &amp;. The bare quotes would end the
    // value early if a name were moved into an attribute.
    static const char* payers[] = {"ООО \"Ромашка\"", "АО \"Северный завод\"",
                                   "ИП Иванов Иван Иванович", "ПАО \"Энергосбыт\"",
                                   "ООО \"Торговый дом &amp; К\""};
    static const char* purposes[] = {"Оплата по договору № 15/03 от 01.03.2024. В т.ч. НДС 20 %",
                                     "Возврат средств по счёту № 7781 от 12.02.2024. Без НДС",
                                     "Заработная плата за март 2024 г., реестр № 3. Без НДС",
                                     "Оплата услуг связи по счёту 55-12/Б. НДС 20 %"};
    std::string s;
    // An estimate of 720 bytes per payment plus the head, to avoid regrowing the string; a low
    // guess costs only time.
    s.reserve(static_cast<std::size_t>(count) * 720 + 512);
    s += "<?xml version=\"1.0\" encoding=\"";
    s += utf8Declaration ? "UTF-8" : "windows-1251";
    s += "\"?>\n<PacketEPD xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"100\" EDDate=\"2024-03-15\" "
         "EDAuthor=\"4525225000\" EDQuantity=\"" +
         std::to_string(count) + "\" Sum=\"123456789000\" SystemCode=\"01\">\n";
    char buf[2048];
    for (int k = 0; k < count; ++k) {
        // For k = 7: EDNo 8, Sum 100259, payer account ending 00007, payee account ending 00049,
        // payers[2] paying payers[4], purposes[3]. The shift by 2 among five names means payer and
        // payee never share one.
        std::snprintf(
            buf, sizeof buf,
            "<ED101 EDNo=\"%d\" EDDate=\"2024-03-15\" PaytKind=\"1\" Sum=\"%d\">"
            "<AccDoc AccDocNo=\"%d\" AccDocDate=\"2024-03-14\"/>"
            "<Payer PersonalAcc=\"407028101000000%05d\" INN=\"77012%05d\" KPP=\"770101001\">"
            "<Name>%s</Name><Bank BIC=\"044525225\" CorrespAcc=\"30101810400000000225\"/></Payer>"
            "<Payee PersonalAcc=\"407028105000000%05d\" INN=\"78013%05d\" KPP=\"780101001\">"
            "<Name>%s</Name><Bank BIC=\"044030653\" CorrespAcc=\"30101810500000000653\"/></Payee>"
            "<Purpose>%s</Purpose></ED101>\n",
            k + 1, 100000 + k * 37, k % 1000 + 1, k % 100000, k % 100000, payers[k % 5],
            (k * 7) % 100000, (k * 3) % 100000, payers[(k + 2) % 5], purposes[k % 4]);
        s += buf;
    }
    s += "</PacketEPD>\n";
    return s;
}

} // namespace tqbench
