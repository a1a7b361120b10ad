/*
 * Binds the compound-file library at run time and uses it to create or open the one file named in
 * FILENAME. Init must succeed first: it fills the PAOLE slots through which the other calls reach
 * the library, and SetFileName must precede CreateDocfile or OpenStorage. DLLHANDLE marks the
 * loaded state for Init, Kill and the destructor.
 */
#include "formats/xls/tole.h"

#include "platform/codepage.h"
#include "platform/ui_port.h"

#include <algorithm>

namespace tq {

tOLE::~tOLE() {
    if (DLLHANDLE)
        Kill();
}

bool tOLE::ResolveEntry(int slot) {
    PAOLE[slot] = dyn::getProcAddress(DLLHANDLE, kEntryNames[slot]);
    return PAOLE[slot] != nullptr;
}

int tOLE::Init() {
    // A repeated call neither loads the library nor initialises COM again, so one Kill is enough
    // to undo it.
    if (DLLHANDLE)
        return 0;
    if (DLLNAME.view().empty())
        DLLNAME = "ole32.dll";
    ole::registerOle32();
    DLLHANDLE = dyn::loadLibrary(DLLNAME.view());
    if (!DLLHANDLE) {
        error("Ошибка библиотеки OLE",
              "Библиотека " + DLLNAME.str() +
                  " не загружена: действие не выполнено.||Подробности: OLE dll not loaded|" +
                  DLLNAME.str());
        return -1;
    }
    for (int slot = 0; slot < 7; ++slot) {
        if (!ResolveEntry(slot)) {
            error("Ошибка библиотеки OLE",
                  "В библиотеке " + DLLNAME.str() + " нет функции " + kEntryNames[slot] +
                      ": действие не выполнено.||Подробности: Function \"" + kEntryNames[slot] +
                      "\"|not found in " + DLLNAME.str());
            dyn::freeLibrary(DLLHANDLE);
            // With the handle cleared, a later Init starts afresh and the destructor skips Kill,
            // so CoUninitialize does not run without a CoInitialize before it.
            DLLHANDLE = nullptr;
            PAOLE.fill(nullptr);
            return -2;
        }
    }
    // The major version is the high word: 23 passes for 0x00170000 up to 0x0017FFFF, whatever the
    // low word holds.
    uint32_t major = reinterpret_cast<ole::FnCoBuildVersion>(PAOLE[6])() >> 16;
    if (major != 23) {
        error("Ошибка библиотеки OLE",
              "Библиотека " + DLLNAME.str() + " версии " + std::to_string(major) +
                  " не подходит, нужна версия 23: действие не выполнено.||Подробности: "
                  "Unexpected OLE32 Version " +
                  std::to_string(major) + "|Expected 23");
        dyn::freeLibrary(DLLHANDLE);
        DLLHANDLE = nullptr;
        PAOLE.fill(nullptr);
        return -1;
    }
    int32_t rc = reinterpret_cast<ole::FnCoInitialize>(PAOLE[0])(nullptr);
    // 1 is kFalse, COM's answer when the thread was already initialised, and counts as success.
    if (rc != 0 && rc != 1) {
        message("Ошибка книги Excel",
                "Библиотека составных файлов не запущена.||Подробности: CoInitialize returns " +
                    std::to_string(rc),
                Icon::Error);
        return -3;
    }
    return 0;
}

void tOLE::SetFileName(std::string_view name) {
    FILENAME.fill(0);
    std::u16string w = cp1251ToUtf16(name);
    // Leaves at least two of the 128 units zero, so the name is always terminated: a 200-character
    // name keeps its first 126.
    std::size_t n = std::min<std::size_t>(w.size(), FILENAME.size() - 2);
    std::copy_n(w.begin(), n, FILENAME.begin());
}

int32_t tOLE::CreateDocfile(ole::OleStorage** out) {
    // An empty slot means the library is not bound; -99 keeps this apart from the library's own
    // codes.
    if (!PAOLE[3])
        return -99;
    return reinterpret_cast<ole::FnStgCreateDocfile>(PAOLE[3])(
        FILENAME.data(), ole::kModeCreate | ole::kModeShareExclusive | ole::kModeReadWrite, 0, out);
}

int32_t tOLE::OpenStorage(ole::OleStorage** out) {
    if (!PAOLE[2])
        return -99;
    return reinterpret_cast<ole::FnStgOpenStorage>(PAOLE[2])(
        FILENAME.data(), nullptr, ole::kModePriority | ole::kModeShareDenyNone, nullptr, 0, out);
}

int tOLE::Kill() {
    if (DLLHANDLE) {
        // Must run before freeLibrary, since the slot points into the library.
        if (PAOLE[1])
            reinterpret_cast<ole::FnCoUninitialize>(PAOLE[1])();
        dyn::freeLibrary(DLLHANDLE);
    }
    DLLHANDLE = nullptr;
    PAOLE.fill(nullptr);
    return 0;
}

} // namespace tq
