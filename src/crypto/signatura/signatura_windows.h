// SignaturaWindows: how the Signatura key and certificate manager reaches its windows (the
// manager window, the certificate view, the dump, import, export and file encryption). The
// crypto windows library binds one at start-up (SignaturaWindows::bind); unbound,
// the manager's operations work and no window opens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bound_windows.h"

namespace tq {

class cSignatura;
struct QSPKI_CERTLIST;

class SignaturaWindows : public BoundWindows<SignaturaWindows> {
public:
    virtual ~SignaturaWindows() = default;
    // "SPKI_CertList" for one key set until it closes.
    virtual void viewKeys(cSignatura& s, std::string_view pse, uint32_t flags,
                          std::string_view gdbm) = 0;
    // "Просмотр сертификата" of one list record.
    virtual void viewCert(cSignatura& s, const QSPKI_CERTLIST& rec) = 0;
    // "Дамп сертификата": the dump text until "Выход".
    virtual void dumpCert(cSignatura& s, const std::string& text) = 0;
    // "Импорт" / "Обновление объектов" for an object kind: the result of the last import
    // attempt (0 when the object was taken, the library's code after a failure), -1 when the
    // window was closed without one.
    virtual int importObject(cSignatura& s, int32_t ctx, int32_t kind) = 0;
    // "Экспорт" for an object kind into a proposed file: the same for the export.
    virtual int exportObject(cSignatura& s, int32_t ctx, int32_t kind, std::string_view file) = 0;
    // "Шифрование файла".
    virtual void encryptFile(cSignatura& s, int32_t ctx) = 0;
};

} // namespace tq
