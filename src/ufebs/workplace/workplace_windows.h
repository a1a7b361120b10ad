// WorkplaceWindows: the workplace's own windows - the main window "УФЭБС v.4.05",
// "Прохождение документа", "Настройка", the BESP list, the hits of the party checks and
// "Поиск ESID". The UI library binds them at start-up; tests bind their own.
// Unbound, the main window answers UFEBS_NOT_AVAILABLE and the history shows nothing.
#pragma once

#include "platform/bound_windows.h"
#include "platform/queue.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/core/ufebs_codes.h"
#include "ufebs/workplace/nop_files.h"
#include "ufebs/workplace/workplace_lists.h"
#include "ufebs/workplace/workplace_rows.h"

#include <string>
#include <string_view>

namespace tq {

class cUFEBC;
class MaskCheck;

class WorkplaceWindows : public BoundWindows<WorkplaceWindows> {
public:
    virtual ~WorkplaceWindows() = default;
    // The main window on the object's day tree; returns when it closes (0).
    virtual int mainWindow(cUFEBC& u, int onlyUfebs) = 0;
    // "Прохождение документа" over a built history; returns when it closes.
    virtual int historyWindow(cUFEBC& u, const gEDRef& ref, Queue<tqEDLog>& log) = 0;
    // "Настройка", the settings of the payment-system half; returns when it closes.
    virtual int settingsWindow(cUFEBC& u) {
        (void)u;
        return -1;
    }
    // "Список банков участников БЭСПа"; returns 0 when it closes.
    virtual int bespListWindow(cUFEBC& u) {
        (void)u;
        return -1;
    }
    // The hits of the day's check against AntiDrop (`antiDrop`) or the PNU list; returns when
    // it closes. The AntiDrop window refills `hits` when the operator excludes a key.
    // "Поиск ESID" over a type the search knows: 1 chosen, 0 not.
    virtual int selectED2xxWindow(cUFEBC& u, std::string_view type, int flags, gEDRef& key,
                                  gEDRef* second, std::string* code) {
        (void)u, (void)type, (void)flags, (void)key, (void)second, (void)code;
        return 0;
    }
    // "База УФЭБС", the day's lists, opened on its error list with `errors` 1. 0.
    virtual int dayBaseWindow(cUFEBC& u, int errors) {
        (void)u, (void)errors;
        return UFEBS_NOT_AVAILABLE;
    }
    // "НОП 2 АБС" over the built rows, the row `current` selected (0 none). 0.
    virtual int nopFilesWindow(cUFEBC& u, Queue<tqNopFileRow>& rows, std::size_t current) {
        (void)u, (void)rows, (void)current;
        return UFEBS_NOT_AVAILABLE;
    }
    // "Выбор" over the rows of one code list, the row `current` selected (0 none): the
    // chosen row, 0 when the operator left without choosing.
    virtual std::size_t selectCodeWindow(cUFEBC& u, Queue<tqListCode>& rows, std::size_t current) {
        (void)u, (void)rows, (void)current;
        return 0;
    }
    // "Настройка СЭД" and "Настройка СПФС". 0.
    virtual int sedSettingsWindow(cUFEBC& u) {
        (void)u;
        return UFEBS_NOT_AVAILABLE;
    }
    virtual int cosSettingsWindow(cUFEBC& u) {
        (void)u;
        return UFEBS_NOT_AVAILABLE;
    }
    // "Проверка", the folder check. 0.
    virtual int fileListWindow(cUFEBC& u) {
        (void)u;
        return UFEBS_NOT_AVAILABLE;
    }
    // "Проверка", the check of the day masks over a filled check. 0.
    virtual int maskCheckWindow(cUFEBC& u, MaskCheck& check) = 0;
    // "PNU", the loaded PNU list and its workbooks. 0.
    virtual int pnuWindow(cUFEBC& u) {
        (void)u;
        return UFEBS_NOT_AVAILABLE;
    }
    // "Список ", the AntiDrop base and its indexes. 0.
    virtual int antiDropBaseWindow(cUFEBC& u) {
        (void)u;
        return UFEBS_NOT_AVAILABLE;
    }
    virtual int partyHitsWindow(cUFEBC& u, bool antiDrop, Queue<tqPartyHit>& hits) {
        (void)u, (void)antiDrop, (void)hits;
        return -1;
    }
};

} // namespace tq
