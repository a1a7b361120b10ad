/*
 * Reads one 390-P message from its XML text into gFTS390p_File. mParseXML turns the text into a
 * flat tag queue, finds the first entry that names a message kind and lets Reader walk the queue
 * from there, one method for each nested element, all sharing one position. Unknown tags are
 * collected as errors and leave the message usable, while a broken value, a repeated item or a
 * second message counts as damage and empties the whole group except its errors. The rest makes
 * new identifiers and frees the lists.
 */
#include "regulators/customs/fts390/fts390_message.h"

#include "common/tcio.h"
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/field_checks.h"
#include "platform/ui_port.h"

#include <cstdlib>
#include <functional>
#include <set>

namespace tq::modules::customs {

namespace {

// The root tags by which a message is recognised; the one found becomes SZTIPINF. mParseXML has
// readers for four of them: "Подтверждение" and "Уведомление" are recognised by kind and their
// fields are not filled.
const char* const kKinds[] = {"РешПриост",     "РешОтмена", "Квитанция",
                              "Подтверждение", "Извещение", "Уведомление"};

// Gives -1 when the text is too short or holds anything but digits there, so 0 stays a real value.
// For "2024-03-05", position 5 and count 2 give 3.
int digitsOf(std::string_view s, std::size_t from, std::size_t count) {
    if (s.size() < from + count)
        return -1;
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// yyyy-mm-dd at the start of a date-time: its day number, 0 when it is none.
int32_t dateOfIso(std::string_view s) {
    // The separators are looked at after the numbers on purpose: a day that is not -1 proves at
    // least ten characters, so s[4] and s[7] exist.
    const int y = digitsOf(s, 0, 4), m = digitsOf(s, 5, 2), d = digitsOf(s, 8, 2);
    if (y < 0 || m < 0 || d < 0 || s[4] != '-' || s[7] != '-')
        return 0;
    return dateFromYmd(y, m, d);
}

// hh:mm:ss from the 12th character: the runtime's time, 0 when it is none.
int32_t timeOfIso(std::string_view s) {
    // Works the same way: valid seconds prove 19 characters, which makes reading s[13] and s[16]
    // valid. In "2024-03-05T14:07:09" the hours start at index 11.
    const int h = digitsOf(s, 11, 2), m = digitsOf(s, 14, 2), sec = digitsOf(s, 17, 2);
    if (h < 0 || m < 0 || sec < 0 || h > 23 || m > 59 || sec > 59 || s[13] != ':' || s[16] != ':')
        return 0;
    return clockFromHms(h, m, sec);
}

// A date and time yyyy-mm-ddThh:mm:ss that names a real day and time (the 11th character is
// not looked at).
bool realDateTime(std::string_view s) {
    // The day number is 0 for a day the calendar does not have (30 February).
    if (s.size() < 19 || dateOfIso(s) == 0)
        return false;
    // The time is tested again here instead of calling timeOfIso, whose 0 does not tell a bad time
    // by itself.
    const int h = digitsOf(s, 11, 2), mi = digitsOf(s, 14, 2), sec = digitsOf(s, 17, 2);
    return h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && sec >= 0 && sec <= 59 && s[13] == ':' &&
           s[16] == ':';
}

// A sum as the format writes it: leading blanks, whole roubles in digits and at most two
// digits of kopecks after a point; no sign, no exponent.
bool plainSum(std::string_view s) {
    // "  1500.5" and "1500" pass; "1500.", ".50", "1,5", "-3" and "1.500" do not. Blanks are
    // allowed in front only, since one at the end fails the digit test.
    const std::size_t from = s.find_first_not_of(' ');
    if (from == std::string_view::npos)
        return false;
    s.remove_prefix(from);
    const std::size_t point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    const std::string_view part =
        point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    // True for an empty text as well, which is why both parts are also tested for being empty.
    const auto digits = [](std::string_view v) {
        return v.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return !whole.empty() && whole.size() <= 18 && digits(whole) &&
           (point == std::string_view::npos || (!part.empty() && part.size() <= 2 && digits(part)));
}

// Walks the tag queue of one message: each element reader takes the position of its element
// and leaves it on the element's last entry.
class Reader {
public:
    // Keeps references to the queue and the error list, so both must outlive the reader. One
    // reader serves one message, because the damage it records is never reset.
    Reader(const tqXML& q, Fts390Errors& errors) : q_(q), errors_(errors) {}

    // An item of an element: true when the reader knows the tag.
    using Item = std::function<bool(std::string_view tag, std::size_t& pos)>;

    // The scheme of every element: its name checked (unless empty), every entry inside it given
    // to `item`, unknown ones listed as errors. 0 read, -1 no entry, -2 another element.
    int element(std::size_t& pos, std::string_view name, const Item& item) {
        // The position moves by reference through all nested readers. With an element of level 2
        // at entry 5 and levels 3, 4, 3, 2 after it, the walk takes entries 6 to 8 and stops with
        // the position at 8. The sign of a level is ignored.
        if (!q_.has(pos))
            return -1;
        // The position is not moved on this path, and the user is shown which element was found
        // and which was expected.
        if (!name.empty() && q_.name(pos) != name) {
            message("Файл не прочитан",
                "Файл не прочитан: на месте элемента \"" + std::string(q_.name(pos)) +
                    "\" ожидается элемент \"" + std::string(name) +
                    "\".||Подробности: Ожидаем " + std::string(name));
            return -2;
        }
        const std::string own(q_.name(pos));
        const int level = std::abs(q_.level(pos));
        // The items the format allows once: a second one makes the message ambiguous.
        std::set<std::string, std::less<>> seen;
        while (q_.has(pos + 1)) {
            ++pos;
            // An entry of the same or an outer level belongs to somebody else. Stepping back
            // leaves it for the caller, whose own loop moves forward by one before it looks.
            if (std::abs(q_.level(pos)) <= level) {
                --pos;
                break;
            }
            const std::string_view tag = q_.name(pos);
            // The item handler may move the position past a nested element, but `tag` still names
            // the item itself. Known tags are counted after they were read, so a repeated one has
            // already overwritten its field; the damage recorded for it discards the message.
            // "Счет" is exempt because a decision may list several accounts.
            if (!item(tag, pos))
                addError(own, tag);
            else if (tag != "Счет" && !seen.emplace(tag).second && damage_.empty())
                damage_ = "Обработка " + own + ". Тэг повторён: \"" + std::string(tag) + "\"";
        }
        return 0;
    }

    // Why the message cannot be taken (empty when it can).
    const std::string& damage() const { return damage_; }
    // The first reason is kept and later ones are dropped, because mParseXML reports a single line
    // of damage.
    void setDamage(std::string text) {
        if (damage_.empty())
            damage_ = std::move(text);
    }

    // A value stored into its field: one longer than the field is refused, never cut.
    template <std::size_t N> void put(cstring<N>& field, std::string_view tag, std::string v) {
        // The limit is N - 1 characters, so a cstring<3> takes two. The field is assigned even
        // after a refusal, which does no harm because damage makes mParseXML clear the whole
        // group.
        refuse(checks::length(tag, v, N - 1));
        field = v;
    }

    // A value that breaks its format makes the message one that cannot be taken.
    void refuse(const std::string& why) {
        if (!why.empty())
            setDamage("Значение не по формату. " + why);
    }

    // The whole value of the entry (not cut at the queue's 254 characters).
    std::string value(std::size_t pos, bool decode = false) const {
        // Decoding is asked for where the value is free text, such as names of organisations or
        // addresses; codes, numbers and dates are taken as they stand.
        const std::string_view v = q_[pos].value();
        return decode ? cXML::decodeEntities(v) : std::string(v);
    }

    // An unknown tag is reported and does not stop the reading. The line is cut at 254 characters.
    void addError(std::string_view element, std::string_view tag) {
        std::string text = "Обработка " + std::string(element) + ". Тэг не обработан: \"" +
                           std::string(tag) + "\"";
        if (text.size() > 254)
            text.resize(254);
        errors_.push_back(std::move(text));
    }

    // ---- The element readers ----

    int header(std::string_view tag, std::size_t pos, tqReshHeader& h, bool& known) {
        // Reads the items both decisions carry on their root element. `known` tells the caller
        // whether the tag was one of them; the return value is 0 in either case and says nothing.
        known = true;
        if (tag == "xmlns")
            put(h.SZXMLNS, tag, value(pos));
        else if (tag == "ИдРеш")
            put(h.SZIDRESH, tag, value(pos));
        else if (tag == "ВерсПрог")
            put(h.SZVERSPROG, tag, value(pos));
        else if (tag == "ТелОтпр")
            put(h.SZTELOTPR, tag, value(pos));
        else if (tag == "ДолжнОтпр")
            put(h.SZDOLJOTPR, tag, value(pos));
        else if (tag == "ФамОтпр")
            put(h.SZFAMOTPR, tag, value(pos));
        else
            known = false;
        return 0;
    }

    int reshPriost(std::size_t& pos, tqReshPriost& g) {
        g = tqReshPriost{};
        // The header items are tried first and the nested decision after them. The comma
        // expression drops the result of the nested reader and answers true: the tag is known even
        // if its content was found damaged.
        return element(pos, "РешПриост", [&](std::string_view tag, std::size_t& p) {
            bool known = false;
            header(tag, p, g.GHEADER, known);
            if (!known && tag == "Решение")
                return reshenieTpo(p, g.GRESHENIE_TPO), true;
            return known;
        });
    }

    int reshOtmena(std::size_t& pos, tqReshOtmena& g) {
        g = tqReshOtmena{};
        return element(pos, "РешОтмена", [&](std::string_view tag, std::size_t& p) {
            bool known = false;
            header(tag, p, g.GHEADER, known);
            if (!known && tag == "Решение")
                return reshenieToo(p, g.GRESHENIE_TOO), true;
            return known;
        });
    }

    // The office, its head, the bank, the payer and the accounts, as both decisions hold them.
    bool parties(std::string_view tag, std::size_t& p, tqDecisionParties& g) {
        // Called last by both decision readers, after their own tags, so its false is what finally
        // marks a tag as unknown.
        if (tag == "СведТО")
            svedTo(p, g.GSVEDTO);
        else if (tag == "ФИОРук")
            fio(p, g.GFIORUK);
        else if (tag == "Банк")
            bank(p, g.GBANK);
        else if (tag == "СведПл")
            svedPl(p, g.GSVEDPL);
        else if (tag == "Счет")
            schet(p, g.PQSCHET);
        else
            return false;
        return true;
    }

    int reshenieTpo(std::size_t& pos, tqResheniePriost& r) {
        r = tqResheniePriost{};
        // Puts each item into its field as it comes and leaves the checks until after the element,
        // as the items may arrive in any order.
        int rc = element(pos, "Решение", [&](std::string_view tag, std::size_t& p) {
            if (tag == "НомРешПр")
                put(r.SZNOMRESHPR, tag, value(p));
            else if (tag == "ДатаРешПр")
                put(r.SZDATARESHPR, tag, value(p));
            else if (tag == "Обстоят")
                put(r.SZOBSTOJAT, tag, value(p, true));
            else if (tag == "СумВзыск")
                put(r.SZSUMVZYSK, tag, value(p));
            else if (tag == "НомТреб")
                put(r.SZNOMTREB, tag, value(p));
            else if (tag == "ДатаТреб")
                put(r.SZDATATREB, tag, value(p));
            else if (tag == "НомРешВзыск")
                put(r.SZNOMRESHVZYSK, tag, value(p));
            else if (tag == "ДатаРешВзыск")
                put(r.SZDATARESHVZYSK, tag, value(p));
            else if (tag == "СпецЗван")
                put(r.SZSPECZVAN, tag, value(p, true));
            else
                return parties(tag, p, r);
            return true;
        });
        refuse(checks::date("ДатаРешПр", r.SZDATARESHPR.view()));
        refuse(checks::date("ДатаТреб", r.SZDATATREB.view()));
        refuse(checks::date("ДатаРешВзыск", r.SZDATARESHVZYSK.view()));
        // Has to follow the whole element: the accounts are checked together with the bank's BIC,
        // and "Банк" may stand after the accounts in the text.
        accounts(r);
        const std::string_view sum = r.SZSUMVZYSK.view();
        // A missing sum is allowed, and the mail shows it as the whole amount. One made of blanks
        // alone is not empty and fails as damage.
        if (!sum.empty() && !plainSum(sum))
            setDamage("Обработка Решение. Сумма не по формату: \"" + std::string(sum) + "\"");
        // FSZSUMVZYSK is the sum without its leading blanks: "  500.00" gives "500.00". The test
        // for npos is needed because substr would throw on that position.
        const std::size_t first = sum.find_first_not_of(' ');
        r.FSZSUMVZYSK = first == std::string_view::npos ? std::string_view() : sum.substr(first);
        return rc;
    }

    // Every account of a decision against the bank's BIC.
    void accounts(const tqDecisionParties& r) {
        for (const tqFts390Schet& s : r.PQSCHET)
            refuse(checks::account("НомСч", s.SZNOMSCH.view(), r.GBANK.SZBIK.view()));
    }

    int reshenieToo(std::size_t& pos, tqReshenieOtmena& r) {
        r = tqReshenieOtmena{};
        // The type of decision also fills its description at once, through mVidResh_Desc, so the
        // code and its text always come from the same item.
        const int rc = element(pos, "Решение", [&](std::string_view tag, std::size_t& p) {
            if (tag == "НомРешОт")
                put(r.SZNOMRESHOT, tag, value(p));
            else if (tag == "ДатаРешОт")
                put(r.SZDATARESHOT, tag, value(p));
            else if (tag == "НомРешВзыск")
                put(r.SZNOMRESHVZYSK, tag, value(p));
            else if (tag == "ДатаРешВзыск")
                put(r.SZDATARESHVZYSK, tag, value(p));
            else if (tag == "НомРешПр")
                put(r.SZNOMRESHPR, tag, value(p));
            else if (tag == "ДатаРешПр")
                put(r.SZDATARESHPR, tag, value(p));
            else if (tag == "ВидРеш")
                put(r.SZVIDRESH, tag, value(p)), r.SZVIDRESH_DESC = mVidResh_Desc(r.SZVIDRESH.view());
            else if (tag == "СпецЗван")
                put(r.SZSPECZVAN, tag, value(p, true));
            else
                return parties(tag, p, r);
            return true;
        });
        refuse(checks::date("ДатаРешОт", r.SZDATARESHOT.view()));
        refuse(checks::date("ДатаРешВзыск", r.SZDATARESHVZYSK.view()));
        refuse(checks::date("ДатаРешПр", r.SZDATARESHPR.view()));
        // The same two codes that mVidResh_Desc can describe; a new code has to be added in both
        // places.
        refuse(checks::code("ВидРеш", r.SZVIDRESH.view(), {"1", "2"}));
        accounts(r);
        return rc;
    }

    int svedTo(std::size_t& pos, tqSvedTo& g) {
        g = tqSvedTo{};
        return element(pos, "СведТО", [&](std::string_view tag, std::size_t& p) {
            if (tag == "КодТО")
                put(g.SZKODTO, tag, value(p));
            else if (tag == "НаименТО")
                put(g.SZNAIMENTO, tag, value(p, true));
            else if (tag == "НаселПункт")
                put(g.SZNASELPUNKT, tag, value(p, true));
            else
                return false;
            return true;
        });
    }

    // Serves "ФИОРук" and "ФИОФЛ" alike: the name is not checked.
    int fio(std::size_t& pos, tqFio& g) {
        g = tqFio{};
        // The empty name switches off the name check in element, and the error lines still show
        // the real tag, since they use the name found in the queue.
        return element(pos, {}, [&](std::string_view tag, std::size_t& p) {
            if (tag == "Фамилия")
                put(g.SZFAMILIA, tag, value(p));
            else if (tag == "Имя")
                put(g.SZIMY, tag, value(p));
            else if (tag == "Отчество")
                put(g.SZOTCHESTVO, tag, value(p));
            else
                return false;
            return true;
        });
    }

    int bank(std::size_t& pos, tqBank& g) {
        g = tqBank{};
        const int rc = element(pos, "Банк", [&](std::string_view tag, std::size_t& p) {
            if (tag == "БИК")
                put(g.SZBIK, tag, value(p));
            else if (tag == "НаимБ")
                put(g.SZNAIMB, tag, value(p, true));
            else if (tag == "НомФ")
                put(g.SZNOMF, tag, value(p));
            else
                return false;
            return true;
        });
        refuse(checks::bic("БИК", g.SZBIK.view()));
        return rc;
    }

    int svedPl(std::size_t& pos, tqSvedPl& g) {
        g = tqSvedPl{};
        // Whichever payer element is present sets FPL, and code using the payer must look at FPL
        // before it picks GPLATUL or GPLATFL.
        return element(pos, "СведПл", [&](std::string_view tag, std::size_t& p) {
            if (tag == "ПлатЮЛ")
                g.FPL = 1, platUl(p, g.GPLATUL);
            else if (tag == "ПлатФЛ")
                g.FPL = 2, platFl(p, g.GPLATFL);
            else if (tag == "АдресПлат")
                adresPlat(p, g.GADRESPLAT);
            else
                return false;
            return true;
        });
    }

    int platUl(std::size_t& pos, tqPlatUl& g) {
        g = tqPlatUl{};
        const int rc = element(pos, "ПлатЮЛ", [&](std::string_view tag, std::size_t& p) {
            if (tag == "ИННЮЛ")
                put(g.SZINNUL, tag, value(p));
            else if (tag == "НаимЮЛ")
                put(g.SZNAIMUL, tag, value(p, true));
            else if (tag == "КППЮЛ")
                put(g.SZKPPUL, tag, value(p));
            else
                return false;
            return true;
        });
        // The tax number of an organisation has 10 digits and that of an individual 12, hence the
        // different lengths here and in platFl.
        refuse(checks::innOf("ИННЮЛ", g.SZINNUL.view(), 10));
        refuse(checks::kpp("КППЮЛ", g.SZKPPUL.view()));
        return rc;
    }

    int platFl(std::size_t& pos, tqPlatFl& g) {
        g = tqPlatFl{};
        const int rc = element(pos, "ПлатФЛ", [&](std::string_view tag, std::size_t& p) {
            if (tag == "ИННФЛ")
                put(g.SZINNFL, tag, value(p));
            else if (tag == "ФИОФЛ")
                fio(p, g.GFIOFL);
            else
                return false;
            return true;
        });
        refuse(checks::innOf("ИННФЛ", g.SZINNFL.view(), 12));
        return rc;
    }

    int adresPlat(std::size_t& pos, tqAdresPlat& g) {
        g = tqAdresPlat{};
        const int rc = element(pos, "АдресПлат", [&](std::string_view tag, std::size_t& p) {
            if (tag == "Индекс")
                put(g.SZINDEX, tag, value(p));
            else if (tag == "КодРегиона")
                put(g.SZKODREGION, tag, value(p));
            else if (tag == "Район")
                put(g.SZRAION, tag, value(p, true));
            else if (tag == "Город")
                put(g.SZGOROD, tag, value(p, true));
            else if (tag == "НаселПункт")
                put(g.SZNASELPUNKT, tag, value(p, true));
            else if (tag == "Улица")
                put(g.SZULITSA, tag, value(p, true));
            else if (tag == "Дом")
                put(g.SZDOM, tag, value(p));
            else if (tag == "Корпус")
                put(g.SZKORPUS, tag, value(p));
            else if (tag == "Квартира")
                put(g.SZKVARTIRA, tag, value(p));
            else
                return false;
            return true;
        });
        // The postal index is checked for 6 digits and the region code for 2; the other parts of
        // the address have no check but their field length.
        refuse(checks::digits("Индекс", g.SZINDEX.view(), 6));
        refuse(checks::digits("КодРегиона", g.SZKODREGION.view(), 2));
        return rc;
    }

    // An account is kept only when it has a number.
    int schet(std::size_t& pos, std::vector<tqFts390Schet>& list) {
        // The account is built apart and appended only when it was read and its number is more
        // than blanks, so the later account check does not meet entries without a number.
        tqFts390Schet s;
        int rc = element(pos, "Счет", [&](std::string_view tag, std::size_t& p) {
            if (tag == "НомСч")
                put(s.SZNOMSCH, tag, value(p));
            else if (tag == "ВидСч")
                put(s.SZVIDSCH, tag, value(p));
            else
                return false;
            return true;
        });
        if (rc == 0 && s.SZNOMSCH.view().find_first_not_of(' ') != std::string_view::npos)
            list.push_back(s);
        return rc;
    }

    // The check-result items of a notice and of a receipt.
    template <class G> bool checkItem(cEXD_FTS390p& h, std::string_view tag, std::size_t p, G& g) {
        // One template serves the notice and the receipt through their equally named fields. False
        // leaves the tag to the caller, which then tries the items of its own kind.
        if (tag == "xmlns")
            put(g.SZXMLNS, tag, value(p));
        else if (tag == "ИмяФайла")
            put(g.SZIMAFAILA, tag, value(p));
        else if (tag == "КодРезПроверки") {
            put(g.SZKODREZPROVERKI, tag, value(p));
            // The handler leaves the text alone for an unknown code, so the buffer starts with the
            // description already in the field and that description then stays.
            std::string text = g.SZKODREZPROVERKI_DESC.str();
            h.mRezProverkiText(g.SZKODREZPROVERKI.view(), text);
            g.SZKODREZPROVERKI_DESC = text;
        } else if (tag == "ДатаВремяПроверки")
            put(g.SZDATAVREMYAPROVERKI, tag, value(p));
        else
            return false;
        return true;
    }

    int izv(cEXD_FTS390p& h, std::size_t& pos, tqIzv& g) {
        g = tqIzv{};
        int rc = element(pos, "Извещение", [&](std::string_view tag, std::size_t& p) {
            if (checkItem(h, tag, p, g))
                return true;
            if (tag == "ИдИзв")
                put(g.SZIDIZV, tag, value(p));
            else if (tag == "Пояснение")
                put(g.SZPOYASNENIA, tag, value(p));
            else if (tag == "ДатаВремяПериода")
                put(g.SZDATAVREMYAPERIODA, tag, value(p));
            else
                return false;
            return true;
        });
        checkDateTime("Извещение", g.SZDATAVREMYAPROVERKI.view());
        // Both stay 0 when the check time is absent, which is no damage. From
        // "2024-03-05T14:07:09" the date comes from the first ten characters and the time from the
        // twelfth on.
        g.LDATE = dateOfIso(g.SZDATAVREMYAPROVERKI.view());
        g.LTIME = timeOfIso(g.SZDATAVREMYAPROVERKI.view());
        // Code "01" is the one positive result; the receipt below follows the same rule.
        g.FOK = g.SZKODREZPROVERKI == "01";
        return rc;
    }

    int kvit(cEXD_FTS390p& h, std::size_t& pos, tqKvit& g) {
        g = tqKvit{};
        int rc = element(pos, "Квитанция", [&](std::string_view tag, std::size_t& p) {
            if (checkItem(h, tag, p, g))
                return true;
            if (tag == "ИдКвит")
                put(g.SZIDKVIT, tag, value(p));
            else
                return false;
            return true;
        });
        checkDateTime("Квитанция", g.SZDATAVREMYAPROVERKI.view());
        g.FOK = g.SZKODREZPROVERKI == "01";
        // Code and description in one text, which the intake shows as the result of the receipt.
        // It is composed after the element has been read, because it needs both fields.
        g.SZREZULTAT = g.SZKODREZPROVERKI.str() + " " + g.SZKODREZPROVERKI_DESC.str();
        return rc;
    }

    void checkDateTime(std::string_view element, std::string_view v) {
        // An absent value passes; one that is present must be a real day and time, so
        // "2024-02-30T10:00:00" makes the message damaged.
        if (!v.empty() && !realDateTime(v))
            setDamage("Обработка " + std::string(element) + ". Дата и время не по формату: \"" +
                      std::string(v) + "\"");
    }

private:
    const tqXML& q_;
    Fts390Errors& errors_;
    // Empty means that the message can be taken; mParseXML reads it once, after the element
    // readers have finished.
    std::string damage_;
};

} // namespace

// Any other code gives an empty text; the reader refuses such a decision by its own check of the
// code.
std::string mVidResh_Desc(std::string_view code) {
    if (code == "1")
        return "об отмене приостановления операций по счетам (счету) плательщика таможенных "
               "пошлин, налогов в банке; ";
    if (code == "2")
        return "об отмене приостановления операций по счетам плательщика таможенных пошлин, "
               "налогов в банке в части превышения суммы, указанной в решении о приостановлении";
    return {};
}

// Empties the four lists and leaves the other fields as they are, so the kind and the header are
// still there afterwards.
int mFree_gFile(gFTS390p_File& g) {
    g.GTPO.GRESHENIE_TPO.PQSCHET.clear();
    g.GTOO.GRESHENIE_TOO.PQSCHET.clear();
    g.GPB.PQREZPROVERKI.clear();
    g.GBUV.PQFILIALS.clear();
    return 0;
}

int mParseXML(cEXD_FTS390p& handler, std::string_view text, gFTS390p_File& g) {
    mFree_gFile(g);
    g = gFTS390p_File{};
    // The text ends at its first zero byte; one followed by anything but zeros is damage.
    const std::size_t nul = text.find('\0');
    // "<a/>" followed by zeros alone is read as "<a/>". With any other character after the first
    // zero, the document is not parsed at all and the error names position 5, counted from one.
    bool inner = false;
    if (nul != std::string_view::npos) {
        inner = text.find_first_not_of('\0', nul) != std::string_view::npos;
        text = text.substr(0, nul);
    }
    cXML x;
    x.FSTRICT = 1; // received: well-formed or refused
    x.FXML = 1;    // long values whole
    tqXML q;
    // A text with an inner zero byte skips the parser, so the test below has to look at `inner` as
    // well as at the parser's answer.
    const int parsed = inner ? 0 : x.mBuff2XML(q, "", text, "");
    if (inner || parsed < 0) {
        // A message read in part is none: the group stays cleared and the kind empty.
        std::string why = "Сообщение не прочитано: ";
        if (inner)
            why += "в тексте нулевой байт, позиция " + std::to_string(nul + 1);
        else if (x.PQXMLERROR && x.PQXMLERROR->records() > 0)
            why += x.PQXMLERROR->get(1)->DESC.view();
        else
            why += "документ повреждён";
        // The errors are the one thing left in the group: SZTIPINF stays empty, and callers take
        // that as the sign of an unread message.
        g.errors.push_back(why.substr(0, 254));
        x.mFreeQueue(q);
        handler.mShowErrors(g.errors);
        return 0;
    }
    Reader r(q, g.errors);
    // Queue positions run from 1 to records() inclusive. Entries in front of the message, such as
    // an outer element, are passed over until a tag equals one of the kinds.
    for (std::size_t pos = 1; pos <= q.records(); ++pos) {
        const std::string_view tag = q.name(pos);
        const char* kind = nullptr;
        for (const char* k : kKinds)
            if (tag == k)
                kind = k;
        if (!kind)
            continue;
        g.SZTIPINF = kind;
        const std::string_view k(kind);
        // Remembered because the readers move `pos` to the end of the message. The search for a
        // second message starts right behind this entry, so one nested inside the first is found
        // as well as one after it.
        const std::size_t start = pos;
        if (k == "РешПриост")
            r.reshPriost(pos, g.GTPO);
        else if (k == "РешОтмена")
            r.reshOtmena(pos, g.GTOO);
        else if (k == "Квитанция")
            r.kvit(handler, pos, g.GKVT);
        else if (k == "Извещение")
            r.izv(handler, pos, g.GIZV);
        // One message to a document: a second one would be read as none or replace the first.
        for (std::size_t rest = start + 1; rest <= q.records(); ++rest)
            for (const char* other : kKinds)
                if (q.name(rest) == other)
                    r.setDamage("Обработка " + std::string(k) + ". Второе сообщение в файле: \"" +
                                std::string(other) + "\"");
        // Leaves the outer loop after the first message; whatever follows has just been searched
        // for further kinds.
        break;
    }
    if (!r.damage().empty()) {
        mFree_gFile(g);
        // The errors are moved out before the group is replaced, otherwise they would be lost with
        // it. The damage is added behind them, cut to 254 characters, and the kind is empty again,
        // so a damaged message looks like an unread one.
        Fts390Errors errors = std::move(g.errors);
        g = gFTS390p_File{};
        errors.push_back(r.damage().substr(0, 254));
        g.errors = std::move(errors);
    }
    x.mFreeQueue(q);
    handler.mShowErrors(g.errors);
    return 0;
}

int mNewGUID(std::string& out, std::size_t width) {
    char hex[64] = {};
    tcIO io;
    io.mNewGUIDHex(hex, sizeof hex);
    const std::string d(hex);
    std::string id;
    // 32 hex digits are grouped as 8-4-4-4-12: "00112233445566778899aabbccddeeff" becomes
    // "00112233-4455-6677-8899-aabbccddeeff". With fewer digits the result is empty, and the
    // answer is 1 even then.
    if (d.size() >= 32)
        id = d.substr(0, 8) + "-" + d.substr(8, 4) + "-" + d.substr(12, 4) + "-" + d.substr(16, 4) +
             "-" + d.substr(20, 12);
    // The whole identifier has 36 characters; a smaller width keeps its beginning, so 8 gives the
    // first group alone.
    out = id.substr(0, width);
    return 1;
}

int mSetNewID(gFTS390p_File& g) {
    std::string id;
    mNewGUID(id);
    // The kind decides which field gets the identifier, so SZTIPINF must be set before the call.
    // With an empty or unknown kind nothing in the group changes.
    const std::string_view k = g.SZTIPINF.view();
    if (k == "РешПриост")
        g.GTPO.GHEADER.SZIDRESH = id;
    else if (k == "РешОтмена")
        g.GTOO.GHEADER.SZIDRESH = id;
    else if (k == "Квитанция")
        g.GKVT.SZIDKVIT = id;
    else if (k == "Извещение")
        g.GIZV.SZIDIZV = id;
    else if (k == "Подтверждение")
        g.GPB.SZIDPODTV = id;
    else if (k == "Уведомление")
        g.GBUV.SZIDUVED = id;
    return 0;
}

} // namespace tq::modules::customs
