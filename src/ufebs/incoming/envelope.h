// EnvelopeReader: the transport envelope (SOAP "Envelope" with the message properties in its
// header) as the transport delivers an acknowledgement: its reader, the names under which an
// accepted envelope and its receipt text are filed in the day folder, and its window.
#pragma once

#include "ufebs/core/ufebs_day.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tq {

class cUFEBC;
class tqXML;

class EnvelopeReader {
public:
    // Reads the "Envelope" at `pos` (local names compared): 0, -1 or -2.
    static int mXML_gEnvelope(cUFEBC& u, gEnvelope& g, std::size_t& pos, tqXML& q, int32_t fileId);
    // Adds a read envelope to the day's envelope list. 0.
    static int mXML_gEnvelope_to_UFEBS(cUFEBC& u, const gEnvelope& g, int32_t fileId);
    // The names of an accepted envelope: SZFN becomes the day folder + identifier + ".xml";
    // `receipt` the receipt text file, or "" when the result text quotes no file name. False
    // when the identifier is not a plain file name (nothing may then be filed).
    static bool names(cUFEBC& u, gEnvelope& g, std::string& receipt);
    // "Просмотр Envelope" in a mode (3: only the names, no window). 1 accepted. Nothing is
    // written: the caller files the envelope, then its receipt (mWriteReceipt).
    static int mViewEnvelope(cUFEBC& u, gEnvelope& g, int mode);
    // Writes the receipt text file of a filed envelope (when its result text quotes a file
    // name); a failure is a line of level 1.
    static void mWriteReceipt(cUFEBC& u, gEnvelope& g);
};

} // namespace tq
