// cXLS: the workbook object that the exchange object, the UFEBS object and other owners
// hold. Its state is the XF indexes of the default style set of the workbook being written,
// the open workbook (one at a time) and the default font.
#pragma once

#include "platform/fixed_text.h"

#include <cstdint>

namespace tq {

class xl3;

class cXLS {
public:
    cXLS() = default;
    ~cXLS();
    cXLS(const cXLS&) = delete;
    cXLS& operator=(const cXLS&) = delete;

    int mInit() { return 0; }
    int mKill() { return 0; }

    int32_t XF_TOP = 0, XF_HEADER = 0, XF_HEADERWRAP = 0, XF_HEADERSHRINK = 0, XF_BODY = 0,
            XF_BODYWRAP = 0, XF_BODYSHRINK = 0, XF_BODYLONG = 0, XF_BODYREAL = 0,
            XF_BODYDATE = 0, XF_BODYTIME = 0;
    xl3* CREF = nullptr;        // the open workbook
    cstring<31> DEFFONT;        // empty: "Arial"
    int32_t DEFFONTSIZE = 0;    // points; 0: 8
};

} // namespace tq
