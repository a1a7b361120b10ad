// FinSwiftWindows: the windows of the SWIFT side, bound by the financial UI library at start-up
// (tests and the tool bind their own). Without them nothing is created and the record and
// template actions change nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/bound_windows.h"

namespace tq {

class cUFEBC;
class Ed503Composition;
struct MtTemplateFile;
struct tqSWIFTContainer;
struct gED540;
struct gED542;

class FinSwiftWindows : public BoundWindows<FinSwiftWindows> {
public:
    virtual ~FinSwiftWindows() = default;
    // "Создание ED503 ...": the dialog over the composition; it calls mCreate on "Создать" and
    // closes when that hands the envelope over. The result of the last creation, 0 none.
    virtual int createED503(cUFEBC& u, Ed503Composition& c) = 0;
    // "Запись" in a mode (1 add, 2 change, 3 delete, 4 view): 1 accepted.
    virtual int editMTRecord(cUFEBC& u, tqSWIFTContainer& r, int mode) = 0;
    // "Темплейты": the files of `list`, rebuilt on "Обновить"; a row picked is handed to `pick`,
    // which says whether the picker closes with 1.
    virtual int selectMTTemplate(cUFEBC& u,
                                 const std::function<std::vector<MtTemplateFile>()>& list,
                                 const std::function<bool(const MtTemplateFile&)>& pick) = 0;
    // "Введите данные": the date and the amount (kopecks) of a template; the tab "MT202" only
    // for an MT202 template. 1 "Продолжить", 0 "Отказ".
    virtual int templateForm(cUFEBC& u, bool mt202, int32_t& date, int64_t& kopecks) = 0;
    // "Создание ED540" / "Создание ED542": 1 "Создать" (the record holds the values), 0 left.
    virtual int createED540(cUFEBC& u, gED540& r) = 0;
    virtual int createED542(cUFEBC& u, gED542& r) = 0;
};

} // namespace tq
