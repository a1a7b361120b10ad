// Ed503Composition: the working state of the ED503 create dialog and every action that puts an
// SWIFT MT text into the envelope or fills its receiver: terminal session numbers, the SWIFT
// block layout around a body, the MT record window's list actions, the templates
// ("work\spr\mt\*_*_*.txt") with their fill-in form, the import through the host's hook, the
// four test messages of the test circuit and the two receiver lookups. The windows are reached
// through FinSwiftWindows; nothing here includes a widget.
//
// MT texts are kept whole: a text of any origin up to kMtTextMax bytes is taken as it is, and one
// that is larger (a template file, a hook's text that fills its whole buffer) is refused, never
// cut.
#pragma once

#include "ufebs/financial/fin_swift_deps.h"
#include "ufebs/financial/fin_swift_records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

// One template file of the picker.
struct MtTemplateFile {
    std::string name; // the file name with its extension
    std::string path; // folder and name
    uint64_t size = 0;
    int32_t date = 0;
    int32_t time = 0;
};

class Ed503Composition {
public:
    // The largest MT text the envelope carries, in bytes.
    static constexpr std::size_t kMtTextMax = 16384;

    explicit Ed503Composition(cUFEBC& u);

    cUFEBC& u;
    gED503 ED;                  // the envelope being composed
    uint32_t LSESSION = 0;      // the last session number made by this composition
    std::string SZRECEIVERDESC; // the receiver's MT types, shown under its name
    std::vector<FinSwiftBic> BICS;

    // ---- Opening ----------------------------------------------------------------------------
    // The dialog's defaults on the loaded day: EDNo of the processing centre's range, EDDate,
    // EDAuthor and its name, the sender's SWIFT BIC (the transport client's, else the directory
    // row of the bank's UIS), a first session number. `bics` is the directory's list.
    void open(std::vector<FinSwiftBic> bics);

    // ---- Session numbers ----------------------------------------------------------------------
    // A new number: the clock's MMDDhhmmss, or the last number made in this run + 1 when that is
    // greater, so no two numbers of a run are ever the same. Kept in LSESSION.
    uint32_t mNewSessionNum();
    // Marks a number as given (test messages give S + 1 and S + 2).
    static void noteSessionUsed(uint32_t n);
    static std::string sessionText(uint32_t n); // ten digits

    // ---- The block layout ---------------------------------------------------------------------
    // "{1:F01...}{2:I...N}" + user header + "{4:" CR LF + body lines with CR LF + "-}" + trailer.
    std::string mtText(std::string_view type, std::string_view session, std::string_view user,
                       std::string_view body, std::string_view trailer) const;

    // ---- Receivers ----------------------------------------------------------------------------
    // By UIS (a nine-digit BIC in ACTUALRECEIVER becomes its UIS first); not found: the SWIFT
    // BIC, name and description are emptied.
    void mLookupByUIS();
    // By RECEIVERSWIFTBIC: the first row with it gives UIS, name and description; an empty
    // SWIFT BIC is said to the operator.
    void mLookupBySWIFTBIC();
    // The favourites ("ED503") and the directory search; 1 chosen.
    int mPickFavourite();
    int mPickFromDirectory();

    // ---- The MT list ---------------------------------------------------------------------------
    // Adds a record (its list text set) and updates the count.
    void addRecord(tqSWIFTContainer rec);
    void updateCount();
    // The record window's list actions on the row at `row` (0-based; change and delete do
    // nothing without one). 1 accepted.
    int mAdd();
    int mChange(std::size_t row);
    int mDelete(std::size_t row);
    // The record window's "Сохранить": 0 accepted (title and list text set), else the control
    // that needs a value: 1 type, 2 session number, 3 text.
    static int checkRecord(tqSWIFTContainer& r);

    // ---- Templates -----------------------------------------------------------------------------
    // "work\spr\mt\" below the start folder, and its files of the mask, sorted by name.
    static std::string templateFolder();
    static std::vector<MtTemplateFile> templateFiles();
    // A template's name split at "_": type, receiver's SWIFT BIC, receiver's UIS (with the rest
    // of the name); false when it has fewer than three parts.
    static bool splitTemplateName(std::string_view name, std::string& type, std::string& bic,
                                  std::string& uis);
    // Whether a template file name's parts are an MT type ("MT" and three digits), a SWIFT BIC
    // and a UIS of ten digits followed by ".txt".
    static bool templateNameReads(std::string_view type, std::string_view bic,
                                  std::string_view uis);
    // Placeholders "~SUM~" and "~...Y4/Y2/M2/D2...~" filled with the amount (kopecks) and date.
    static std::string fillPlaceholders(std::string_view body, int32_t date, int64_t kopecks);
    // Reads a template and makes its body: "!~!" asks the form (through the windows; no window
    // takes the defaults: the loaded day and 1,000,000.00), otherwise the amount 1,000,000.00
    // and no date fill the placeholders. 1 made; 0 the form was cancelled; -1 the file does not
    // read, its name is not of the template form, its body holds a brace, or the message made of
    // it is larger than kMtTextMax (said to the operator).
    int readTemplate(const MtTemplateFile& f, std::string& type, std::string& bic, std::string& uis,
                     std::string& body);
    // The template action's steps after the pick: receiver, list replaced by the new record.
    void applyTemplate(std::string_view type, std::string_view bic, std::string_view uis,
                       std::string_view body);
    // The whole action: the question when the list has records, the picker, the new record.
    int mMakeMTFromTemplate();

    // ---- Import
    // ---------------------------------------------------------------------------------- The host's
    // import procedure through the hook: 1 (or its non-zero result) imported into `text`; 0 nothing
    // imported or the text does not fit; -1 no procedure installed.
    int mImportMTText(std::string& text);
    // The import action: one MT per envelope; the imported text (or `given`, a text that came
    // from elsewhere, such as the tool's file) becomes the record. 1 added, 0 not.
    int mLoadMTFile();
    int addImported(std::string text);

    // ---- The test messages ----------------------------------------------------------------------
    int mAddTestMT103();
    int mAddTestMT320();
    int mAddTestMT399();
    int mAddTestMT199();

    // ---- Creation ------------------------------------------------------------------------------
    // Writes the envelope and hands it over; non-zero handed over (the key registered).
    int mCreate();

private:
    bool bicsFilled() const;
    void addTest(std::string_view type, uint32_t session, std::string_view user,
                 std::string_view body, bool withTrailerSession = true);
};

} // namespace tq
