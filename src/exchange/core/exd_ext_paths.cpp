// The further-copies folders of a message kind: title suffixes and default folders.
#include "exchange/core/exd_ext_paths.h"

namespace tq {

// Each result views a string literal, so it stays valid for the whole run and the caller need not
// copy it.
std::string_view ExdExtPaths::kindSuffix(int32_t kind) {
    switch (kind) {
    case 1:
        return " ФТС (364П)- ПС";
    case 2:
        return " ФНС (402П)- ПС";
    case 3:
        return " ФНС Z211 - запрос по счетам";
    case 4:
        return " ФНС 311 - счета";
    case 5:
        return " ФЗ 115";
    case 6:
        return " ФТС 406ФЗ - ГТД";
    default:
        return {};
    }
}

std::string ExdExtPaths::defaultFolder(int32_t kind, int line, std::string_view root) {
    std::string r(root);
    if (kind == 2) {
        if (line == 4)
            return r + "\\IZ_FNS\\PS_KR\\KVIT\\~y4~\\~m2~\\~d2~\\";
        if (line == 5)
            return r + "\\IZ_FNS\\PS_KR\\UVEDOML\\~y4~\\~m2~\\~d2~\\";
    } else if (kind == 3) {
        switch (line) {
        case 2:
        case 3:
        case 6:
            return r + "\\B_FNS\\Z211\\ZAPROS_KA\\~y4~\\~m2~\\~d2~\\";
        case 4:
            return r + "\\IZ_FNS\\Z211\\SPR_KVIT\\~y4~\\~m2~\\~d2~\\";
        case 5:
            return r + "\\IZ_FNS\\Z211\\UVEDOML\\~y4~\\~m2~\\~d2~\\";
        default:
            break;
        }
    }
    return {};
}

int32_t& ExdExtPaths::use(tqFtsExt& e, int line) {
    switch (line) {
    case 1:
        return e.FUSE1;
    case 2:
        return e.FUSE2;
    case 3:
        return e.FUSE3;
    case 4:
        return e.FUSE4;
    case 5:
        return e.FUSE5;
    default:
        return e.FUSE6;
    }
}

// Must number the lines as use() does, since ticked() pairs the box and the folder by the same
// number.
cstring<255>& ExdExtPaths::path(tqFtsExt& e, int line) {
    switch (line) {
    case 1:
        return e.SZPATH1;
    case 2:
        return e.SZPATH2;
    case 3:
        return e.SZPATH3;
    case 4:
        return e.SZPATH4;
    case 5:
        return e.SZPATH5;
    default:
        return e.SZPATH6;
    }
}

bool ExdExtPaths::ticked(tqFtsExt& e, int32_t kind, int line, std::string_view root) {
    // The caller stores the new box value in `e` first. A folder already filled in is never
    // replaced.
    if (!use(e, line) || !path(e, line).view().empty())
        return false;
    std::string d = defaultFolder(kind, line, root);
    if (d.empty())
        return false;
    path(e, line) = d;
    return true;
}

} // namespace tq
