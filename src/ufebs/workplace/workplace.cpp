#include "ufebs/workplace/workplace.h"

#include "platform/not_available.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_codes.h"
#include "ufebs/core/ufebs_sending.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/incoming/workplace_services.h"
#include "ufebs/workplace/antidrop.h"
#include "ufebs/workplace/day_index.h"
#include "ufebs/workplace/day_instances.h"
#include "ufebs/workplace/day_tabs.h"
#include "ufebs/workplace/ed244_answer.h"
#include "ufebs/workplace/ed274_list.h"
#include "ufebs/workplace/ed_history.h"
#include "ufebs/workplace/ed_pick.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/pnu_list.h"
#include "ufebs/workplace/workplace_actions.h"
#include "ufebs/workplace/workplace_day_actions.h"
#include "ufebs/workplace/workplace_print.h"
#include "ufebs/workplace/workplace_windows.h"

#include <mutex>
#include <string>

namespace tq {

namespace {

void notInThisVersion(std::string_view what) {
    message(what, "Функция в этой версии программы недоступна.", Icon::Warning);
}

class Workplace final : public UfebsWorkplace {
public:
    int mainWindow(cUFEBC& u, int onlyUfebs) override {
        WorkplaceWindows* w = WorkplaceWindows::bound();
        if (!w)
            return UFEBS_NOT_AVAILABLE;
        return w->mainWindow(u, onlyUfebs);
    }
    int loadDayInstance(cUFEBC& master, int32_t date, int ask) override {
        return DayInstances(master).mLoadDayInstance(date, ask);
    }
    int loadDayIndex(cUFEBC& master, int32_t date, std::vector<tqEDDay>& list) override {
        const int r = DayIndex(master).mLoadDayIndex(date, list);
        return r == -2 ? 254 : r;
    }
    int history(cUFEBC& u, std::string_view type, std::string_view author, int32_t date,
                int32_t no) override {
        gEDRef ref;
        ref.EDNO = no;
        ref.EDDATE = date;
        ref.EDAUTHOR = author;
        Queue<tqEDLog> log;
        EdHistory h(u);
        if (edRegistry().listedPayment(type))
            h.mGetEPDHistory(ref, log);
        else
            h.mGetEDHistory(ref, log);
        if (WorkplaceWindows* w = WorkplaceWindows::bound())
            w->historyWindow(u, ref, log);
        return 0;
    }
    int selectED2xx(cUFEBC& u, std::string_view type, int flags, gEDRef& key, gEDRef* second,
                    std::string* code) override {
        if (!EdPick2xx::known(type)) {
            message("Внимание!", "Поиск " + std::string(type) + " не прописан", Icon::Warning);
            return -1;
        }
        WorkplaceWindows* w = WorkplaceWindows::bound();
        return w ? w->selectED2xxWindow(u, type, flags, key, second, code) : 0;
    }
    int printED(cUFEBC& u, const std::vector<gEDRef>& refs) override {
        return tq::printED(u, refs);
    }
};

// A creation button: the type's creation window, or the "not in this version" box while no
// library has registered one.
WorkplaceActions::Fn createOf(const char* type) {
    return [type](cUFEBC& u) {
        const int r = edRegistry().create(u, type);
        if (r == UFEBS_NOT_AVAILABLE)
            notInThisVersion(type);
        return r;
    };
}

// The test-message selection with a type preset (`lock`: the type cannot be changed).
WorkplaceActions::Fn selectTest(const char* type, int32_t lock) {
    return [type, lock](cUFEBC& u) {
        gTestEDParams p;
        p.SZTYPE = type;
        p.FLOCK = lock;
        const int r = WorkplaceServices::mSelectTestED(u, p);
        if (r == UFEBS_NOT_AVAILABLE)
            notInThisVersion(type);
        return r;
    };
}

} // namespace

WorkplaceActions& workplaceActions() {
    static WorkplaceActions a;
    return a;
}

int WorkplaceActions::run(const Fn& f, cUFEBC& u, std::string_view what) {
    if (f)
        return f(u);
    notInThisVersion(what);
    return UFEBS_NOT_AVAILABLE;
}
int WorkplaceActions::run(const RefFn& f, cUFEBC& u, const gEDRef& ref, std::string_view what) {
    if (f)
        return f(u, ref);
    notInThisVersion(what);
    return UFEBS_NOT_AVAILABLE;
}
int WorkplaceActions::run(const IntFn& f, cUFEBC& u, int arg, std::string_view what) {
    if (f)
        return f(u, arg);
    notInThisVersion(what);
    return UFEBS_NOT_AVAILABLE;
}

int WorkplaceActions::run(const FileFn& f, cUFEBC& u, std::string_view file, int quiet,
                          std::string_view what) {
    if (f)
        return f(u, file, quiet);
    notInThisVersion(what);
    return UFEBS_NOT_AVAILABLE;
}

void registerUfebsWorkplace() {
    static Workplace w;
    UfebsWorkplace::bind(&w);
    WorkplaceActions& a = workplaceActions();
    a.mCreateRequest = selectTest("ED203", 0);
    a.mCreateED243 = selectTest("ED243", 0);
    a.mCreateED999 = selectTest("ED999", 1);
    // "Запросить встречные": the FIRR request, made and sent without a window.
    a.mCreateED801 = [](cUFEBC& u) {
        const EdAny firr;
        const int r = edRegistry().create(u, "ED801", &firr);
        if (r == UFEBS_NOT_AVAILABLE)
            notInThisVersion("ED801");
        return r;
    };
    a.mCreateED244Packet = [](cUFEBC& u) {
        const int r = ufebsCreatePacketEID_ED244(u);
        if (r == UFEBS_NOT_AVAILABLE)
            notInThisVersion("Создать пакет ED244");
        return r;
    };
    a.mCheckSentWithABS = [](cUFEBC& u) {
        Queue<tqURow> tree;
        {
            std::lock_guard<std::recursive_mutex> g(u.ownerLock());
            tree = edTree(u).PQU;
        }
        return DayTabs::mCheckSentWithABS(u, tree);
    };
    a.mCashPopup = createOf("ED462");
    a.mCreateED244 = [](cUFEBC& u) { return mCreateED244(u, {}, 0, 0, 0); };
    // The answer details are first asked from the client-bank system.
    a.mMBK_ED244_Import = [](cUFEBC& u) { return mCreateED244(u, {}, 0, 1, 0); };
    // An ED244 created from a request answers it; from a payment with a code, the confirmation
    // or refusal of the credit goes at once; otherwise the dialog opens empty.
    edWhenRegistryFilled([] {
        for (const char* name : {"ED244", "ED244_V2"})
            edRegistry().amend(name, [](EdType& t) {
                t.create = [](cUFEBC& u, const EdAny* from) {
                    if (from && *from && from->type->number == 243) {
                        const EdType& ft = *from->type;
                        const void* r = from->rec.get();
                        return mCreateED244(u, edAuthor(ft, r), edDate(ft, r), 0, edNo(ft, r));
                    }
                    return mCreateED244(u, {}, 0, 0, 0);
                };
                t.createWithCode = [](cUFEBC& u, const EdAny& from, std::string_view code) {
                    if (from && from.type->payment)
                        return Ed244Answer::fromPayment(u, from, code);
                    return mCreateED244(u, {}, 0, 0, 0);
                };
            }, true);
    });
    a.mCreateOnTab = [](cUFEBC& u, int number) {
        const std::string type = "ED" + std::to_string(number);
        const int r = edRegistry().create(u, type);
        if (r == UFEBS_NOT_AVAILABLE)
            notInThisVersion(type);
        return r;
    };
    a.mCreateED240 = createOf("ED240");
    a.mCreateED242 = createOf("ED242");
    a.mCreateED501 = createOf("ED501");
    a.mSettingsTab = [](cUFEBC& u) {
        WorkplaceWindows* w = WorkplaceWindows::bound();
        if (!w) {
            notInThisVersion("Настройка");
            return UFEBS_NOT_AVAILABLE;
        }
        return w->settingsWindow(u);
    };
    a.mViewListBESP = [](cUFEBC& u) {
        WorkplaceWindows* w = WorkplaceWindows::bound();
        if (!w) {
            notInThisVersion("Участники БЭСПа");
            return UFEBS_NOT_AVAILABLE;
        }
        return w->bespListWindow(u);
    };
    a.mCheckAllByAntiDrop = [](cUFEBC& u) {
        Queue<tqPartyHit> hits;
        bool empty = false;
        const int n = AntiDrop::mAntiDropCheck(u, hits, &empty);
        if (empty) {
            message("", "База AntiDrop пуста. Папка базы (*.xls) " + AntiDrop::folder(u));
            return 0;
        }
        if (n == 0) {
            message("Проверка AntiDrop", "Не найдено (по ИНН и БИК + Счет)");
            return 0;
        }
        if (WorkplaceWindows* w = WorkplaceWindows::bound())
            w->partyHitsWindow(u, true, hits);
        return n;
    };
    a.mCheckAllByPNU = [](cUFEBC& u) {
        PnuList::mLoadPNUList(u);
        Queue<tqPartyHit> hits;
        const int n = PnuList::mCheckPaymentsPNU(u, hits);
        if (n > 0)
            if (WorkplaceWindows* w = WorkplaceWindows::bound())
                w->partyHitsWindow(u, false, hits);
        return n;
    };
    a.mLoadPNUList = [](cUFEBC& u) { return PnuList::mLoadPNUList(u); };
    a.mED274List = [](cUFEBC& u) { return Ed274List::mED274List(u); };
    registerWorkplaceDayActions();
}

} // namespace tq
