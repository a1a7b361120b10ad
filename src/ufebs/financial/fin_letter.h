// The letters (ED501) and the service reports (ED510, ED511) of the financial messaging: the
// letter text, the answer linking, the name lookup by SWIFT BIC, the import hook, the windows'
// interface and the prints.
#pragma once

#include "platform/bound_windows.h"
#include "platform/report.h"
#include "ufebs/financial/fin_letter_records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;
class Ed501Editor;

// The largest document a letter carries: a file of this size or more is refused.
inline constexpr std::size_t kEd501DocumentLimit = 31999;
// The attachment text of the editor (at most 1,023 characters).
inline constexpr std::size_t kEd501AttachmentLimit = 1023;

// What the letter's text is made of.
struct Ed501Letter {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    std::string EDAUTHOR;
    std::string ACTUALRECEIVER;
    std::string attachment; // the bytes encoded into ProprietoryAttachment ("" none)
    std::string document;   // the bytes encoded into ProprietoryDocument (may be empty)
    gEDRef initial;         // InitialED, written when EDNO is not 0
};

// Base64 of the bytes (letters and MT texts alike): by the transport client's encoder (command 18)
// when the object has a client that encodes, else by the common library; the text is whole, with no
// line breaks kept.
std::string finBase64(cUFEBC& u, std::string_view bytes);

// The letter's text: the declaration, the root with its attributes on one line, the document,
// the attachment when there is one, InitialED when its EDNo is not 0, the end tag. Every value
// is escaped; nothing is cut.
std::string ed501Text(cUFEBC& u, const Ed501Letter& l);

// The answers of the day's letters: the last ED508 that names a letter by EDRefID, else the
// first ED201 on it; a letter without an answer keeps what it had. 0.
int ed501LinkAnswers(cUFEBC& u);

// The import procedure a bank extension installs (UfebsHooks::mbkED501) run on the date, the
// receiver (at most 10 characters), buffer A (`a`, at most `capA` - 1 bytes) and buffer B
// (`b`, at most `capB` - 1 bytes) and the flag. The procedure gets buffers of its own, never a
// record, and its texts are ended by us before they are read. Its result; -1 after "Указатель
// на функцию импорта не задан." when no procedure is installed; -2 when a text it left does not
// fit its buffer (the texts are then left as they were, never cut).
int ed501RunImportHook(cUFEBC& u, int32_t& date, std::string& receiver, std::string& a,
                       std::size_t capA, std::string& b, std::size_t capB, int32_t flag);

// The windows: the UI library binds them (tests their own).
class FinLetterWindows : public BoundWindows<FinLetterWindows> {
public:
    virtual ~FinLetterWindows() = default;
    // "Создание ED501" over the editor; returns when it closes.
    virtual int editED501(cUFEBC& u, Ed501Editor& e) = 0;
    // The letter's window in a mode: 1 accepted, 0 closed.
    virtual int viewED501(cUFEBC& u, gED501& r, int mode) = 0;
};

// "Создание ED501": the editor for a new letter (`answered` null or EDNO 0) or for the answer
// to a letter. 1 when no day is loaded (after the message), else 0 once the editor closed.
int ed501Create(cUFEBC& u, const gEDRef* answered);

// ---- Prints (page model) -----------------------------------------------------------------------
// The letter with its attachment and document texts, its receipt and its history.
report::Report ed501Pages(cUFEBC& u, const gED501& r, std::string_view attachment,
                          std::string_view document);
report::Report ed510Pages(cUFEBC& u, const gED510& r);
report::Report ed511Pages(cUFEBC& u, const gED511& r);

} // namespace tq
