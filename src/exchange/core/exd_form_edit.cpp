// The form editor without its widgets: preparing the edit buffer, what the dialog offers by
// type and code, the defaults it fills and the save.
#include "exchange/core/exd_form_edit.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_main_locals.h"
#include "exchange/core/exd_module.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/one_of.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>

namespace tq {

namespace {

// The currency-control system's folder, under which its import folders lie.
std::string vkRoot(cEXD& exd) {
    return exd.mGetIniValue("szVKPath", "C:\\VK", "Папка программы валютного контроля");
}

// The form type has the mail tab and the e-mail extension (the core's type 1, and a regulator's
// whose owner says so).
bool hasMail(cEXD& exd, int32_t type) {
    // Reading, showing and writing the mail setting all ask this one test, so a type that gains
    // mail gains all three together.
    return type == 1 || exd.modules().formTypeTraits(type).editMail;
}

} // namespace

// Only references are kept, so `l` and its core must outlive the editor. The form itself is read
// later, by open().
ExdFormEdit::ExdFormEdit(ExdMainLocals& l, int32_t mode) : locals(l), exd(l.exd), ACTION(mode) {}

// Needs LOC_ID and rec filled in, because the form's code and type decide how many archive masks
// are read. The choice of masks must match writeExtensions(), or a mask would be saved and not
// read back.
void ExdFormEdit::readExtensions() {
    exd.journal().mGetAF(1, LOC_ID, SZFNMASKAUTO, "FNMaskAuto");
    exd.journal().mGetAF(1, LOC_ID, SZEXTSAVEPATH, "ExtSavePath");
    exd.journal().mGetAF(1, LOC_ID, SZEXTSAVEFILELIST, "ExtSaveFileList");
    exd.journal().mGetAF(1, LOC_ID, SZEXTPRINTER, "ExtPrinter");
    std::string_view code = trimRight(rec.szCode.view());
    // The count is cumulative: 2 means the first and second mask, 3 means all three.
    int masks = 0;
    if (code == "fsfm550")
        masks = 2;
    else if (code == "DIVBK")
        masks = 3;
    else if (code == "4077U")
        masks = 1;
    // The type can raise the count but not lower it: "DIVBK" keeps its 3, while "4077U" goes from
    // 1 to 2.
    if (exd.modules().formTypeTraits(rec.lType).editArchiveMask)
        masks = std::max(masks, 2);
    if (masks >= 1)
        exd.journal().mGetAF(1, LOC_ID, SZEXTSAVEPATHMASK, "ExtSavePathMask");
    if (masks >= 2)
        exd.journal().mGetAF(1, LOC_ID, SZEXTSAVEPATHMASK2, "ExtSavePathMask2");
    if (masks >= 3)
        exd.journal().mGetAF(1, LOC_ID, SZEXTSAVEPATHMASK3, "ExtSavePathMask3");
}

// Runs before the dialog is shown and fills the whole buffer: record, extension settings,
// switches, visible parts and defaults. Defaults go into the buffer only; nothing is stored until
// save().
int ExdFormEdit::open(int32_t selectedId) {
    if (exd.mCheckAccess("ListEdit", "") != 0)
        return -1;
    if (selectedId == 0 && ACTION != New) {
        message("Ошибка чтения записи",
                "Форма не выбрана: изменять нечего.||Подробности: Error to get records");
        return -1;
    }
    LOC_ID = selectedId;
    ZN_EXDList found;
    // A form that is not in the file comes back as a blank record, so comparing the identifiers is
    // what tells whether it was found. For a new form a missing selection is no obstacle.
    exd.journal().mGet_EXDList_rec(found, selectedId);
    if (found.ID != selectedId || selectedId == 0) {
        if (ACTION != New)
            return -1;
    }
    rec = found;
    if (ACTION != New)
        readExtensions();

    if (ACTION == New) {
        // With ISCLEAR at 0 the new form starts as a copy of the selected record. The switch goes
        // back to 1 right after, so the copy is made for one opening only.
        if (locals.ISCLEAR)
            rec = ZN_EXDList{};
        locals.ISCLEAR = 1;
        title = "Новая форма";
        // Set for a blank and a copied record alike, so a copy also starts with status 1 and type
        // 1.
        rec.lStatus = 1;
        rec.lType = 1;
    } else if (ACTION == Change) {
        const ExdFormTypeTraits& traits = exd.modules().formTypeTraits(rec.lType);
        if (traits.editFlag05)
            showFL05 = true;
        if (traits.editFlag10)
            showFL10 = true;
        if (hasMail(exd, rec.lType)) {
            std::string text;
            exd.journal().mGetAF(1, LOC_ID, text, "Ext_gEMail");
            setEmailText(text);
        }
    } else {
        readOnly = true;
        title = "Удаление формы";
    }
    // The cast to unsigned makes bit 31 come out as a plain 1 even when lFlag is negative. An
    // lFlag of 33 has bits 0 and 5 set and gives FL[1] = 1 and FL[6] = 1; FL[0] is not used.
    for (int i = 0; i < 32; ++i)
        FL[std::size_t(i) + 1] = (uint32_t(rec.lFlag) >> i) & 1u;

    if (rec.lType == 1 || rec.lType == 11)
        showXmlDate = true;
    if (hasMail(exd, rec.lType))
        showMailTab = true;
    const ExdFormTypeTraits& traits = exd.modules().formTypeTraits(rec.lType);
    if (traits.editAccounts)
        showAccounts = true;
    // The type's settings come before the checks by code below, so a known code replaces the
    // prompts and the number of lines set here. Masks already filled here are no longer empty and
    // keep their values.
    if (traits.editArchiveMask) {
        masksShown = 2;
        maskPrompt[0] = "Путь архива (корень)";
        maskPrompt[1] = "Путь для импорта в ПО ВК";
        if (SZEXTSAVEPATHMASK.empty())
            SZEXTSAVEPATHMASK = traits.editArchiveMask;
        // The default import folder follows the currency-control folder configured at this moment;
        // once saved, the full path is stored and later changes of that setting do not move it.
        if (SZEXTSAVEPATHMASK2.empty())
            SZEXTSAVEPATHMASK2 = vkRoot(exd) + traits.editImportMask;
    }
    // A type that does not show the XML date must not carry one along unseen: saving the form then
    // stores 0.
    if (!showXmlDate)
        rec.lDate1 = 0;
    // The three codes are matched exactly, letter case included, after trailing blanks are cut.
    // "DIVBK" gets no masks here; the user asks for them through fillDefaultMasks().
    std::string_view code = trimRight(rec.szCode.view());
    if (code == "DIVBK") {
        masksShown = 3;
        showFillDefaults = true;
        maskPrompt[0] = "Маска пути сохранения архива (DFMVK*.arj)";
        maskPrompt[1] = "Маска пути сохранения отбойки ТУ (UVDIVBK*.xml)";
        maskPrompt[2] = "Маска пути сохранения результата проверки (DIVBK*.xml)";
    } else if (code == "4077U") {
        masksShown = 1;
        maskPrompt[0] = "Маска пути архива";
        if (SZEXTSAVEPATHMASK.empty())
            SZEXTSAVEPATHMASK = "Work\\FM4077U\\ARH\\~y4~\\~m2~\\~d2~\\";
    } else if (code == "fsfm550") {
        masksShown = 2;
        showFL09 = true;
        maskPrompt[0] = "Путь архива (корень)";
        maskPrompt[1] = "Путь для импорта в АБС";
        if (SZEXTSAVEPATHMASK.empty())
            SZEXTSAVEPATHMASK = "Work\\FSFM_550P\\ARH\\~y4~\\~m2~\\~d2~\\";
        if (SZEXTSAVEPATHMASK2.empty())
            SZEXTSAVEPATHMASK2 = "Work\\FSFM_550P\\toABS\\";
    }
    // Comes after the switches are unpacked, because it may clear two of them for the form's type.
    typeChanged();
    return 0;
}

// For a type without the extra saving group, FL06 and FL02 are cleared and not merely disabled.
// Otherwise save() would pack them back into lFlag although the user cannot reach them.
void ExdFormEdit::typeChanged() {
    extGroupsEnabled =
        oneOf(rec.lType, {1, 9, 11, 12}) || exd.modules().formTypeTraits(rec.lType).editExtGroups;
    if (!extGroupsEnabled) {
        FL[6] = 0;
        FL[2] = 0;
    }
}

// FL[6] must already hold the new state of the box. Only empty settings are filled, so ticking the
// box again does not overwrite what the user typed.
void ExdFormEdit::fl06Ticked() {
    if (!FL[6])
        return;
    // A type with its own path gets that path alone; the name of the file list is filled only
    // along with the general path.
    if (const char* path = exd.modules().formTypeTraits(rec.lType).editExtSavePath) {
        if (SZEXTSAVEPATH.empty())
            SZEXTSAVEPATH = path;
    } else {
        if (SZEXTSAVEPATH.empty())
            SZEXTSAVEPATH = "work\\ARHForm\\F~NumForm~\\~y4~~m2~~d2~\\";
        if (SZEXTSAVEFILELIST.empty())
            SZEXTSAVEFILELIST = "F~NumForm~.txt";
    }
}

// The first and third masks share one dated folder, the third with a "~nnn~" level below it; the
// second is left as it is. With the default root the first becomes
// "C:\VK\iz_cb\DFMVK_VBK\DFMVK\~y4~\~m2~\~d2~\".
void ExdFormEdit::fillDefaultMasks() {
    std::string base = vkRoot(exd) + "\\iz_cb\\DFMVK_VBK\\DFMVK\\~y4~\\~m2~\\~d2~\\";
    if (SZEXTSAVEPATHMASK.empty())
        SZEXTSAVEPATHMASK = base;
    if (SZEXTSAVEPATHMASK3.empty())
        SZEXTSAVEPATHMASK3 = base + "~nnn~\\";
}

void ExdFormEdit::xmlDateDefault() {
    if (rec.lDate1 == 0)
        rec.lDate1 = today();
}

// The two numbers are padded with zeros because setEmailText() cuts the text at fixed positions 10
// and 15. Flag 1 and sender 27 with no recipients give "000000000100027".
std::string ExdFormEdit::emailText() const {
    char b[32];
    std::snprintf(b, sizeof b, "%010d%05d", EMAIL_FLAG, EMAIL_ID_EMAILLIST);
    return std::string(b) + std::string(trimRight(EMAIL_SZMAILTO));
}

// The old values are cleared first, so a text shorter than the 15-digit head, such as an empty
// one, means no mail setting at all.
void ExdFormEdit::setEmailText(std::string_view text) {
    EMAIL_FLAG = 0;
    EMAIL_ID_EMAILLIST = 0;
    EMAIL_SZMAILTO.clear();
    if (text.size() < 15)
        return;
    EMAIL_FLAG = std::atoi(std::string(text.substr(0, 10)).c_str());
    EMAIL_ID_EMAILLIST = std::atoi(std::string(text.substr(10, 5)).c_str());
    // Trailing blanks are cut before the limit of 199 characters is applied.
    EMAIL_SZMAILTO = std::string(trimRight(text.substr(15)).substr(0, 199));
}

// LOC_ID must be the form's identifier by now, since every setting is filed under it. The masks
// follow the code and type at the time of saving, which the user may have changed since open();
// masks beyond the count are not written, so their stored values stay.
void ExdFormEdit::writeExtensions() {
    exd.journal().mPutAF(1, LOC_ID, SZFNMASKAUTO, "FNMaskAuto");
    exd.journal().mPutAF(1, LOC_ID, SZEXTSAVEPATH, "ExtSavePath");
    exd.journal().mPutAF(1, LOC_ID, SZEXTSAVEFILELIST, "ExtSaveFileList");
    exd.journal().mPutAF(1, LOC_ID, SZEXTPRINTER, "ExtPrinter");
    std::string_view code = trimRight(rec.szCode.view());
    int masks = 0;
    if (code == "DIVBK")
        masks = 3;
    else if (code == "fsfm550")
        masks = 2;
    else if (code == "4077U")
        masks = 1;
    if (exd.modules().formTypeTraits(rec.lType).editArchiveMask)
        masks = std::max(masks, 2);
    if (masks >= 1)
        exd.journal().mPutAF(1, LOC_ID, SZEXTSAVEPATHMASK, "ExtSavePathMask");
    if (masks >= 2)
        exd.journal().mPutAF(1, LOC_ID, SZEXTSAVEPATHMASK2, "ExtSavePathMask2");
    if (masks >= 3)
        exd.journal().mPutAF(1, LOC_ID, SZEXTSAVEPATHMASK3, "ExtSavePathMask3");
    if (hasMail(exd, rec.lType))
        exd.journal().mPutAF(1, LOC_ID, emailText(), "Ext_gEMail");
}

// A value of blanks counts as missing. The number is checked first, so with both missing only the
// number is reported, and save() stops before anything is written.
ExdFormEdit::Missing ExdFormEdit::checkRequired() const {
    if (trim(rec.szNumForm.view()).empty()) {
        message("Внимание!", "Не задан номер формы", Icon::Warning);
        return Missing::Number;
    }
    if (trim(rec.szName.view()).empty()) {
        message("Внимание!", "Не задано название формы", Icon::Warning);
        return Missing::Name;
    }
    return Missing::None;
}

namespace {

// The form number as its entry shows it: the entry hands back a number of digits without
// the picture's leading zeros, while the default forms, the tree and the file names made of
// ~NumForm~ carry the number as shown.
std::string numberAsShown(std::string_view picture, std::string_view number) {
    // Only a number made of digits under a numeric picture is reshaped; a number with a letter in
    // it is returned trimmed and otherwise unchanged.
    std::string_view n = trim(number);
    if (!pictureIsNumeric(picture) || n.empty() ||
        n.find_first_not_of("0123456789") != std::string_view::npos)
        return std::string(n);
    std::string shown = formatPicture(picture, n);
    // The shown text must be digits and have the same value as the typed one. With room for three
    // digits "7" may become "007", but 1234 would not survive, so it is returned as typed.
    std::string_view s = trim(shown);
    // A picture too narrow for the number keeps the number as typed.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string_view::npos ||
        std::stoll(std::string(s)) != std::stoll(std::string(n)))
        return std::string(n);
    return std::string(s);
}

} // namespace

// After the required fields pass, each mode does its own writing and sets rc, and then the
// window's lists are reloaded whether that worked or not. The order of record and extension
// settings differs between a new and a changed form.
int ExdFormEdit::save() {
    if (ACTION != Delete) {
        if (checkRequired() != Missing::None)
            return -1;
        rec.szNumForm = numberAsShown(exd.SZNUMFORMFORMAT.view(), rec.szNumForm.view());
    }
    // One trailing backslash goes.
    std::string fn(trimRight(rec.szFN.view()));
    fn = fs::withoutBackslash(fn);
    rec.szFN = fn;
    // The reverse of the unpacking in open(): element n becomes bit n - 1, and any non-zero
    // element counts as set. The shift is done on an unsigned 1 so that bit 31 is reached without
    // overflow.
    uint32_t packed = 0;
    for (int i = 0; i < 32; ++i)
        if (FL[std::size_t(i) + 1])
            packed |= 1u << i;
    rec.lFlag = int32_t(packed);

    std::string error;
    int rc = 0;
    if (ACTION == New) {
        // What belongs to the new form goes in first, under an identifier kept for it, and the
        // form record last: a form is never there without its extension settings.
        const int32_t id = exd.journal().reserveId(jfList, &error);
        // An identifier of 0 means none could be kept; at this point nothing has been written, so
        // there is nothing to undo.
        if (id == 0) {
            message("Ошибка записи формы",
                    "Новая форма не записана в файл форм.||Подробности: Add(dbEXDList) " + error,
                    Icon::Error);
            rc = -1;
        } else {
            // Must precede writeExtensions(), which files the settings under LOC_ID.
            LOC_ID = id;
            writeExtensions();
            if (exd.journal().mAdd_EXDListAt(rec, id, error) != 0) {
                // A form record that was not written keeps nothing under its identifier.
                exd.journal().mDeleteAFOfForm(id);
                message("Ошибка записи формы",
                        "Новая форма не записана в файл форм.||Подробности: Add(dbEXDList) " +
                            error,
                        Icon::Error);
                rc = -1;
            } else {
                rec.ID = id;
            }
        }
    } else if (ACTION == Change) {
        // Ties the buffer to the form that was opened, so the update goes to that record whatever
        // rec.ID holds.
        rec.ID = LOC_ID;
        // A result of -1 is reported as a form not found and -2 as a failed write; in both cases
        // the extension settings below are left untouched.
        int r = exd.journal().mPut_EXDList(rec, error);
        if (r == -1) {
            message("Ошибка записи формы",
                    "Форма не найдена в файле форм: изменения не записаны.||Подробности: "
                    "get(dbEXDList,l:iID) " +
                        error,
                    Icon::Error);
            rc = -1;
        } else if (r == -2) {
            message("Ошибка записи формы",
                    "Изменения формы не записаны в файл форм.||Подробности: put(dbEXDList) " +
                        error,
                    Icon::Error);
            rc = -1;
        }
    } else {
        ZN_EXDList cur;
        // The form is read again because it may have gone from the file while the dialog was open.
        // A blank record with another ID shows that.
        exd.journal().mGet_EXDList_rec(cur, LOC_ID);
        if (cur.ID != LOC_ID) {
            message("Ошибка удаления формы",
                    "Форма не найдена в файле форм: форма не удалена.||Подробности: "
                    "get(dbEXDList,l:iID) ",
                    Icon::Error);
            rc = -1;
        } else if (exd.journal().mDeleteForm(LOC_ID) != 0) {
            rc = -1;
        }
    }
    // A changed form's settings are written only once its record is in the file. A new form wrote
    // its own above, and a deleted one has none to write.
    if (rc == 0 && ACTION == Change)
        writeExtensions();

    // The lists held in memory are rebuilt after a failure too, so the window shows what the file
    // really holds. The cached additional fields are reloaded only if that cache exists.
    locals.loadForms();
    if (exd.PCENGINE)
        exd.PCENGINE->mMove_qAr_qKVT_Main(locals.kvt);
    locals.groupByPrinter();
    if (exd.PQZN_EXD_AF)
        exd.journal().mLoad_qAF(*exd.PQZN_EXD_AF, 1);
    return rc;
}

} // namespace tq
