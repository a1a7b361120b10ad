#include "common/binding_library.h"

#include "platform/ui_port.h"

namespace tq {

dyn::Handle openBindingLibrary(cstring<255>& name, const char* defaultName) {
    if (name.empty())
        name = defaultName;
    dyn::Handle h = dyn::loadLibrary(name.view());
    if (!h)
        error("Ошибка загрузки библиотеки",
              "Библиотека " + name.str() +
                  " не загружена: действие не выполнено.||Подробности: Dll not loaded|" +
                  name.str());
    return h;
}

} // namespace tq
