// cNotarius: the file name of a document, computed from the pledge it describes.
#include "notary/notarius.h"

#include "platform/text_trim.h"

namespace tq {

// The capacity counts a terminating byte: 65 leaves at most 64 characters, while 0 leaves the
// length alone. The text is trimmed before it is cut, so leading blanks do not use up the limit.
std::string cNotarius::mCleanFileName(std::string_view name, std::size_t capacity) {
    std::string s(name);
    for (char& c : s) {
        switch (c) {
        case '"': case '\'': case '\\': case '/': case '?': case '*':
            c = '_';
            break;
        case '\xB9': // the number sign of code page 1251
            c = ' ';
            break;
        default:
            // Control characters never reach a file name (or a mail header made from it).
            if (static_cast<unsigned char>(c) < 0x20)
                c = '_';
        }
    }
    s = std::string(trim(s));
    if (capacity && s.size() > capacity - 1)
        s.resize(capacity - 1);
    return s;
}

std::string cNotarius::mShortOrgName(std::string_view name) {
    std::string_view s = name;
    // With quotes, the name is what stands between the first pair: ООО "Имя" gives Имя. Without a
    // second quote, the rest of the text is taken.
    if (std::size_t q = s.find('"'); q != std::string_view::npos) {
        s = s.substr(q + 1);
        if (std::size_t e = s.find('"'); e != std::string_view::npos)
            s = s.substr(0, e);
    }
    s = trim(s);
    // The spellings differ in look-alike Cyrillic and Latin letters and in zeros. At most one
    // prefix goes, and its 4 bytes are three letters and a space as long as the text is in a
    // single-byte code page.
    for (std::string_view p : {"ООО ", "ОАО ", "ЗАО ", "ЗАO ", "ОАO ", "OАO ", "OOO ", "000 "})
        if (s.starts_with(p)) {
            s.remove_prefix(4);
            break;
        }
    return std::string(s);
}

std::string cNotarius::mMakeFileName(const gNotary& doc) {
    const gNotificationData* d = doc.data();
    if (!d)
        return {};
    const std::string suffix = doc.LTYPE == 2 ? "_R" : "";
    if (d->LTYPE == 1 || d->LTYPE == 3) {
        const gFormUZ1& f = d->LTYPE == 1 ? d->GFORMUZ1 : static_cast<const gFormUZ1&>(d->GFORMUI1);
        std::string name;
        if (f.PQPLEDGOR && !f.PQPLEDGOR->empty()) {
            // The queue counts from 1, and the first pledgor alone names the file.
            const tqParty& p = (*f.PQPLEDGOR)[1];
            if (p.LTYPE == 1)
                name = mShortOrgName(p.GORGANIZATION.LTYPE == 2
                                         ? p.GORGANIZATION.GFOREIGNORGANIZATION.SZNAMEFULL.view()
                                         : p.GORGANIZATION.GRUSSIANORGANIZATION.SZNAMEFULL.view());
            else if (p.LTYPE == 2)
                name = p.GPRIVATEPERSON.GNAME.SZLAST.str();
            name = std::string(trim(name));
        }
        // Number 12/3 after the name Имя gives Имя_12_3, which form 1 completes to Имя_12_3_aUZ1.
        if (!f.GPLEDGECONTRACT.SZNUMBER.empty()) {
            name += "_" + mCleanFileName(f.GPLEDGECONTRACT.SZNUMBER.view(), 65);
            name = mCleanFileName(name);
        }
        return name + "_" + (d->LTYPE == 1 ? "aUZ1" : "aUI1") + suffix;
    }
    if (d->LTYPE == 2) {
        const gFormUP1& f = d->GFORMUP1;
        // This form has no pledgor list, so client and contract name the file only when both are
        // known; otherwise the creation reference number does.
        if (!f.SZCLIENT.empty() && !f.SZCONTRACT.empty())
            return mCleanFileName(f.SZCLIENT.str() + "_" + f.SZCONTRACT.str() + "_aUP1" + suffix);
        return mCleanFileName("aUP1_" + f.SZCREATIONREFERENCENUMBER.str() + suffix);
    }
    return {};
}

} // namespace tq
