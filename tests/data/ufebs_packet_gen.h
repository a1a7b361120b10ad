// A synthetic UFEBS payment packet: a PacketEPD holding `count` ED101 payment orders with
// varied payers, payees, sums and purposes. Deterministic for a given seed. Used where a
// large, realistic XML file is wanted (archive round trips, benchmarks).
#pragma once

#include <cstdint>
#include <string>

namespace tq::testdata {

// Builds the whole packet in one string, drawing each varied field from a single generator state s
// that starts at the seed. next() advances the state, digits() calls it once per digit, and the
// loop appends one order per round, so adding or removing a draw changes all values drawn after
// it.
inline std::string ufebsPacket(int count, uint32_t seed = 12345) {
    uint64_t s = seed;
    auto next = [&s]() {
        // The product wraps modulo 2^64 by design. The upper 31 bits are returned because the low
        // bits of such a generator repeat in short cycles.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(s >> 33);
    };
    auto digits = [&](int n) {
        // Built as text so that leading zeros survive and the length is exactly n.
        std::string d;
        for (int i = 0; i < n; ++i)
            d += static_cast<char>('0' + next() % 10);
        return d;
    };
    static const char* const names[] = {
        "ООО \"Ромашка\"", "АО \"Северный завод\"", "ИП Петров Иван Сергеевич",
        "ПАО \"Торговый дом Восток\"", "ООО \"Стройинвест-М\"", "УФК по г. Москве"};
    static const char* const purposes[] = {
        "Оплата по счету", "Возврат займа по договору", "Аренда помещения за",
        "Заработная плата за", "Налог на добавленную стоимость за", "Поставка товара по накладной"};
    std::string x;
    // The cast comes first so that the product is not computed in int. A negative count would
    // become a huge size here and make reserve() throw.
    x.reserve(static_cast<std::size_t>(count) * 600 + 512);
    x += "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    x += "<PacketEPD xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2024-03-15\" "
         "EDAuthor=\"4525000000\" EDQuantity=\"" + std::to_string(count) + "\" Sum=\"" +
         digits(12) + "\" SystemCode=\"02\">\r\n";
    // The packet itself has EDNo 1, so the orders start at 2: a count of 3 gives 2, 3 and 4.
    for (int i = 0; i < count; ++i) {
        // Adding 1 keeps the sum from being zero.
        std::string sum = std::to_string(next() % 100000000 + 1);
        // One line per element, without indentation, as the core system writes them.
        x += "<ED101 EDNo=\"" + std::to_string(i + 2) + "\" EDDate=\"2024-03-15\" EDAuthor=\"" +
             "4525000000\" TransKind=\"01\" Priority=\"5\" Sum=\"" + sum +
             "\" PaytKind=\"4\">\r\n";
        // The last digit runs from 0 to 5, so no document is dated after the packet's 15 March.
        x += "<AccDoc AccDocNo=\"" + std::to_string(next() % 999999) +
             "\" AccDocDate=\"2024-03-1" + std::to_string(next() % 6) + "\"/>\r\n";
        // The fixed prefixes and drawn digits make accounts of 20 digits, an INN of 10, a KPP of 9
        // and a BIC of 9. The names contain double quotes, which may stand unescaped in element
        // text but would end an attribute.
        x += "<Payer PersonalAcc=\"40702810" + digits(12) + "\" INN=\"77" + digits(8) +
             "\" KPP=\"77" + digits(7) + "\">\r\n<Name>" + names[next() % 6] +
             "</Name>\r\n<Bank BIC=\"0445" + digits(5) + "\" CorrespAcc=\"30101810" +
             digits(12) + "\"/>\r\n</Payer>\r\n";
        x += "<Payee PersonalAcc=\"40702810" + digits(12) + "\" INN=\"50" + digits(8) +
             "\">\r\n<Name>" + names[next() % 6] + "</Name>\r\n<Bank BIC=\"0445" + digits(5) +
             "\"/>\r\n</Payee>\r\n";
        // substr() accepts a shorter sum: "12345678" gives "1234" and "57" stays "57".
        x += "<Purpose>" + std::string(purposes[next() % 6]) + " N " + digits(5) + " от 1" +
             std::to_string(next() % 10) + ".03.2024. Сумма " + sum.substr(0, 4) +
             "-00, в т.ч. НДС 20%</Purpose>\r\n</ED101>\r\n";
    }
    x += "</PacketEPD>\r\n";
    return x;
}

} // namespace tq::testdata
