// The 440-P message file: the root element "Файл" with its header of seven attributes and one
// document element. A read fills the message group: the header, and the document of the
// element actually read (never picked by ТипИнф, so a file whose ТипИнф names another document
// can never make a user read one document as another).
#pragma once

#include "regulators/tax/fns440_docs.h"
#include "regulators/tax/tax_check_results.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tq {
class cEXD;
}

namespace tq::modules::tax {

// The document a file holds; further documents join the list at its end. Each document type
// has a constructor of its own (an empty one): a document made in the group is then not filled
// with zeros before its fields are made, as one whose constructor the compiler writes would be.
using Fns440Doc = std::variant<std::monostate, GRPO, GROO, GPNO, GPPD, GPKO, GAPN, GAPO, GAPZ,
                               GZSN, GZSO, GZSV, GTRB, GTRG,
                               GBUV, GIZV, GKWT, GPB, GBOS, GBZ1>;

// The message group.
struct gFile {
    bool operator==(const gFile&) const = default;
    std::string SZIDES, SZTIPINF, SZVERSPROG, SZTELOTPR, SZDOLJOTPR, SZFAMOTPR, SZVERSFORM;
    Fns440Doc doc;

    // The document when the file held one of that kind, else null.
    template <class D> D* as() { return std::get_if<D>(&doc); }
    template <class D> const D* as() const { return std::get_if<D>(&doc); }
};

// The root reader: header fields and the document element.
int mXML_File(Fns440Read& r, std::size_t& pos, gFile& g);

// Reads a text into the group, from its first "Файл" element; the tag errors go to `errors`.
// Returns 0, or a negative result when the text is damaged (the XML reader's when it is not
// well-formed; -1 when a value the format allows once stands twice in an element): the group is
// then left cleared, as for a text without "Файл", and `errors` says why.
int mBuff2gFile(std::string_view text, gFile& g, std::vector<std::string>& errors);
// The same, the tag errors written to the exchange log (level 1), one line each.
int mBuff2gFile(cEXD& exd, std::string_view text, gFile& g);
// A file read whole and read as above; -1 when it cannot be read (the group then unchanged).
int mFile2gFile(cEXD& exd, std::string_view fileName, gFile& g);
// Releases the lists of the group's document.
int mFree_gFile(gFile& g);

} // namespace tq::modules::tax
