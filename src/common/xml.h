// cXML: the program's own XML reader.
//
// A parse turns one document (a file, a text in memory, or every file of a list of
// folders) into the flat tag queue `tqXML` that the message readers walk. The scan is one
// forward pass without a tree, without validation and without entity decoding. Two things are
// bounded because the input comes from outside: the nesting of elements (an error entry
// "#error" and a clean stop) and the size of a document (2 GB, positions are 32-bit). A
// document cut short is never read as a whole one: a text that ends inside an element, an end
// tag or any other construct gets an error entry "#error", a line in the error list and a
// negative result. A processing instruction ends at its "?>" wherever it stands.
//
// Every owner that reads documents received from outside sets FSTRICT: what is not well-formed XML
// then ends the parse the same way, with its position in the error line - an end tag that does not
// name the element it closes or closes none, bytes that are not UTF-8 in a UTF-8 document, a
// character XML 1.0 forbids (raw, or as a reference in a value or text), a reference to an entity
// XML does not define, an attribute named twice in one element or without quotes, a "<" in an
// attribute value, "]]>" in text, a byte windows-1251 has no character for (0x98) in a document
// that is not UTF-8, a document type declaration ("<!DOCTYPE", or any "<!" that is neither a
// comment nor a CDATA section) and an encoding other than utf-8 and windows-1251. A whole document
// (a file, a text given to mBuff2XML, or to mXML_FindNextTag unless the caller says it is a run of
// elements) must hold exactly one element, with only blanks, comments and instructions beside
// it, and every name and tag written as XML writes them: a second root, text before or after it,
// no element at all or a tag that is not XML end the parse too. A reader that gets a negative
// result refuses the whole document. Without
// FSTRICT (the program's own texts, viewers that show damaged text as far as it goes) none of this
// is checked, text after the outermost element is passed over, and bytes that are not UTF-8 read
// as "?".
//
// Texts are 8-bit CP1251 inside. A document declaring encoding "utf-8" or beginning with the
// UTF-8 mark has its names, values and texts converted; the mark before a declaration of
// another encoding ends the parse with an error entry. Each parse starts from the encoding
// its owner set in SZENCODING (a declaration met in one document never carries over to the
// next), and FDOS converts a file from the OEM page first.
//
// One object is shared by the threads of its owner: the parse operations take the object's
// lock, so two parses with one object run one after the other.
#pragma once

#include "common/tqxml.h"
#include "common/xml_windows.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace tq {

namespace fs {
class File;
}
class tcIO;
class cXML;

// A line of the trace and error lists of the view window.
struct tqXMLTrace {
    int32_t DATE = 0; // day number
    int32_t TIME = 0; // runtime time
    int32_t ERR = 0;  // error number
    cstring<255> DESC;
};
TQ_RECORD(tqXMLTrace, TQ_FIELD(DATE).asKind(Kind::Date).name("Date"),
          TQ_FIELD(TIME).asKind(Kind::Time).name("Time"), TQ_FIELD(ERR).name("Error"),
          TQ_FIELD(DESC).name("Desc"))

// A line of the tag-name list of the view window.
struct tqXMLTag {
    cstring<64> TAG;
};
TQ_RECORD(tqXMLTag, TQ_FIELD(TAG).name("Tags"))

class cXML {
public:
    cXML();
    ~cXML();
    cXML(const cXML&) = delete;
    cXML& operator=(const cXML&) = delete;

    // Deepest nesting of elements a parse follows; deeper input ends the parse with an
    // error entry.
    static constexpr int kMaxNesting = 256;
    // Results of the scan besides 0.
    static constexpr int kErrTooDeep = -3;
    static constexpr int kErrCdataOpen = -4;
    static constexpr int kErrTooLarge = -5;
    static constexpr int kErrNoMemory = -6;
    // The text ends inside a "<!" or "<?" construct: what follows it was never read.
    static constexpr int kErrOpenConstruct = -7;
    // The text ends inside an element: an element or an end tag was never closed.
    static constexpr int kErrOpenElement = -8;
    // The bytes do not agree with the document's encoding.
    static constexpr int kErrEncoding = -9;
    // An end tag names another element than the one it closes (FSTRICT).
    static constexpr int kErrEndTag = -10;
    // FSTRICT: a byte or reference XML forbids, an attribute named twice or left without
    // quotes, a "<" in an attribute value or outside markup, a document type declaration, a
    // second root or text outside the root of a whole document.
    static constexpr int kErrForbidden = -11;
    // A file that could not be read (missing, not open to us, or shorter than its size): the
    // queue holds the root entry only.
    static constexpr int kErrNotRead = -12;

    // ---- Object ---------------------------------------------------------------------------
    int mInit();
    int mKill();
    // Releases the heap copies of a queue and empties it.
    int mFreeQueue(tqXML& q);

    // ---- Parsing --------------------------------------------------------------------------
    // A text in memory: root entry `root`, file entry `fileName`.
    int mBuff2XML(tqXML& q, std::string_view root, std::string_view text,
                  std::string_view fileName);
    // The same for a text the caller keeps, unchanged, until it clears the queue: values that
    // need no change (no conversion from UTF-8) are read from the text instead of copied, and a
    // long CDATA section gets no heap copy (PTR 0; POS1, POS2 and LEN say where it stands).
    int mBuff2XMLKept(tqXML& q, std::string_view root, std::string_view text,
                      std::string_view fileName);
    // One file, read whole: root entry "Задание", file entry with LFLAG 1.
    int mXML_NextFile(tqXML& q, std::string_view fileName);
    // The top-level scan, for loaders that add their own root and file entries first.
    // `index` is the number of bytes consumed (0 at the start); returns 0 or the first
    // negative result of a step.
    // `document`: the text is one whole document, held to one root as a file is (see above);
    // false only for a loader's own run of elements.
    int mXML_FindNextTag(tqXML& q, std::string_view text, int depth, std::size_t& index,
                         bool document = true);
    // Every file matching `masks` ("*.xml|*.txt") in the folders of `folders` ("a\|b\"),
    // oldest first, into one queue. Leaves the queue untouched when no file matches. Returns 0
    // or the first negative result of a file (a damaged file does not stop the others).
    int mDir2XML(tqXML& q, std::string_view folders, int thisFolderOnly, std::string_view masks);

    // ---- Entities (in place in a C string of capacity `capacity`, cut to it) ----------------
    int mDecodeEntities(char* s, std::size_t capacity);
    int mEncodeEntities(char* s, std::size_t capacity);
    int mEncodeText(char* s, std::size_t capacity);
    int mEncodeAttr(char* s, std::size_t capacity);
    // What a numeric character reference stands for when a text is decoded; the five named
    // entities are read in every way. kRefBytes: decimal numbers only, up to 255 the byte of the
    // text's code page (as the exchange formats write them), above it the CP1251 letter of the
    // Unicode character or the reference left as it is; "&#0;" is dropped. kRefUnicode: decimal
    // or hexadecimal numbers of up to eight digits, each the Unicode character, "?" where CP1251
    // has none; "&#0;" stays. kRefAscii: decimal, or hexadecimal after a small "x", fewer than
    // eight characters from the "#" to the ";", each the character of the first 128 (1 to 127);
    // any other reference stays as it is (as a value is matched against a list of plain codes).
    // kRefNone: references stay as they are.
    enum class Refs { kRefBytes, kRefUnicode, kRefAscii, kRefNone };
    // The same on a value taken from the queue. One pass: what an entity stands for is never
    // read again ("&amp;lt;" gives "&lt;").
    static std::string decodeEntities(std::string_view s, Refs refs = Refs::kRefBytes);

    // What an escaper writes besides "&amp;" and "&lt;", which every form writes.
    enum Escape : unsigned {
        kEscGt = 1,            // ">" as "&gt;"
        kEscQuot = 2,          // '"' as "&quot;"
        kEscApos = 4,          // "'" as "&apos;"
        kEscAposRef = 8,       // "'" as "&#39;" (a mail's HTML body)
        kEscCr = 16,           // a carriage return as "&#13;"
        kEscLfTab = 32,        // a line feed and a tab as "&#10;" and "&#9;"
        kEscKeepEntities = 64, // an "&" that begins "&quot;", "&apos;", "&lt;" or "&gt;" (in
                               // any case) stays as it is
    };
    static constexpr unsigned kEscText = kEscGt;            // element text
    static constexpr unsigned kEscAttr = kEscQuot;          // an attribute in double quotes
    static constexpr unsigned kEscAll = kEscGt | kEscQuot;  // either
    // The entity or reference a character becomes in that form; empty when it stands as itself
    // (an "&" always has one: whether an entity after it is kept depends on what follows).
    static std::string_view escapedForm(char c, unsigned form);
    // The value escaped in that form, appended to `out`. One pass.
    static void escapeInto(std::string& out, std::string_view s, unsigned form);
    static std::string escape(std::string_view s, unsigned form);
    // Every "&", "<", ">" and '"' as its entity, whatever follows it (a value that holds an
    // entity's text gets it escaped as text): for values of ours written as text or attribute.
    static std::string escapeAll(std::string_view s);
    // "&", "<" and ">" (text) or "&", "<" and '"' (attribute), an entity already there kept.
    static std::string encodeText(std::string_view s);
    static std::string encodeAttr(std::string_view s);
    // ' name="value"': an attribute as a writer puts it after the element's name, its value
    // by encodeAttr.
    static std::string attribute(std::string_view name, std::string_view value);

    // ---- Trace -------------------------------------------------------------------------------
    int mOpenLog();
    int mTrace(std::string_view line);
    int mCloseLog();

    // ---- Viewers ------------------------------------------------------------------------------
    int mViewXMLQueue(tqXML& q);
    int mViewXMLFile(std::string_view fileName);
    int mViewXMLBuff(std::string_view text);
    static int mViewFileByAddress(cXML* self, const char* fileName);
    int mViewChargeData(std::string_view base64);
    int mGenSource(tqXML& q);

    // ---- Fields ---------------------------------------------------------------------------
    int32_t FCHECKXML = 0; // refuse files whose first byte is not "<"
    int32_t FNOERROR = 0;  // kept for the owners
    int32_t INITED = 0;
    int32_t FDOS = 0; // files are OEM text
    std::unique_ptr<tqXML> PQXML;
    std::unique_ptr<Queue<tqXMLTrace>> PQXMLTRACE;
    std::unique_ptr<Queue<tqXMLTrace>> PQXMLERROR;
    std::unique_ptr<Queue<tqXMLTag>> PQTAGS;
    std::unique_ptr<tcIO> PCIO;
    int32_t FXML = 0;          // heap copies of long element texts
    int32_t FLOG = 0;          // 0 off, 1 trace file, 2 trace file and view after a file parse
    fs::File* HFLOG = nullptr; // the trace file "XML.log", opened through PCIO
    cstring<31> SZENCODING;    // the encoding each parse starts from ("utf-8" converts)
    int32_t FSKIPENCODING = 0; // ignore "encoding" attributes
    int32_t FSTRICT = 0;       // well-formed XML only (see above): every reader of received input
    // With FSTRICT: text (other than blanks) stands only in elements without children, as in
    // documents whose schemas give no mixed content; text beside a child element is refused.
    int32_t FNOMIXED = 0;

private:
    friend class XmlScan;
    int findNextTag(tqXML& q, std::string_view text, int depth, std::size_t& index,
                    bool document = true);
    // A text in memory; `keep`: the queue may read values from it (mBuff2XMLKept).
    int buff2XML(tqXML& q, std::string_view root, std::string_view text, std::string_view fileName,
                 bool keep);
    // One file of a parse into a queue that holds its root entry: read, check, convert, add the
    // file entry with `lflag`, scan. The file parse and the folder parse share it; the file parse
    // alone shows the view window (trace switch 2), after it has let go of the object's lock.
    int nextFile(tqXML& q, std::string_view fileName, int32_t lflag);
    // The text of that file, read: `block` (null for a mapping) is the heap block it stands in,
    // let go of as soon as a converted copy replaces it.
    int parseFile(tqXML& q, std::string_view fileName, std::string_view buf, char*& block,
                  int32_t lflag);
    void addError(int32_t err, std::string_view text);
    // Records that a queue could not grow; returns kErrNoMemory.
    int noMemory();
    // The object's file utility, made when an owner parses before mInit.
    tcIO& io();
    // Writes the trace lines gathered so far to the trace file.
    void flushTrace();

    std::recursive_mutex lock_;
    // Trace lines not yet written: the scan traces every byte, and one write per line would
    // cost more than the parse.
    std::string traceBuf_;
};

} // namespace tq
