// Ed501View: what the letter's window holds and does, without the window: copies of the
// document and attachment (the letter itself is never changed), the document's kind, the DOS and
// UTF-16 texts, the picture and ZIP files, the members opened, saving, printing and the answer.
//
// Every file the window makes goes into a folder of its own that only this user may enter,
// named from the letter's key in letters and digits only, and removed with everything in it when
// the window closes. A document or member is handed to the desktop only when it is of a document
// type (never a program or a script).
#pragma once

#include "formats/zip/zip_list.h"
#include "platform/queue.h"
#include "ufebs/financial/ed501_document.h"
#include "ufebs/financial/fin_letter_records.h"
#include "ufebs/workplace/workplace_rows.h"

#include <string>
#include <string_view>

namespace tq {

class cUFEBC;

class Ed501View {
public:
    Ed501View(cUFEBC& u, const gED501& r, int mode);
    ~Ed501View();
    Ed501View(const Ed501View&) = delete;
    Ed501View& operator=(const Ed501View&) = delete;

    const gED501& letter() const { return r_; }
    int mode() const { return mode_; }
    // The window's title: "ED501" and the type's description.
    std::string title() const;

    // The "Dos" boxes: the copy taken afresh from the letter, converted when ticked.
    void setDos(bool document, bool on);
    // The "txt" buttons: the copy read as UTF-16 ("" when there is nothing).
    std::string unicodeText(bool document) const;
    // The RTF document's text for the rich-text field.
    std::string rtfText() const { return Ed501Document::rtfText(doc); }

    // The temporary document file (with the kind's extension) in the window's folder, written
    // afresh from the document copy: its path, "" when it could not be written.
    std::string writeDocumentFile();
    // The ZIP document's members (the file stays until the window closes): 0, or the listing's
    // error.
    int zipMembers(Queue<qZipList>& list);
    // "Открыть" on a member: extracted by its base name into the window's folder and opened
    // when it is a document. cBSZIP::mUnzipOpen's result.
    int openMember(std::string_view name);
    // The document handed to the desktop, when its kind is a document type: 0, -1 refused.
    int openDocument();

    // The names the save buttons propose ("d:\ED501_Att_...", "d:\ED501_Doc_..." with the kind's
    // extension, "d:\ED501_DOC_UNI_...").
    std::string attachmentSaveName() const;
    std::string documentSaveName() const;
    std::string unicodeSaveName() const;
    // Saves bytes under a name the operator may change ("Сохранение данных в файл"; the file
    // picker when that window is not there): 0 offered or saved, -1 not.
    int saveAs(std::string_view proposed, std::string_view bytes);
    // "Список": the bank of the counterparty for the ED501 contact list - "04" and the first
    // seven characters of ActualReceiver, or of EDAuthor when that is the bank's own BIC.
    std::string contactsBic() const;

    // "Прохождение документа" of the letter.
    Queue<tqEDLog> history() const;

    // The print: refused with "DocType = N" for a document of a kind; else through the print
    // choice. 0 printed or previewed, -1 not.
    int print();

    // The window's folder (made on first use): "" when it could not be made.
    const std::string& folder();

    std::string doc; // the document copy
    std::string att; // the attachment copy
    Ed501Kind kind;

private:
    std::string keyPart() const;
    cUFEBC& u_;
    gED501 r_;
    int mode_;
    std::string folder_;
    std::string zipFile_;
};

} // namespace tq
