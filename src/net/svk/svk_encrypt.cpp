// The file encryption window's work: a file encrypted for the Bank of Russia recipients, or an
// ED file wrapped in a transport envelope, and the binding of the client's windows.
#include "common/xml.h"
#include "net/svk/svk.h"
#include "net/svk/svk_key_windows.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace tq {

int cSVK::mRunEncryptDLG(int32_t ctx) {
    if (mInit(0) != 0)
        return 0;
    if (trim(SZBIC.view()).empty())
        message("Шифрование файла", "БИК банка не задан в настройках СВК.||Подробности: self.szBIC "
                                    "не задан: cSVK.mRunEncryptDLG");
    if (SvkKeyWindows* w = SvkKeyWindows::bound())
        w->encryptWindow(*this, ctx);
    return 0;
}

int cSVK::encryptFileRun(int32_t ctx, std::string_view input, std::string_view output,
                         bool envelope, int32_t pkcs7) {
    if (mInit(0) != 0)
        return -1;
    std::string in(trim(input)), out(trim(output));
    auto readInput = [&](std::string& bytes) {
        if (!fs::readAll(in, bytes).ok()) {
            mTrace(11, "Входной файл не найден: " + in);
            message("", "Файл не найден " + in);
            return false;
        }
        return true;
    };
    auto writeOutput = [&](const std::string& bytes) {
        if (fs::writeAtomic(out, bytes).ok()) {
            mTrace(0, "Выходной файл создан: " + out);
            return 0;
        }
        mTrace(10, "Выходной файл НЕ создан: " + out);
        return -1;
    };
    if (!envelope) {
        std::string data;
        if (!readInput(data))
            return -1;
        if (mSignatura_Encrypt_viaFindCert(ctx, data, pkcs7, 1) != 0) {
            mTrace(11, "Выходной буфер не получен");
            return -1;
        }
        return writeOutput(data);
    }
    cXML xml;
    xml.mInit();
    tqXML q;
    xml.mXML_NextFile(q, in);
    int32_t edNo = 0, edDate = 0;
    bool haveNo = false, haveDate = false;
    for (std::size_t i = 1; i <= q.records() && !(haveNo && haveDate); ++i) {
        tqXMLEntry e = q[i];
        std::string_view v = trim(e.value());
        if (!haveNo && e.STR() == "EDNo") {
            std::from_chars(v.data(), v.data() + v.size(), edNo);
            haveNo = true;
        } else if (!haveDate && e.STR() == "EDDate" && v.size() >= 10) {
            int y = 0, m = 0, d = 0;
            std::from_chars(v.data(), v.data() + 4, y);
            std::from_chars(v.data() + 5, v.data() + 7, m);
            std::from_chars(v.data() + 8, v.data() + 10, d);
            edDate = dateFromYmd(y, m, d);
            haveDate = true;
        }
    }
    xml.mFreeQueue(q);
    if (!haveNo || !haveDate) {
        mTrace(11, "Не найдены поля EDDate и EDNo");
        return -1;
    }
    std::string data;
    if (!readInput(data))
        return -1;
    std::string bic = SZBIC.str();
    char tail[32];
    std::snprintf(tail, sizeof tail, "%02d%09d.ubf", ymdFromDate(edDate).day, edNo);
    std::string name = (bic.size() > 2 ? bic.substr(2, 7) : std::string()) + "000" + tail;
    GDOCINFO doc;
    doc.GEDREFID_.EDDATE = edDate;
    std::string env;
    if (mCreateEnvelope_hCtx(name, ctx, 0, doc, env, data, ctx) != 0 || env.empty()) {
        mTrace(11, "Выходной буфер не получен");
        return -1;
    }
    return writeOutput(env);
}

} // namespace tq
