// The columns of a sent-record list, shared by the windows that list sent records.
#pragma once

#include "platform/ui/kit.h"

namespace tq {

inline constexpr const char* kSentDatePicture = "@p####.##.##p";
inline constexpr const char* kSentTimePicture = "@p####.##.## ##:##.##p";

// ID .. lStatus, and with `full` szSentBy, szStr and ID_GF.
inline void addSentColumns(kit::ListView& l, bool full) {
    l.column("ID", "ID", "@n_9", 30)
        .column("ID_List", "List", "@n_9", 26)
        .column("lCtrlSum", "К/С", "@n-_11", 40)
        .column("OKUD", "Форма", "", 50)
        .column("RNKO", "RNKO", "", 40)
        .column("DTMO", "Дата: отчета", kSentDatePicture, 44)
        .column("DTMF", "формирования", kSentTimePicture, 70)
        .column("DTMR", "регистрации", kSentTimePicture, 70)
        .column("DTMG", "приема", kSentTimePicture, 70)
        .column("szSignBy", "Подписан", "", 60)
        .column("szTIED1", "Результат1", "", 80)
        .column("szTIED2", "Результат2", "", 80)
        .column("szKVT1_FN", "KVT1", "", 60)
        .column("szKVT2_FN", "KVT2", "", 60)
        .column("szKVT3_FN", "KVT3", "", 60)
        .column("lStatus", "lStatus", "@n-_6", 26);
    if (full)
        l.column("szSentBy", "szSentBy", "", 50)
            .column("szStr", "szStr", "", 80)
            .column("ID_GF", "ID_GF", "@n_9B", 30);
}

} // namespace tq
