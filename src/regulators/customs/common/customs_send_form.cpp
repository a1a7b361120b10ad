/*
 * Reads the file and output-path masks from two steps of the form, expands the search masks for
 * the report date and turns a found file into a listing row. openMasks has to run before
 * openSearchFolder, and fileRow builds its path on the searchFolder_ that openSearchFolder leaves
 * ending in a backslash.
 */
#include "regulators/customs/common/customs_send_form.h"

#include "platform/fs.h"
#include "platform/picture.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace tq::modules::customs {

cExdCustomsSendForm::~cExdCustomsSendForm() {
    close();
}

void cExdCustomsSendForm::close() {
    // closeForm answers true only once after a successful open, so an explicit close followed by
    // the destructor writes the log and frees the rows a single time.
    if (closeForm())
        files_.free();
}

std::vector<std::string> cExdCustomsSendForm::listing() const {
    return customsSendListing(files_);
}

std::string cExdCustomsSendForm::digits(int32_t value, int width) {
    char b[16];
    std::snprintf(b, sizeof b, "%0*d", width, value);
    return b;
}

bool cExdCustomsSendForm::openMasks(int32_t fileStep, int32_t outStep) {
    const bool read = openForm([&](const ZN_EXDStep& s) {
        if (s.lStep == fileStep) {
            fileMask_ = s.szParam1.str();
            log("Маска файлов: " + fileMask_);
        } else if (s.lStep == outStep) {
            outMask_ = s.szParam1.str();
            log("Маска выходного пути: " + outMask_);
        } else {
            return false;
        }
        return true;
    });
    if (!read)
        return false;
    pathMask_ = form_.szFN.str();
    return true;
}

std::string cExdCustomsSendForm::openSearchFolder() {
    const std::string mask = exd_.mExpandTokens(fileMask_, formId_, 0, date_);
    searchFolder_ = exd_.mExpandTokens(pathMask_, formId_, 0, date_);
    if (!searchFolder_.empty())
        (void)fs::createFolders(searchFolder_);
    searchFolder_ = fs::withBackslash(searchFolder_);
    log("Путь поиска: " + searchFolder_ + mask);
    return mask;
}

tqCustomsSend cExdCustomsSendForm::fileRow(const std::string& name, const fs::Info& info) const {
    tqCustomsSend r;
    r.SZSTR = name;
    r.LICON = r.LLEVEL = 2;
    r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE05 = r.LSTYLE06 = 2;
    r.LFILEDATE = info.date;
    r.LFILETIME = info.time;
    // The row's size is 32-bit: a file of 3000000000 bytes is recorded as 2147483647. The size
    // limit below is therefore tested on info.size, not on this field.
    r.LFILESIZE = int32_t(std::min<uint64_t>(info.size, INT32_MAX));
    r.SZFULLFN = searchFolder_ + name;
    r.SZDTMF = dateText(info.date, "@d12") + dateText(info.time, "@t05", true);
    r.LCTRLSUM = r.LFILESIZE;
    if (info.size <= kMostFileSize && fs::readAll(r.SZFULLFN.view(), r.content).ok()) {
        r.loaded = true;
        r.SZBUFF = std::string_view(r.content).substr(0, 15999);
    }
    return r;
}

} // namespace tq::modules::customs
