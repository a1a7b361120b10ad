// Ed501Editor: what the letter editor "Создание ED501" holds and does, without its window: the
// letter's key, the receiver with its candidates from the day's directory of participants
// (ED374), the attachment and the document, the letter answered, the import through the
// bank's procedure and the creation of the letter.
#pragma once

#include "platform/queue.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/workplace/workplace_pickers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

class Ed501Editor {
public:
    explicit Ed501Editor(cUFEBC& u) : u_(u) {}
    ~Ed501Editor();
    Ed501Editor(const Ed501Editor&) = delete;
    Ed501Editor& operator=(const Ed501Editor&) = delete;

    // Opening: false after "День не загружен" when no day is loaded. The key, the receiver
    // preset from the letter answered (when `answered` has an author), the free number and
    // the candidates.
    bool open(const gEDRef* answered);

    // The receiver's steps (after the field is accepted, the chooser, an import, "Создать"): a
    // nine-character text is a BIC and becomes its UIS; the name is the candidate's of the BIC
    // "04" + the UIS's first seven characters, else empty.
    void receiverEntry();

    // "Выбрать получателя сообщения": the workplace's receiver picker over the candidates,
    // searched by name, on the current receiver's row. A row chosen: its UIS becomes the
    // receiver, then the receiver's steps, and true; false when the operator left.
    bool chooseReceiver();

    // "Выбрать" of the letter answered: the day's ED501 letters to choose from; true when one
    // was chosen (the receiver follows its author only while the receiver is empty).
    bool pickAnswered();
    // The author's display name of the letter answered, after its fields were typed.
    void refreshAnsweredName();

    // "Выбрать файл": the file dialog from the last name (first "ED501_Letter.txt"), then the
    // file loaded. False when nothing changed.
    bool chooseFile();
    // Loads a file as the document: false (document cleared, "Файл слишком велик ") for a file
    // of 32,000 bytes or more, or when it cannot be read (nothing changes then).
    bool loadFile(std::string_view path);
    // "Очистить поле Document".
    void clearDocument();

    // "Импорт": the bank's procedure fills the receiver, attachment and document. Its result.
    int runImport();

    // "Создать": 1 created and handed over (the editor closes), 0 refused or not handed over
    // (the editor stays open, everything kept).
    int create();

    // ---- State ------------------------------------------------------------------------------
    std::string EDAUTHOR;
    int32_t EDDATE = 0;
    int32_t EDNO = 0;
    int32_t RUR6 = 0; // "В формате RUR6": handed to the import procedure only
    std::string ACTUALRECEIVER;
    std::string receiverName;
    std::string ownName; // the bank's own name from the directory
    std::string attachment;
    std::string document;
    // 0 while the document is typed or imported text, else the bytes loaded from a file (the
    // document is then read-only and is encoded byte for byte).
    std::size_t loadedSize = 0;
    std::string lastFile;
    gEDRef GINITIALED;
    std::string initialName;
    int32_t importDate = 0;
    Queue<tqReceiverRow> candidates; // sorted by BIC

private:
    std::string nameOfUis(std::string_view uis) const;
    cUFEBC& u_;
    int32_t reserved_ = 0; // the number the editor took from the day's range
    bool created_ = false;
};

} // namespace tq
