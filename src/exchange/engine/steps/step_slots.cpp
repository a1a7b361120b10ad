#include "exchange/engine/steps/step_slots.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/engine/form/step_param.h"

#include <cstdlib>

namespace tq {

namespace {

using K = SlotKind;

// Widths of the fixed slots as the step executor reads them. The panels of the core's step kinds;
// a module declares those of its kinds.
const std::vector<StepPanel>& panels() {
    static const std::vector<StepPanel> all = {
        {1,
         "Загрузить файл в память",
         {{1, 1, 0, "Имя файла"},
          {2, 1, 0, "Имя памяти"},
          {3, 1, 1, "Подсоединится к удаленному ресурсу", K::Flag},
          {3, 2, 31, "Имя пользователя"}}},
        {2,
         "Подписать память",
         {{1, 1, 0, "Подпись", K::SignKey},
          {2, 1, 0, "Имя памяти"},
          {3, 1, 33, "Устройство", K::Device},
          {3, 34, 128, "Как вирт. диск"}}},
        {3,
         "Зашифровать память",
         {{1, 1, 33, "Зашифровать", K::CryptKey},
          {1, 34, 32, "Устройство", K::Device},
          {1, 66, 1, "Шифровать как файл", K::Flag},
          {1, 67, 128, "Как вирт. диск"},
          {1, 195, 0, "Расширение файла:"},
          {2, 1, 0, "Имя памяти"},
          {3, 1, 0, "Для", K::CryptKey}}},
        {4,
         "Записать память в файл",
         {{1, 1, 0, "Файл"},
          {2, 1, 0, "Имя памяти"},
          {3, 1, 1, "Сохранить параметры для распознования  KVT", K::Flag},
          {3, 2, 1, "DOS", K::Flag}}},
        {5,
         "Запустить внешнюю программу",
         {{1, 1, 0, "Запустить"},
          {2, 1, 0, "Рабочая директория"},
          {3, 1, 0, "Ждать завершения", K::Flag}}},
        {6, "Освободить память", {{1, 1, 0, "Имя памяти"}}},
        {7, "Переместь файл", {{1, 1, 0, "Имя файла"}, {2, 1, 0, "Переместить в"}}},
        {8, "Сохранить расширение файла", {{1, 1, 0, "Без точки", K::Flag}}},
        {9, "Расшифровать память", {}},
        {10,
         "Инициализация",
         {{1, 1, 0, "Полный путь к секретным ключам шифрования и подписи:"},
          {2, 1, 0, "Полный путь к справочникам открытых ключей шифрования и подписи:"},
          {3, 1, 2, "Кол-во подписей"},
          {3, 3, 0, "Кол-во шифр"}}},
        {11, "Вызвать функцию из WU32", {{1, 1, 0, "Функция", K::Function}}},
        {12, "Создать виртуальный диск", {{1, 1, 0, "Диск"}, {2, 1, 0, "Путь"}}},
        {13, "Удалить виртуальный диск", {{1, 1, 0, "Диск"}}},
        {14, "Освободить Вербу", {}},
        {15, "Выбрать файл", {{1, 1, 0, "Путь"}, {3, 1, 0, "Не распозновать", K::Flag}}},
        {16,
         "Запросить данные в АБС",
         {{1, 1, 0, "Вызов"}, {2, 1, 0, "Сохранить данные: Имя памяти"}}},
        {17,
         "Удалить файл",
         {{1, 1, 0, "Путь:"},
          {2, 1, 0, "Маска:"},
          {3, 1, 0, "удалять и в поддиректориях", K::Flag}}},
        {18, "Скопировать файл", {{1, 1, 0, "Исходной файл"}, {2, 1, 0, "Выходной Файл"}}},
        {21,
         "Паказать память",
         {{2, 1, 0, "Имя памяти"},
          {3, 1, 1, "Кодировка ДОС", K::Flag},
          {3, 2, 1, "Учитывая тип отчета", K::Flag}}},
        {22, "Паказать контрольную сумму", {{2, 1, 0, "Имя памяти"}}},
        {23, "Показать файлы по маске", {{1, 1, 60, "Маска"}}},
        {24,
         "Расшифровать файл из списка",
         {{1, 1, 0, "Выходной путь:"},
          {2, 1, 0, "Получатель:", K::CryptKey},
          {3, 1, 0, "Удалять подпись", K::Flag}}},
        {25,
         "Заархивировать память (ZIP)",
         {{2, 1, 0, "Имя памяти"},
          {3, 1, 64, "Имя файла"},
          {3, 65, 64, "Имя ZIP файла"},
          {3, 129, 1, "Кодировка ДОС", K::Flag},
          {3, 130, 1, "Сохранять пути", K::Flag},
          {3, 131, 1, "Не удалять временные файлы (для отладки)", K::Flag}}},
        {27,
         "Обработать файлы в списке",
         {{1, 1, 1, "Подписывать все файлы", K::Flag},
          {1, 2, 33, "Подпись", K::SignKey},
          {1, 35, 33, "Устройство", K::Device},
          {1, 68, 128, "Как вирт. диск"},
          {2, 1, 1, "Шифровать все файлы", K::Flag},
          {2, 2, 33, "Отправитель", K::CryptKey},
          {2, 35, 33, "Получатель", K::CryptKey},
          {2, 68, 1, "Шифровать как файл", K::Flag},
          {2, 69, 32, "Устройство", K::Device},
          {2, 101, 128, "Как вирт. диск"}}},
        {28, "Заархивировать список", {{1, 1, 0, "Имя архива"}}},
        {29,
         "Файлы для отправки TRANSFER",
         {{2, 1, 0, "Коды данных (через |)"}, {3, 1, 0, "Путь"}}},
        {30,
         "Отправить файл на печать",
         {{1, 1, 0, "Имя файла"},
          {3, 1, 65, "Принтер", K::Printer},
          {3, 66, 1, "Копий"},
          {3, 67, 31, "Шрифт"},
          {3, 98, 6, "Размер"},
          {3, 104, 1, "Альбом", K::Flag},
          {3, 105, 4, "Строк на стр."},
          {3, 109, 4, "Интерльяж"},
          {3, 113, 1, "DOS", K::Flag}}},
    };
    return all;
}

// The last column a slot may reach: a parameter holds 254 characters.
constexpr std::size_t kParamLimit = 254;

std::size_t lastColumn(const StepSlot& slot) {
    return slot.width ? slot.from1 + slot.width - 1 : kParamLimit;
}

} // namespace

const cstring<255>& stepParamField(const ZN_EXDStep& s, int n) {
    return n == 1 ? s.szParam1 : n == 2 ? s.szParam2 : s.szParam3;
}
cstring<255>& stepParamField(ZN_EXDStep& s, int n) {
    return n == 1 ? s.szParam1 : n == 2 ? s.szParam2 : s.szParam3;
}

const StepPanel* stepPanel(int32_t kind) {
    for (const StepPanel& p : panels())
        if (p.kind == kind)
            return &p;
    return nullptr;
}

const StepPanel* stepPanel(cEXD& exd, int32_t kind) {
    if (const StepPanel* p = stepPanel(kind))
        return p;
    return exd.modules().stepPanel(kind);
}

std::string slotText(const ZN_EXDStep& s, const StepSlot& slot) {
    return stepParam(stepParamField(s, slot.param).view(), slot.from1, lastColumn(slot));
}

void putSlotText(ZN_EXDStep& s, const StepSlot& slot, std::string_view value) {
    cstring<255>& field = stepParamField(s, slot.param);
    std::string p = field.str();
    const std::size_t formerLength = p.size();
    const std::size_t from0 = slot.from1 - 1;
    if (from0 >= kParamLimit)
        return;
    const std::size_t width = std::min(lastColumn(slot), kParamLimit) - from0;
    std::string v(value.substr(0, std::min(value.size(), width)));
    if (p.size() < from0)
        p.resize(from0, ' ');
    if (slot.width == 0) {
        p.replace(from0, std::string::npos, v);
    } else {
        v.resize(width, ' ');
        if (p.size() < from0 + width)
            p.resize(from0 + width, ' ');
        p.replace(from0, width, v);
    }
    while (p.size() > formerLength && !p.empty() && p.back() == ' ')
        p.pop_back();
    field = p;
}

bool slotFlag(std::string_view text) {
    return std::atoi(std::string(text).c_str()) != 0;
}

ZN_EXDStep applySlotEdits(const ZN_EXDStep& base, const ZN_EXDStep& shown, const StepPanel& panel,
                          const std::vector<std::string>& edited) {
    ZN_EXDStep out = base;
    for (std::size_t i = 0; i < panel.fields.size() && i < edited.size(); ++i) {
        const StepSlot& slot = panel.fields[i];
        if (edited[i] != slotText(shown, slot))
            putSlotText(out, slot, edited[i]);
    }
    return out;
}

} // namespace tq
