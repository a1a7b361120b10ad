// The writer of the bank's 440-P documents: a confirmation, a request for a receipt or an
// exchange notice in the message group becomes a windows-1251 XML file.
#pragma once

#include "regulators/tax/fns440_file.h"

#include <string>
#include <string_view>

namespace tq {
class cEXD;
}

namespace tq::modules::tax {

// What the writer needs of the program: the handler's settings file (section "BUV") and the
// bank's branch number.
struct P440Bank {
    std::string iniFile;
    std::string numFil;
};

// The module's settings file "data\TQ_440P.ini" beside the exchange's settings, and the bank's
// branch number.
P440Bank p440Bank(cEXD& exd);

// A new document identifier: a UUID as 8-4-4-4-12 upper-case hexadecimal digits.
std::string mNewIdES();

// Fills the header for the bank as sender (all but SZTIPINF). Result 0.
int mInitHeader(const P440Bank& bank, gFile& g);

// The document of the group (SZTIPINF names it and the group holds it). For "ЗПРБНКВИТН" `name`
// is the name of the file to write in `folder` and the path is shown once written; for
// "ПОДБНПРИНТ" and "УВЕБНОБМЕН" `name` is emptied and receives the path written. 0 written or
// an unknown confirmation kind (said in a box, nothing written); -1 for another type, a name
// that would leave the folder or a file that could not be written.
int mCreateXML(const P440Bank& bank, const gFile& g, std::string& name, std::string_view folder);

// The text mCreateXML writes (lines ended by CR LF); "" when the group holds none of the three.
std::string p440BankDocText(const gFile& g);

} // namespace tq::modules::tax
