// "Создание ED214": the acceptance notice the bank answers an acceptance request with, and the
// windows of this library that a headless caller reaches through their binding.
#pragma once

#include "platform/bound_windows.h"
#include "platform/queue.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"

#include <string>
#include <string_view>

namespace tq {

// What the creation window edits: the new ED214 (a record of the registered type) and the
// acceptance codes to choose from.
struct ED214Form {
    EdAny rec;
    Queue<tqPickCode> codes;
    std::string initialName; // the display name of the ED213's author
};

// The fields an operator must fill before "Создать" ("*" in the window): their labels as shown,
// empty when all are filled.
std::string ed214Missing(const ED214Form& f);

// "Создать": refuses while a field marked "*" is empty or the number is taken on the day,
// writes the text (protection code under VZ 3) and hands it to the transport; the key goes into
// the day registry. 1 created, 0 not (the operator was told why).
int ed214Create(cUFEBC& u, ED214Form& f, std::string* text = nullptr);

// The record of a new ED214 with the window's defaults (our author, the loaded day, a free
// number, acceptance code "3") and the presets of the call.
ED214Form ed214Form(cUFEBC& u, std::string_view author, int32_t date, const edsum& sum, int32_t no);

// A text, number, date or amount member of a record of a registered type, set by its name.
bool edSetValue(const EdType& t, void* rec, const char* label, std::string_view text);

class ServiceWindows : public BoundWindows<ServiceWindows> {
public:
    virtual ~ServiceWindows() = default;
    // "Создание ED214"; returns when the window closes: 1 created, 0 closed.
    virtual int createED214(cUFEBC& u, ED214Form& f) = 0;
    // "База УФЭБС ED2**".
    virtual void viewED2xxList(cUFEBC& u) = 0;
};

// cUFEBC.mCreateED214: "День не загружен" without a loaded day; else the window. 0.
int mCreateED214(cUFEBC& u, std::string_view author, int32_t date, const edsum& sum, int32_t no);
// cED2__.mViewED2xxList: the window over the loaded day. 0; UFEBS_NOT_AVAILABLE without windows.
int mViewED2xxList(cUFEBC& u);

} // namespace tq
