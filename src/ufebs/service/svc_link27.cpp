// The recalls of presented payments (ED275) and the notices of their results (ED276) on the
// workplace's "На оплату" tab, completed with the payment requirement or collection order they
// concern: found in the loaded day, or read from the file another day's index names.
#include "ufebs/core/held_messages.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/service/svc_service.h"
#include "ufebs/workplace/day_index.h"
#include "ufebs/workplace/workplace_rows.h"
#include "ufebs/workplace/workplace_text.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace tq {

namespace {

// A message key; the author is compared as text, whatever digits it holds.
using Key = std::tuple<std::string, int32_t, int32_t>;

Key recallKeyOf(const gEDRef& r) {
    return {r.EDAUTHOR.str(), r.EDDATE, r.EDNO};
}
template <class T> bool same(const T& r, const Key& k) {
    return r.EDAUTHOR.view() == std::get<0>(k) && r.EDDATE == std::get<1>(k) &&
           r.EDNO == std::get<2>(k);
}

class Linker {
public:
    explicit Linker(cUFEBC& u) : u_(u) {}

    // The recall an ED276 answers: the day's, else the one its day's file holds (each file read
    // once per run, a miss too).
    std::optional<gED275> recall(const gEDRef& initial) {
        const Key k = recallKeyOf(initial);
        if (initial.EDDATE == u_.LDATE) {
            if (auto* l = u_.PQof<gED275>("ED275"))
                for (const gED275& r : *l)
                    if (same(r, k))
                        return r;
            HeldMessages::say(
                "", "ED275 не найдено в текущем дне.|Загрузите день и попробуйте еще раз.");
            return std::nullopt;
        }
        auto it = recalls_.find(k);
        if (it == recalls_.end()) {
            std::optional<gED275> found;
            cUFEBC day;
            if (DayIndex(u_).mReadIndexedFile(std::get<0>(k), initial.EDDATE, initial.EDNO, day) ==
                0)
                if (auto* l = day.PQof<gED275>("ED275"))
                    for (const gED275& r : *l)
                        if (same(r, k)) {
                            found = r;
                            break;
                        }
            it = recalls_.emplace(k, std::move(found)).first;
        }
        if (!it->second)
            HeldMessages::say("", "Отзыв ED275 для этого документа не найден в дне.||Подробности: "
                                  "gED275 не найдено!");
        return it->second;
    }

    // The requirement (ED113) or collection order (ED114) a recall names; fills the row.
    void requirement(const gEDRef& ref, tq113_114& row) {
        const Key k = recallKeyOf(ref);
        const tqED1__* found = nullptr;
        tqED1__ read;
        if (ref.EDDATE == u_.LDATE) {
            for (const tqED1__& e : *u_.PQED11_)
                if ((e.ED_TYPE == 113 || e.ED_TYPE == 114) && same(e, k)) {
                    found = &e;
                    break;
                }
            if (!found) {
                HeldMessages::say(
                    "", "ED11_ не найдено в текущем дне.|Загрузите день и попробуйте еще раз.");
                return;
            }
        } else {
            // Read for this row alone: another day's payments are not kept.
            if (DayIndex(u_).mFindEDInDayIndex(std::get<0>(k), ref.EDDATE, ref.EDNO, read) == 0 &&
                (read.ED_TYPE == 113 || read.ED_TYPE == 114) && same(read, k))
                found = &read;
            if (!found) {
                HeldMessages::say("", "Платежный документ, на который ссылается ответ, не найден в "
                                      "дне.||Подробности: gED11 не найдено!|EDAuthor = \"" +
                                          ref.EDAUTHOR.str() +
                                          "\", EDDate = \"" + wp::dmy(ref.EDDATE) +
                                          "\", EDNo = \"" + std::to_string(ref.EDNO) + "\"");
                return;
            }
        }
        row.EDTYPE = found->ED_TYPE;
        row.SZPAYER = found->PAYERNAME.view();
        row.SZPAYEE = found->PAYEENAME.view();
        row.SZNOTE = found->PURPOSE.view();
        row.SUM = found->SUM;
        row.ORDER_EDNO = found->EDNO;
        row.ORDER_EDDATE = found->EDDATE;
        row.ORDER_EDAUTHOR = found->EDAUTHOR.view();
    }

private:
    cUFEBC& u_;
    std::map<Key, std::optional<gED275>> recalls_;
};

} // namespace

int svcLinkED27_ToED11_(cUFEBC& u, Queue<tq113_114>& list) {
    // What the linking could not find is told once the day's lock is let go (by the outermost
    // holder that opened a hold: the day load's).
    HeldMessages held;
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    auto* l275 = u.PQof<gED275>("ED275");
    auto* l276 = u.PQof<gED276>("ED276");
    if ((!l275 || l275->empty()) && (!l276 || l276->empty()))
        return 0;
    Linker link(u);
    for (tq113_114& row : list) {
        const std::size_t at = row.PTR > 0 ? static_cast<std::size_t>(row.PTR) - 1 : SIZE_MAX;
        if (row.SZTYPE.view() == "275") {
            if (l275 && at < l275->size())
                link.requirement((*l275)[at].GEDREFID, row);
        } else if (row.SZTYPE.view() == "276") {
            if (!l276 || at >= l276->size())
                continue;
            if (const std::optional<gED275> recall = link.recall((*l276)[at].GINITIALED))
                link.requirement(recall->GEDREFID, row);
        }
    }
    return 0;
}

} // namespace tq
