// EpdPick: "Поиск EPD" - the payments of one day with filters and sorting; the operator may
// pick one as a reference for the caller. The window (pick_windows.h) shows this state and
// calls its actions; everything a test needs to reach is here.
#pragma once

#include "ufebs/core/ufebs_day.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;

class EpdPick {
public:
    // Flags: 1 or 2 pick with a preset reference (2 also lets the date change); 4 only
    // incoming; 8 only outgoing.
    EpdPick(cUFEBC& u, Queue<tqED1__>* dayList, gEDRef& ref, int flags);
    ~EpdPick();

    // cUFEBC.mPickEPD: the window; 1 picked (the reference filled), 0 otherwise.
    static int mPickEPD(cUFEBC& u, Queue<tqED1__>* dayList, gEDRef& ref, int flags);
    // cUFEBC.mSearchEPD: the window for searching only.
    static int mSearchEPD(cUFEBC& u, Queue<tqED1__>* dayList);

    // ---- Actions of the window ------------------------------------------------------------
    // The opening: filter values, enabled controls, the first search when a reference is
    // preset, the status lines.
    void start();
    // "Поиск": the day's source (another day through the workplace's day instances, after
    // asking), the filters, the sort.
    void search();
    // The day status line and whether "Загрузить день" is enabled.
    void refreshStatus();
    // "Загрузить день".
    void loadDay();
    // A new date typed: the weekday and the status line.
    void dateChanged();
    // A new sender typed: the participant's name.
    void senderChanged();
    // "Установить фильтр по" the row's EDAuthor, then a new search (1-based row).
    void filterBySender(std::size_t row);
    // "Выбрать" on a row (1-based): 1 and the reference filled when picking is allowed, else 0.
    int pick(std::size_t row);
    // Enter or a double click: the payment's own window.
    void show(std::size_t row);
    // The sort key from the ticked boxes ("EDNo,DocSum"); "" when none.
    std::string sortKey() const;
    bool own(const tqED1__& r) const;

    // ---- Filter ("Фильтр") and sorting ("Сортировка") -----------------------------------------
    int32_t FEDNO = 0, EDNO = 0;
    int32_t FEDDATE = 0, EDDATE = 0;
    int32_t FEDAUTHOR = 0;
    std::string EDAUTHOR;
    int32_t FEDRECEIVER = 0; // kept for the window; the payment rows carry no receiver
    std::string EDRECEIVER;
    int32_t FDOCNO = 0, DOCNO = 0;
    int32_t FDOCSUM = 0;
    edsum DOCSUM;
    int32_t SORTEDNO = 0, SORTEDDATE = 0, SORTEDAUTHOR = 0, SORTEDRECEIVER = 0, SORTDOCNO = 0,
            SORTDOCSUM = 0;

    // ---- What the window shows -------------------------------------------------------------
    std::vector<tqED1__> rows;
    std::size_t selected = 0; // 1-based, 0 none
    std::string weekday, dayStatus, senderName, direction, shownSortKey;
    bool canPick = false, dateEnabled = true, dateCheckEnabled = true, senderCheckEnabled = true,
         loadDayEnabled = false;
    int result = 0;
    const int flags;
    // "Поиск ED11?": the lists are the days' collection orders and payment requests (PQED11_)
    // and a row opens in their own window. Set before start().
    bool ed11x = false;
    // The date the window opens on (0: the loaded day); the date of the last search.
    int32_t startDate = 0, searchedDate = 0;

private:
    // The payment list of the window's date: the caller's for the loaded day, a day instance's
    // for another day; nullptr when that day is not loaded.
    const Queue<tqED1__>* source(bool load);
    cUFEBC& u_;
    Queue<tqED1__>* dayList_;
    gEDRef& ref_;
    std::shared_ptr<cUFEBC> day_; // the instance whose list is shown (kept while shown)
};

} // namespace tq
