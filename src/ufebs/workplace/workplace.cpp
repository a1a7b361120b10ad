#include "ufebs/workplace/workplace.h"

#include "platform/not_available.h"
#include "platform/ui_port.h"
#include "platform/window_binding.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_codes.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/incoming/transport_files.h"
#include "ufebs/incoming/transport_out.h"
#include "ufebs/incoming/workplace_services.h"
#include "ufebs/workplace/antidrop.h"
#include "ufebs/workplace/day_index.h"
#include "ufebs/workplace/day_instances.h"
#include "ufebs/workplace/ed_history.h"
#include "ufebs/workplace/ed_pick.h"
#include "ufebs/workplace/pnu_list.h"
#include "ufebs/workplace/workplace_actions.h"
#include "ufebs/workplace/workplace_print.h"
#include "ufebs/workplace/workplace_windows.h"

namespace tq {

namespace {

constinit WindowBinding<WorkplaceWindows> gWindows;

void notInThisVersion(std::string_view what) {
    message(what, "Функция в этой версии программы недоступна.", Icon::Warning);
}

bool isPayment(std::string_view type) {
    for (const char* t :
         {"ED101", "ED102", "ED103", "ED104", "ED105", "ED107", "ED108", "ED109", "ED110", "ED111"})
        if (type == t)
            return true;
    return false;
}

class Workplace final : public UfebsWorkplace {
public:
    int mainWindow(cUFEBC& u, int onlyUfebs) override {
        WorkplaceWindows* w = workplaceWindows();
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
        if (isPayment(type))
            h.mGetEPDHistory(ref, log);
        else
            h.mGetEDHistory(ref, log);
        if (WorkplaceWindows* w = workplaceWindows())
            w->historyWindow(u, ref, log);
        return 0;
    }
    int selectED2xx(cUFEBC& u, std::string_view type, int flags, gEDRef& key, gEDRef* second,
                    std::string* code) override {
        if (!EdPick2xx::known(type)) {
            message("Внимание!", "Поиск " + std::string(type) + " не прописан", Icon::Warning);
            return -1;
        }
        WorkplaceWindows* w = workplaceWindows();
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

// The request window "Создание запроса" with its type preset (kept there when `lock`): the
// window's result, positive when a message was made; the "not in this version" box while the
// code tables have installed no window.
int selectTestED(cUFEBC& u, std::string_view what, const char* type, bool lock) {
    gTestEDParams p;
    p.SZTYPE = type;
    p.FLOCK = lock ? 1 : 0;
    const int r = WorkplaceServices::mSelectTestED(u, p);
    if (r == UFEBS_NOT_AVAILABLE)
        notInThisVersion(what);
    return r;
}

// After a request was made: the files waiting in the sent list go to the transport client.
void handOverSent(cUFEBC& u) {
    Queue<tqFiles> sent, received;
    if (TransportFiles(u).mScanMailBox(sent, received) == 0 && !sent.empty())
        TransportOut(u).mTransportNotSupported(0);
}

} // namespace

WorkplaceWindows* setWorkplaceWindows(WorkplaceWindows* w) {
    return gWindows.set(w);
}
WorkplaceWindows* workplaceWindows() {
    return gWindows.get();
}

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

void registerUfebsWorkplace() {
    static Workplace w;
    setUfebsWorkplace(&w);
    WorkplaceActions& a = workplaceActions();
    a.mCreateED801 = createOf("ED801");
    a.mCreateED240 = createOf("ED240");
    a.mCreateED242 = createOf("ED242");
    a.mCreateED501 = createOf("ED501");
    a.mCreateRequest = [](cUFEBC& u) {
        const int r = selectTestED(u, "Запрос", "ED203", false);
        if (r > 0)
            handOverSent(u);
        return r;
    };
    a.mCreateED243 = [](cUFEBC& u) { return selectTestED(u, "Создать ED243", "ED243", false); };
    a.mCreateED999 = [](cUFEBC& u) { return selectTestED(u, "Зонд", "ED999", true); };
    a.mSettingsTab = [](cUFEBC& u) {
        WorkplaceWindows* w = workplaceWindows();
        if (!w) {
            notInThisVersion("Настройка");
            return UFEBS_NOT_AVAILABLE;
        }
        return w->settingsWindow(u);
    };
    a.mViewListBESP = [](cUFEBC& u) {
        WorkplaceWindows* w = workplaceWindows();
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
            message("Ok", "Не найдено (по ИНН и БИК + Счет)");
            return 0;
        }
        if (WorkplaceWindows* w = workplaceWindows())
            w->partyHitsWindow(u, true, hits);
        return n;
    };
    a.mCheckAllByPNU = [](cUFEBC& u) {
        PnuList::mLoadPNUList(u);
        Queue<tqPartyHit> hits;
        const int n = PnuList::mCheckPaymentsPNU(u, hits);
        if (n > 0)
            if (WorkplaceWindows* w = workplaceWindows())
                w->partyHitsWindow(u, false, hits);
        return n;
    };
    a.mLoadPNUList = [](cUFEBC& u) { return PnuList::mLoadPNUList(u); };
}

} // namespace tq
