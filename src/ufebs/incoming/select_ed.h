// SelectED: the send window of single outgoing messages as the window's code sees it - the
// files waiting in the day's outgoing folder with the message each holds, and the sends of
// the current file or of every file of the window's date.
#pragma once

#include "common/tqxml.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tq {

class cUFEBC;

// One file of the list.
struct tqSelectFile {
    cstring<256> NAME;
    cstring<13> SHORTNAME;
    int32_t DATE = 0;
    int32_t TIME = 0;
    int32_t SIZE = 0;
    uint8_t ATTRIB = 0;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    int32_t LSTYLEEDDATE = 0; // 1 when EDDATE is not the window's date
    cstring<21> EDTYPE;
    cstring<255> SZEDTYPE;
    cstring<255> SZFNFULL;
};
TQ_RECORD(tqSelectFile, TQ_FIELD(NAME).name("Имя"), TQ_FIELD(SHORTNAME),
          TQ_FIELD(DATE).name("День").picture("@d6"), TQ_FIELD(TIME).name("Время").picture("@t4"),
          TQ_FIELD(SIZE).name("Размер"), TQ_FIELD(ATTRIB).name("Флаги"),
          TQ_FIELD(EDNO).name("EDNo"), TQ_FIELD(EDDATE).name("EDDate").picture("@d6"),
          TQ_FIELD(LSTYLEEDDATE), TQ_FIELD(EDTYPE).name("Код"), TQ_FIELD(SZEDTYPE).name("Описание"),
          TQ_FIELD(SZFNFULL).name("Полное имя"))

class SelectED {
public:
    explicit SelectED(cUFEBC& u);

    // Opens the window for a date (0: today): 0 after it closed, or when the object cannot be
    // initialised; -4 without a window when the encryption client is none of "2", "3", "4".
    static int mSelectED(cUFEBC& u, int32_t date);

    // The state before the window opens: -4 when the client choice does not fit, else 0.
    int prepare(int32_t date);
    // A new date: its weekday, then the list.
    void setDate(int32_t date);
    // The list rebuilt from the outgoing folder.
    void fill();
    // Sends the file of a row (1-based; nothing when there is none) with the preview flag,
    // then refills the list. The send's result (0 nothing sent).
    int sendCurrent(std::size_t row);
    // Sends every file of the window's date without windows, then refills; how many went.
    int sendAll();
    // The checkbox "НЕ запрашивать транспортную квитанцию".
    void setNoAck(int32_t value);
    // The tags of a row's file shown ("Просмотр XML"); nothing when there is no row.
    void showTags(std::size_t row);

    cUFEBC& u;
    int32_t LDATE = 0;
    std::string SZWEEKDAY;
    std::string SZMASK;
    int32_t FNOACK = 0;
    int32_t FPREVIEW = 1;
    int32_t VZ = 0;
    Queue<tqSelectFile> QFILES;
    tqXML TAGS;
};

} // namespace tq
