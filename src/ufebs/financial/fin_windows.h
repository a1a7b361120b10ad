// The windows of the family's own types and lists, as the headless library asks for them: the
// UI library binds them at start-up (tests bind their own). Each model carries the window's
// data and the actions behind its controls, so a window only shows and forwards.
#pragma once

#include "platform/bound_windows.h"
#include "ufebs/financial/ed5xx.h"
#include "ufebs/financial/fin_records.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tq {

class cUFEBC;

// "Выбор ED5xx": the messages the bank received; `view` opens a row's message ("Просмотр").
struct FinSelectModel {
    std::vector<tqSelectED5xx> rows;
    std::function<void(std::size_t)> view;
};

// The ED574 window (modes 0 and 1).
struct FinED574Model {
    std::string title;
    int mode = 0;
    std::vector<std::pair<std::string, std::string>> header; // label, value
    bool fileButton = true;
    std::string fileName;
    std::function<void()> openFile;
    bool initialEnabled = false; // "Исходный запрос"
    std::function<void()> openInitial;
    std::string acceptHint; // mode 1: "Принять"
    std::vector<tqED574Tree> tree;
    std::vector<tqFound574> found;
    int sort = 1; // 1 "Нет", 2 "УИС", 3 "SWIFT", 4 "Название"
    // Sorts the customers and refills the tree (the found list is emptied: its rows moved).
    std::function<void(int)> resort;
    // Searches the customers' names; false when the text is blank (the list stays).
    std::function<bool(const std::string&)> search;
    // "Добавить в список избранных банков" on a tree row (0-based, -1 none).
    std::function<void(int)> addFavourite;
};

// "Поиск в справочнике УИС - SWIFt BIC".
struct FinSwiftSearchModel {
    std::string kind; // "ED501" or "ED503"
    std::vector<tqCOSCISelect> rows;
    int highlight = -1;
    int tab = 0;           // 0 "По УИС", 1 "По SWIFT BIC", 2 "По Имени"
    bool searchOn = false; // "Поиск подстроки в Названии"
    std::string searchText;
    // Rebuilds the list by the check box and the text, sorted by the tab, keeping the
    // highlighted UIS; false after "Введите строку для поиска" (the list stays).
    std::function<bool()> refresh;
    // Sorts by the tab, keeping the highlight.
    std::function<void()> resort;
    // "Добавить в список избранных банков" on the highlighted row.
    std::function<void()> addFavourite;
};

// "Создание ED573".
struct FinED573Model {
    gED573 rec;
    std::string weekday;
    int32_t minNo = 0, maxNo = 0;
    // The code list's entries ("1. Регламентный ...", code) and the text of a code.
    std::vector<std::pair<std::string, std::string>> codes;
    std::function<std::string(const std::string&)> describe;
    // "Создать": the hand-over's result (the window closes once it is not 0, and stays with what
    // was chosen when the message was refused).
    std::function<int()> create;
};

// "Создание ED512".
struct FinED512Model {
    gED512 rec;
    std::string weekday;
    int32_t minNo = 0, maxNo = 0;
    std::vector<tqED512Tree> tree;
    // The pop-up item Добавить "получать все от всех": the content built, the tree refilled.
    std::function<void()> receiveAll;
    // "Создать": the hand-over's result; the window stays open while it is 0.
    std::function<int()> create;
};

class FinWindows : public BoundWindows<FinWindows> {
public:
    virtual ~FinWindows() = default;
    // "Выбор Банка-корреспондента": the chosen row (0-based) or -1.
    virtual int selectListCA(const std::vector<tqListCA>& rows, int highlight) = 0;
    // "Выбор ED5xx": the chosen row (0-based) or -1.
    virtual int selectED5xx(FinSelectModel& m) = 0;
    // The ED574 window: 1 "Принять" (mode 1), 0 closed.
    virtual int viewED574(FinED574Model& m) = 0;
    // The SWIFT BIC search: the chosen row (0-based) or -1.
    virtual int selectSWIFTBIC(FinSwiftSearchModel& m) = 0;
    // The creation windows: the result of "Создать" (the hand-over's), 0 "Отказ".
    virtual int createED573(FinED573Model& m) = 0;
    virtual int createED512(FinED512Model& m) = 0;
};

} // namespace tq
