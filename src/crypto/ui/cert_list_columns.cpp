/*
 * Adds the fixed sets of columns for file lists and certificate lists, so that windows calling
 * these functions show the same titles, pictures and widths. Each returns the list it was given,
 * so a caller can go on chaining.
 */
#include "crypto/ui/cert_list_columns.h"

namespace tq {

kit::ListView& fileColumns(kit::ListView& l) {
    return l.column("NAME", "Имя", "@s60", 120)
        .column("DATE", "Дата создания|День", "@d6.", 44)
        .column("TIME", "Дата создания|Время", "@t4", 36)
        .column("SIZE", "Размер", "@n13", 48)
        .column("ATTRIB", "Флаги", "@n3", 20)
        .column("SZFULLNAME", "Полное имя", "@s255", 200);
}

// Both validity dates take the same picture, so one argument changes the start and the end of the
// period together.
kit::ListView& certColumns(kit::ListView& l, const char* validity) {
    return l.column("SZNAME", "Название", "@s60", 100)
        .column("SZISSUER", "Издатель", "@s60", 100)
        .column("LDATE1", "Время действия|c", validity, 44)
        .column("LDATE2", "Время действия|по", validity, 44)
        .column("SZSTORAGE", "Хранилище", "@s20", 40)
        .column("SZCONTAINER", "Контейнер", "@s40", 60)
        .column("SZPROVNAME", "Провайдер", "@s40", 60)
        .column("SZIDENTITY", "Идентификатор ключа субъекта", "@s60", 80)
        .column("SZSERIALNUMBER", "Серийный номер", "@s60", 80)
        .column("SZSERVER", "Сервер", "@s20", 40);
}

} // namespace tq
