// The core banking system's transfer document UBS_TRANSFER: the pledged movable property as
// named arrays of rows ("Транспортные средства": VIN and description; any other array: a
// description, or an identifier and a description), written from and read into a list.
#include "notary/notarius.h"

#include "platform/ui_port.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace tq {

namespace {

// On reading, this exact array name is what makes a row a vehicle (type 1); any other name gives
// type 2. The sample uses the same constant, so the two cannot drift apart.
constexpr std::string_view kVehicles = "Транспортные средства";
// Rows of a transfer document read at most: the core system never describes more property
// for one contract, and a hostile text gets no further.
constexpr std::size_t kMaxTransferRows = 10000;

// Cuts at the last colon: "u:AA" gives "AA", and a name without a colon comes back whole. This
// lets the reader accept any namespace prefix. The result is a view into the argument.
std::string_view localName(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

} // namespace

std::string cNotarius::mUBSNamespace() const {
    return mGetINI("UBSXMLNS", "urn:ubs:transfer");
}

// Sorts the caller's list in place, so its order is changed afterwards. Each type becomes one
// array, and the number of rows in it is announced before the rows are written, which is why they
// are counted first.
std::string cNotarius::mList2UBS_TRANSFER(Queue<tqUBSTransfer>& list, std::string_view ns,
                                          std::size_t capacity) {
    std::map<long, int> counts;
    for (const tqUBSTransfer& r : list)
        ++counts[std::atol(r.LTYPE.c_str())];
    // Rows of one type must be neighbours, because a new array is opened whenever the type
    // changes. Unsorted rows would open more arrays than the count written above them.
    list.sortBy([](const tqUBSTransfer& a, const tqUBSTransfer& b) {
        return std::atol(a.LTYPE.c_str()) < std::atol(b.LTYPE.c_str());
    });
    std::string t = "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\r\n";
    t += "<u:UBS_TRANSFER" + cXML::attribute("xmlns:u", ns) + ">\r\n";
    t += "<u:P n=\"UbsParam\" r=\"1\">\r\n";
    t += "<u:P" + cXML::attribute("n", "Описание залога") + cXML::attribute("r", std::to_string(counts.size())) + ">\r\n";
    bool open = false;
    long kind = 0;
    for (const tqUBSTransfer& r : list) {
        const long k = std::atol(r.LTYPE.c_str());
        // The flag is needed besides the type: a type that is no number reads as 0, the starting
        // value of kind, and its first row would otherwise open no array.
        if (!open || k != kind) {
            if (open)
                t += "</u:AA>\r\n";
            // The array takes its name from the first row of the type, so rows of one type are
            // expected to share it.
            t += "<u:AA" + cXML::attribute("n", r.SZTYPE.view()) + cXML::attribute("r", std::to_string(counts[k])) + ">\r\n";
            open = true;
            kind = k;
        }
        // The count is written as the row holds it and is not derived from the values below. It
        // has to match the non-empty ones, since the reader goes by it.
        t += "<u:A" + cXML::attribute("r", std::to_string(r.LCOUNT)) + ">\r\n";
        if (!r.SZID.empty())
            t += "<u:S" + cXML::attribute("v", r.SZID.view()) + "/>\r\n";
        if (!r.SZDESC.empty())
            t += "<u:S" + cXML::attribute("v", r.SZDESC.view()) + "/>\r\n";
        t += "</u:A>\r\n";
    }
    if (open)
        t += "</u:AA>\r\n";
    t += "</u:P>\r\n</u:P>\r\n</u:UBS_TRANSFER>\r\n";
    if (t.size() > capacity)
        t.resize(capacity);
    return t;
}

// Walks the entries by depth, with the root at 1: the array AA is at 4, its row A at 5, a value S
// at 6, and attributes lie one level below their element. The list is emptied first. A negative
// parser result is passed on after the walk, any other becomes 0.
int cNotarius::mUBS_TRANSFER2List(std::string_view text, Queue<tqUBSTransfer>& list) {
    list.free();
    mInit();
    tqXML q;
    const int rc = PCXML->mBuff2XML(q, "UBS_Guard", text, "");
    int top = 0; // the level of the root element
    std::string array;
    long announced = 0;
    int values = 0;
    std::size_t row = 0;
    for (std::size_t i = 1; i <= q.records(); ++i) {
        const tqXMLEntry e = q[i];
        if (!e.isElement() && !e.isAttribute())
            continue;
        // Depths are counted from the first element found, so entries ahead of the root do not
        // shift them.
        if (!top) {
            if (!e.isElement())
                continue;
            top = e.level();
        }
        const int depth = e.level() - top + 1;
        const std::string_view name = localName(e.STR());
        if (e.isElement() && depth == 5 && name == "A") {
            if (list.records() >= kMaxTransferRows) {
                message("", "Слишком много строк в документе передачи: больше " +
                                std::to_string(kMaxTransferRows));
                return -1;
            }
            tqUBSTransfer r;
            r.SZTYPE = array;
            r.LTYPE = array == kVehicles ? "1" : "2";
            // The index is kept for the attributes that follow. It is 0 before the first row, and
            // the list.get(row) tests below cover that case.
            row = list.add(r);
            announced = 0;
            values = 0;
        } else if (e.isAttribute() && depth == 5) {
            // the attribute "n" of an array element (one level below it)
            if (name == "n")
                array = cXML::decodeEntities(e.value());
        } else if (e.isAttribute() && depth == 6 && name == "r" && list.get(row)) {
            announced = std::atol(std::string(e.value()).c_str());
            // The message does not drop the row: its values are still taken by position.
            if (list[row].LTYPE.view() == "1" && announced != 2)
                message("", "Строка транспортного средства в документе передачи прочитана не вся: у нее "
                            "должно быть 2 значения (VIN и описание).||Подробности: Внимание, у "
                            "Тр/средства д.б. 2 дочерних узла|Найдено " +
                                std::to_string(announced));
        } else if (e.isElement() && depth == 6 && name == "S") {
            // Counts the values within the row; the first is the identifier, the second the
            // description.
            ++values;
        } else if (e.isAttribute() && depth == 7 && list.get(row)) {
            tqUBSTransfer& r = list[row];
            r.LCOUNT = static_cast<int32_t>(announced);
            if (name != "v")
                continue;
            const std::string v = cXML::decodeEntities(e.value());
            // With two values announced, they fill SZID and then SZDESC. A single one is the
            // description, unless the row is a vehicle, which goes by position whatever was
            // announced.
            if (r.LTYPE.view() == "1" || announced == 2) {
                if (values == 1)
                    r.SZID = v;
                else if (values == 2)
                    r.SZDESC = v;
            } else if (announced == 1) {
                r.SZDESC = v;
            } else {
                message("", "Строка имущества в документе передачи не прочитана: у нее " +
                                std::to_string(announced) +
                                " значений, а ожидается 1 или 2.||Подробности: Число значений "
                                "строки имущества: " +
                                std::to_string(announced));
            }
        } else if (!(e.isAttribute() && depth == 6) && !(e.isElement() && depth == 5)) {
            // Other entries, such as the next array element itself, clear the name, so an array
            // without one does not inherit the previous array's.
            array.clear();
        }
    }
    return rc < 0 ? rc : 0;
}

// Builds the example with the same writer as real data. It covers both row shapes: a description
// alone (count 1) and an identifier with a description (count 2).
std::string cNotarius::mSampleUBS_TRANSFER(std::string_view ns) {
    Queue<tqUBSTransfer> l;
    auto row = [&](const char* kind, std::string_view type, std::string_view id, std::string_view desc) {
        tqUBSTransfer r;
        r.LTYPE = kind;
        r.SZTYPE = type;
        r.SZID = id;
        r.SZDESC = desc;
        r.LCOUNT = id.empty() ? 1 : 2;
        l.add(r);
    };
    row("1", kVehicles, "XTA21099043512345", "Легковой автомобиль ВАЗ 21099, 2004 г.в.");
    row("1", kVehicles, "X9F4XXEED47B12345", "Грузовой фургон Ford Transit, 2007 г.в.");
    row("2", "Иное имущество", "", "Станок токарный 16К20");
    row("2", "Иное имущество", "ИНВ-0042", "Погрузчик вилочный");
    row("2", "Иное имущество", "", "Товары в обороте: мебель офисная");
    return mList2UBS_TRANSFER(l, ns, 64 * 1024);
}

} // namespace tq
