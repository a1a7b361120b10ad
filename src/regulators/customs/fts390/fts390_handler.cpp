/*
 * Holds the texts of the check codes and the handler's links to its windows. The window methods
 * first call mInit() for the settings file, then ask for the bound window set; without one they do
 * without the window instead of failing. Errors reach the log independently of any window, while
 * the notice is edited in a record the caller owns.
 */
#include "regulators/customs/fts390/fts390_handler.h"

#include "exchange/core/exd.h"
#include "platform/ini.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/fts390/fts390_notice.h"

namespace tq::modules::customs {

namespace {

struct CheckCode {
    const char* code;
    const char* text;
};

// The numbering has gaps, so the table is searched by code and not indexed by number.
const CheckCode kCheckCodes[] = {
    {"01", "Положительный результат проверки"},
    {"02", "Наименование файла не уникально"},
    {"03", "Отрицательный результат проверки КА"},
    {"04", "Структура наименования файла, электронного сообщения не соответствует установленным "
           "требованиям"},
    {"05", "Отрицательный результат разархивирования файла"},
    {"06", "Код учреждения Банка России, указанный в наименовании файла, отсутствует в перечне "
           "кодов учреждений Банка России, осуществляющих обмен сообщениями по Положению № 390-П"},
    {"07", "Банк (филиал банка) исключен из состава участников обмена электронными документами "
           "(сообщениями), согласно Справочнику БИК России;"},
    {"08", "Отсутствует возможность обмена сообщениями с банком (филиалом банка), подразделением "
           "Банка России, учреждением Банка России вследствие действия обстоятельств "
           "непреодолимой силы"},
    {"09", "Отсутствует возможность обмена сообщениями с банком (филиалом банка), учреждением "
           "Банка России, подразделением Банка России вследствие возникновения технических "
           "неисправностей"},
    {"11", "Отрицательный результат расшифрования зашифрованного файла"},
    {"12", "Дата в имени архивного файла не соответствует текущей"},
    {"13", "Формат электронного сообщения не соответствуют установленным требованиям"},
    {"21", "Электронный документ ошибочно направлен таможенным органом не в тот банк (филиал "
           "банка), подразделение Банка России"},
    {"22", "В банке (филиале банка), подразделении Банка России отсутствует номер счета, "
           "указанный в электронном документе, сформированном таможенным органом"},
    {"23", "Наименование клиента не соответствует номеру счета клиента, указанному в "
           "электронном документе, сформированном таможенным органом"},
    {"24", "В банке (филиале банка), подразделении Банка России отсутствует клиент с указанным "
           "ИНН/КПП"},
    {"31", "В других случаях"},
};

} // namespace

// The code must match exactly, leading zero included: "01" is found, "1" is not. An unlisted code
// such as "10" gives a null pointer, which callers must test before using the text.
const char* fts390CheckText(std::string_view code) {
    for (const CheckCode& c : kCheckCodes)
        if (code == c.code)
            return c.text;
    return nullptr;
}

// Sets only the path and the flag and reads nothing, so calling it again before each use does no
// harm.
int cEXD_FTS390p::mInit() {
    SZINIFILE = "data\\TQ_FTS390p.ini";
    FINIT = 1;
    return 0;
}

int cEXD_FTS390p::mSentExt() {
    message("Отправка по форме 390-П", "Заглушка cEXD_FTS390p.mSentExt");
    return 0;
}

int cEXD_FTS390p::mShowErrors(const Fts390Errors& errors) {
    mInit();
    if (errors.empty())
        return 0;
    // The log is written before the window is considered, so the errors are kept even when nothing
    // is shown.
    if (PCEXD)
        for (const std::string& line : errors)
            PCEXD->mWriteLog(line, 1);
    // The error window opens only for the bank whose registration number stands in the settings.
    // Both sides are compared without surrounding blanks, and an empty setting shows it to nobody.
    const std::string regn(trim(ini::getString(SZINIFILE.view(), "Errors", "szRegnShowErrors")));
    Fts390Windows* w = Fts390Windows::bound();
    if (w && PCEXD && !regn.empty() && regn == trim(PCEXD->SZBANKREGN.view()))
        w->errorWindow(errors);
    return 0;
}

int cEXD_FTS390p::mNoticeWindow(gFTS390p_File& g) {
    mInit();
    Fts390Windows* w = Fts390Windows::bound();
    // No window set or no program object gives 0, the same as a dismissed window, so a caller that
    // writes only on 1 writes nothing.
    if (!w || !PCEXD)
        return 0;
    cExdFts390Notice notice(*PCEXD, SZINIFILE.str(), g);
    notice.open();
    // Every answer but 1 becomes 0, so callers have just two outcomes to tell apart.
    return w->noticeWindow(notice) == 1 ? 1 : 0;
}

// An unknown code leaves the caller's text as it was. The result is 0 either way, so a caller who
// needs to know must set the text beforehand and compare.
int cEXD_FTS390p::mRezProverkiText(std::string_view code, std::string& text) const {
    if (const char* t = fts390CheckText(code))
        text = t;
    return 0;
}

} // namespace tq::modules::customs
