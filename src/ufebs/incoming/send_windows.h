// SendWindows: the windows of the outgoing side - the preview of a new message and the send
// window of single messages. The UI library binds them once at start-up; tests bind their
// own. Without a binding a window answers UFEBS_NOT_AVAILABLE.
#pragma once

#include "platform/bound_windows.h"
#include "ufebs/core/ed_registry.h"

#include <cstdint>
#include <string>

namespace tq {

class cUFEBC;
class SelectED;

// What the preview of a new message shows and what the operator may change in it.
struct NewMessagePreview {
    std::string TITLE;      // "Просмотр " + the type name
    std::string TEXT;       // the message text; the window writes back what it holds
    bool FREADONLY = false; // the text carries a protection code or a KA: not editable
    int32_t FRUNCRYPT = 0;
    int32_t FSKIPENCRYPT = 0;
    int32_t FRUNTRANSPORT = 0;
    bool FCRYPTENABLED = false; // "Запустить Сигнатуру" and "не шифровать" may be changed
    bool FTRANSPORTLOCKED = false; // "Запустить транспорт" stays disabled
    std::string SZFN2SEND;         // the outgoing mailbox path
    std::string SZFN;              // the XML copy path
    // "Запустить транспорт" is enabled exactly when it is not locked and the envelope is built.
    bool transportEnabled() const { return !FTRANSPORTLOCKED && FRUNCRYPT != 0; }
};

class SendWindows : public BoundWindows<SendWindows> {
public:
    virtual ~SendWindows() = default;
    // "Просмотр <type>": 1 after "Сохранить" (the preview holds the operator's choices and
    // text), 0 when closed otherwise.
    virtual int previewNewMessage(cUFEBC& u, NewMessagePreview& p) = 0;
    // "Выбор одиночного ED на отправку": returns when the window closes.
    virtual int selectED(cUFEBC& u, SelectED& s) = 0;
};

} // namespace tq
