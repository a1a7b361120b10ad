// The further-copies folders of a message kind: title suffixes and default folders.
#include "exchange/core/exd_ext_paths.h"

namespace tq {

std::string_view tqFtsExt::kindSuffix(int32_t kind) {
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

std::string tqFtsExt::defaultFolder(int32_t kind, int line, std::string_view root) {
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

int32_t& tqFtsExt::use(int line) {
    switch (line) {
    case 1:
        return FUSE1;
    case 2:
        return FUSE2;
    case 3:
        return FUSE3;
    case 4:
        return FUSE4;
    case 5:
        return FUSE5;
    default:
        return FUSE6;
    }
}

cstring<255>& tqFtsExt::path(int line) {
    switch (line) {
    case 1:
        return SZPATH1;
    case 2:
        return SZPATH2;
    case 3:
        return SZPATH3;
    case 4:
        return SZPATH4;
    case 5:
        return SZPATH5;
    default:
        return SZPATH6;
    }
}

bool tqFtsExt::ticked(int32_t kind, int line, std::string_view root) {
    if (!use(line) || !path(line).view().empty())
        return false;
    std::string d = defaultFolder(kind, line, root);
    if (d.empty())
        return false;
    path(line) = d;
    return true;
}

} // namespace tq
