// The vocabularies of the workstation settings held row by row against the values the program
// gives them: every key of section "EXD" with its field, width, default, description and save
// rule; the step kinds and form types stored in the journal; the groups of form types, the
// group-file types and the report periods. A wrong row fails naming its code and both values.
#include "exchange/core/exd_lists.h"
#include "exchange/core/journal_records.h"
#include "exchange/settings/exd_settings_table.h"
#include "platform/codepage.h"
#include "settings_fixture.h"

#include <map>
#include <vector>

namespace tq::test {
namespace settings_values {

// Holds the expected rows and compares the tables of a live exchange object with them. Settings
// keys, type groups, group-file types and periods are matched by position; step kinds and form
// types are matched by code through a map. The last test works differently: it builds one form for
// each set in kSets, has mSetDefaultSteps generate the steps and compares them in order. Strings
// are compared as windows-1251 bytes and turned into UTF-8 by shown for failure messages alone.
// That test also sets fields of the shared exd before generating, so the order of its assignments
// matters.
struct KeyRow {
    // Compared exactly, including case, and also used as the trace label, so a failure in any
    // column of the row names the key.
    const char* key;
    // An empty string stands for a null field pointer in the program's table, as with
    // fPrintOrigin. The name cannot be worked out from the key by changing case: szVerbaPath goes
    // with SZBASEDIR, szAstraBox with SZASTRAUSER and szAstraArc with SZMASKSAVEDIR.
    const char* field;
    // Number keys have 0 here because the test replaces their width with 0 before comparing.
    // Whatever width the program's table holds for a number key is therefore not looked at; for
    // the other kinds the value must match exactly.
    int width;
    // Always text, even for numbers, as "20" for lTimer. A copied default names its source after
    // "=", so "=szKFMPath" is not a path. A lone "*" is a marker, while "*.*" for
    // szRex400_FileMask is an ordinary default. The marker hides the program's actual text, so
    // such a default is checked for its kind and not for its value.
    const char* def;
    // Compared byte for byte, so double blanks as in "0 - Astra,  1 - REX400" and blanks at the
    // end of a text belong to the expected value and must survive any reformatting of this table.
    const char* description;
    // The test compares the rule assigned to the key and does not run it. The effect on folders
    // can be seen in the folder chooser test of the rules: szAstraPath has AddBackslash and ends
    // in a backslash there, while szFNSPath has DelBackslash and loses one.
    ExdSave save;
};

// One expected form type. Rows are looked up by id, so their order is free, but an id may occur
// just once: the number of rows is compared with the size of a map, which holds each id once.
struct FormTypeRow {
    // The same code is what a form carries in lType, and the default step sets below are chosen by
    // it. Changing a code here without changing kSets would leave the two tables speaking of
    // different types.
    int32_t id;
    const char* desc;
    // Not unique, so it cannot serve as a lookup key: types 1, 8, 9 and 10 share "crypt", and
    // types 11 and 12 share "TRANSFER". An empty string is a valid value, as for types 0 and 99.
    const char* sendTo;
    // Set to 1 for types 19 and 22 and to 0 for the rest.
    int32_t hidden;
    // A code from kTypeGroups, for example 4 for type 15. It is the code and not the position in
    // that table, as type 14 shows with 99. The two tables are compared in separate tests, so a
    // new group needs a row in both places.
    int32_t group;
    // Filled for types 1, 11 and 15 and empty for the others. It may differ from the ordinary
    // value: type 1 has "crypt" there and "tpsod" here.
    const char* sendToXml;
};

// key, field, width (0: number), default ("=key": the value just read for that key, "*": a value of
// the installation), description, save rule
const KeyRow kKeys[] = {
    {"szTransportType", "SZTRANSPORTTYPE", 11, "0", "0 - Astra,  1 - REX400", ExdSave::Yes},
    {"szRex400_Receive", "SZREX400_RECEIVE", 255, "work\\Rex400", "Путь Rex400 R",
     ExdSave::DelBackslash},
    {"szRex400_Send", "SZREX400_SEND", 255, "work\\Rex400", "Путь Rex400 S", ExdSave::DelBackslash},
    {"szRex400_FileMask", "SZREX400_FILEMASK", 255, "*.*", "маска файлов", ExdSave::Yes},
    {"szPSD_Receive", "SZPSD_RECEIVE", 255, "work\\PSD_Receive", "Путь PSD R",
     ExdSave::DelBackslash},
    {"szPSD_Send", "SZPSD_SEND", 255, "work\\PSD_Send", "Путь PSD S", ExdSave::DelBackslash},
    {"szUTA_Receive", "SZUTA_RECEIVE", 255, "work\\UTA_Receive", "Путь UTA R",
     ExdSave::DelBackslash},
    {"szUTA_Send", "SZUTA_SEND", 255, "work\\UTA_Send", "Путь UTA S", ExdSave::DelBackslash},
    {"fUTA_PathNotAddSendTo", "FUTA_PATHNOTADDSENDTO", 0, "0", "УТА  не достаивать путь",
     ExdSave::Yes},
    {"UTA_KlikoTXTKeepFN", "FUTA_KLIKOTXTKEEPFN", 0, "0",
     "УТА не переименовывать файл KLIKO отчета в Crypt.*", ExdSave::Yes},
    {"szAstraNetPath", "SZASTRANETPATH", 255, "", "", ExdSave::AddBackslash},
    {"szAstraPath", "SZASTRAPATH", 255, "d:\\astra\\", "Путь до ASTRA", ExdSave::AddBackslash},
    {"szAstraMailBox", "SZASTRAMAILBOX", 31, "mailbox", "MailBox ASTRA", ExdSave::Yes},
    {"szAstraBox", "SZASTRAUSER", 31, "bankbox", "Box ASTRA", ExdSave::Yes},
    {"szAstraS", "SZASTRAS", 31, "S", "BoxSend ASTRA", ExdSave::Yes},
    {"szAstraR", "SZASTRAR", 31, "R", "BoxRec ASTRA", ExdSave::Yes},
    {"szAstraExe", "SZASTRAEXE", 81, "astraC.exe", "Exe ASTRA", ExdSave::Yes},
    {"szAstraExe_Param", "SZASTRAEXE_PARAM", 128, "", "Параметр запуска", ExdSave::Yes},
    {"fLowRegisterTRNFile", "FLOWREGISTERTRNFILE", 0, "1", "Нижний регистр тр. файлов",
     ExdSave::Yes},
    {"szVerbaPath", "SZBASEDIR", 255, "data\\verba_ow\\DiskA_17\\", "Verba_OW Path",
     ExdSave::AddBackslash},
    {"szVerbaCode", "SZVERBACODE", 255, "*", "Verba шифровать ключем", ExdSave::Yes},
    {"szVerbaSign", "SZVERBASIGN", 255, "*", "Verba подписать одним из", ExdSave::Yes},
    {"szVerbaCodeFor", "SZVERBACODEFOR", 255, "*", "Verba шифровать ДЛЯ", ExdSave::Yes},
    {"szVerbaVirtualDisk", "SZVERBAVIRTUALDISK", 255, "data\\verba_ow\\DiskA_17",
     "Verba виртуальный диск", ExdSave::DelBackslash},
    {"fUnloadKeys", "FUNLOADKEYS", 0, "0", "Выгружать вербовские ключи при завершении программы",
     ExdSave::Yes},
    {"fUseWStatus", "FUSEWSTATUS", 0, "1", "", ExdSave::No},
    {"fSkipUsing_KVT_tps", "FSKIPUSING_KVT_TPS", 0, "0", "Не сохранять в блобах тело сообщения",
     ExdSave::Yes},
    {"fSkipZIPKVT", "FSKIPZIPKVT", 0, "0", "Не сохранять в ZIP отбойки", ExdSave::Yes},
    {"szAstraArc", "SZMASKSAVEDIR", 255, "work\\KVT\\KVT_Arh\\~y4~\\", "Путь до архива KVT",
     ExdSave::AddBackslash},
    {"szLogPath", "SZLOGPATH", 255, "work\\Log", "Путь Лог файла (без слеша на конце!)",
     ExdSave::DelBackslash},
    {"lTimer", "LTIMER", 0, "20", "Время обновления в секундах. От 0 до 65.", ExdSave::Timer},
    {"fSkipNonActive", "FSKIPNONACTIVE", 0, "0", "Пропускать неактивные формы", ExdSave::No},
    {"fPrintOrigin", "", 0, "0", "+Печать исходного сообщения с подпиью", ExdSave::Yes},
    {"fCB_XML_Print_Test", "FCB_XML_PRINT_TEST", 0, "0",
     "Печатать тестовые отбойки отчетов ЦБ XML ", ExdSave::No},
    {"fSaveExt_SkipSourceReport", "FSAVEEXT_SKIPSOURCEREPORT", 0, "0",
     "Расширенное сохранение - пропустить сам отчет", ExdSave::No},
    {"fSaveExt_SkipXMLSourceReport", "FSAVEEXT_SKIPXMLSOURCEREPORT", 0, "0",
     "Расширенное сохранение - пропустить сам отчет XML", ExdSave::No},
    {"fSaveExt_SkipCBXMLTXT", "FSAVEEXT_SKIPCBXMLTXT", 0, "0",
     "Расширенное сохранение - пропустить отбойки XML в текстовом представлении", ExdSave::No},
    {"szBankRegn", "SZBANKREGN", 31, "0000",
     "Регистрационный номер головной КО (4 знака! с передними нулями \"0254\" )", ExdSave::Digits4},
    {"szNumFil", "SZNUMFIL", 31, "000", "Номер филиала (3 знака! с передними нулями \"002\" )",
     ExdSave::Digits4},
    {"szBankBIC", "SZBANKBIC", 31, "044999999", "БИК Банка", ExdSave::Digits9},
    {"szGNI", "SZGNI", 31, "7777", "Номер ГНИ", ExdSave::Digits4},
    {"szBankName", "SZBANKNAME", 255, "", "Название Банка", ExdSave::Yes},
    {"szBankFIO1", "SZBANKFIO1", 255, "", "ФИО руководителя", ExdSave::Yes},
    {"szBankFIO2", "SZBANKFIO2", 255, "", "ФИО гл.бухгалтера", ExdSave::Yes},
    {"szSP", "SZSP", 61, "ZN_spEXDKliko", "Имя сохраненной процедуры, для запроса данных в Kliko",
     ExdSave::Yes},
    {"szPersons", "SZPERSONS", 255, "ФИО1,ФИО2,ФИО3", "Отправители через запятую", ExdSave::Yes},
    {"szPerson", "SZPERSON", 64, "", "Последний отправитель", ExdSave::No},
    {"szKFMPath", "SZKFMPATH", 255, "data\\verba_ow\\DiskA_KO2FS_17",
     "Путь до директории, где скопирована дискета, КФМ", ExdSave::DelBackslash},
    {"szKFMVDisk", "SZKFMVDISK", 31, "B:", "Виртуальный диск для КФМ", ExdSave::DelBackslash},
    {"szKFMCodeBy", "SZKFMCODEBY", 31, "*", "Шифровать ключем КФМ", ExdSave::Yes},
    {"szKFMCodeFor", "SZKFMCODEFOR", 31, "3699425878", "Шифровать для КФМ", ExdSave::Yes},
    {"szKFMCodeAsFile", "SZKFMCODEASFILE", 2, "1", "Шифровать для файл КФМ", ExdSave::Yes},
    {"fFSFMCodeAndForSender", "FFSFMCODEANDFORSENDER", 0, "0", "ФСФМ шифровать и на отправителя",
     ExdSave::Yes},
    {"fSignKFMa", "FSIGNKFMA", 0, "0", "ФСФМ отдельная подпись", ExdSave::Yes},
    {"szBaseDirKFMa", "SZBASEDIRKFMA", 255, "", "Путь до подписи ФСФМ (отдельная)",
     ExdSave::AddBackslash},
    {"szVerbaSignKFMa", "SZVERBASIGNKFMA", 13, "", "Подпись для ФСФМ (отдельная)", ExdSave::Yes},
    {"fFSFM_New", "FFSFM_NEW", 0, "0", "", ExdSave::No},
    {"szCopyKVTTo", "SZCOPYKVTTO", 255, "work\\ARMFM\\Files\\CSCP\\KFM\\BANK\\",
     "Путь дополнительного копирования KVT в Комиту", ExdSave::AddBackslash},
    {"szMaskSaveDirFSFM", "SZMASKSAVEDIRFSFM", 255, "work\\arh\\FSFM\\~y4~\\~m2~\\~d2~\\",
     "Путь до архива KVT - FSFM", ExdSave::AddBackslash},
    {"szMaskSaveDirFSFM_Refuse", "SZMASKSAVEDIRFSFM_REFUSE", 255,
     "work\\Arh\\FSFM_Refuse\\~y4~\\~m2~\\~d2~\\", "Путь до архива KVT - FSFM - отказ",
     ExdSave::AddBackslash},
    {"szCopyRFM_349p_to", "", 255, "work\\RFM_349p\\", "Путь для запросов из РФМ 349П",
     ExdSave::AddBackslash},
    {"szSavePathRFM_349p_to", "", 255, "work\\RFM_349p\\Arh\\", "Путь архива запросов из ФСФМ",
     ExdSave::AddBackslash},
    {"f349p_GenKRFM", "", 0, "0", "Создавать квитанцтю об успешном преме", ExdSave::Yes},
    {"szCopyFSFM_407p_to", "", 255, "work\\FSFM_407p\\", "Путь для отбоек для импорта",
     ExdSave::AddBackslash},
    {"szSavePathFSFM_407p_to", "SZSAVEPATHFSFM_407P_TO", 255, "work\\FSFM_407p\\Arh\\",
     "Путь архива ФСФМ", ExdSave::AddBackslash},
    {"fFM443_FoldIsArjName", "", 0, "0", "При отправке, имя папки - имя архива (Комита)",
     ExdSave::Yes},
    {"szCopyFM_443_to", "", 255, "work\\FM443\\", "Путь для выгрузки ФМ443 для АБС и Комиты",
     ExdSave::AddBackslash},
    {"szSavePathFM_443_to", "", 255, "work\\FM443\\Arh\\", "Путь архива ФМ443",
     ExdSave::AddBackslash},
    {"szFNSPath", "SZFNSPATH", 255, "=szKFMPath",
     "Путь до директории, где скопирована дискета, ФНС", ExdSave::DelBackslash},
    {"szFNSVDisk", "SZFNSVDISK", 31, "=szKFMVDisk", "Виртуальный диск для ФНС",
     ExdSave::DelBackslash},
    {"szFNSCodeBy", "SZFNSCODEBY", 31, "=szKFMCodeBy", "Шифровать ключем ФНС", ExdSave::Yes},
    {"szFNSCodeFor", "SZFNSCODEFOR", 31, "3793421363", "Шифровать для ФНС", ExdSave::Yes},
    {"szFNSCodeAsFile", "SZFNSCODEASFILE", 2, "=szKFMCodeAsFile", "Шифровать для файл ФНС",
     ExdSave::Yes},
    {"szVerbaPathFNS", "SZBASEDIRFNS", 255, "=szVerbaPath", "Verba_OW Path FNS",
     ExdSave::AddBackslash},
    {"szVerbaSignFNS", "SZVERBASIGNFNS", 255, "=szVerbaSign", "Verba подписать ГНИ", ExdSave::Yes},
    {"fFNSCodeAndForSender", "FFNSCODEANDFORSENDER", 0, "0", "ФНС шифровать и на отправителя",
     ExdSave::Yes},
    {"szCopyFNSTo", "", 255, "work\\FNS2ABS\\",
     "Путь дополнительного копирования SB*.txt для импорта в АБС", ExdSave::AddBackslash},
    {"szCopyFNS211To", "", 255, "work\\FNS211ABS\\",
     "Путь дополнительного копирования ZA[S,E]*.txt для импорта в АБС", ExdSave::AddBackslash},
    {"szFNSSavePath", "SZFNSSAVEPATH", 255, "work\\KVT\\FNS_Acc\\",
     "Путь до архивной директории,  ФНС", ExdSave::AddBackslash},
    {"szFNS211SavePath", "", 255, "work\\KVT\\FNS_Acc211\\", "Путь до архивной директории,  ФНС",
     ExdSave::AddBackslash},
    {"szFNSPSSavePath", "", 255, "work\\KVT\\FNS_PS\\", "Путь до архивной директории,  ФНС ПС",
     ExdSave::AddBackslash},
    {"szFNS_365p_SavePath", "", 255, "work\\KVT\\FNS_365p\\",
     "Путь до архивной директории,  ФНС 365P", ExdSave::AddBackslash},
    {"szCopyFNS365PTo", "", 255, "work\\FNS365P2ABS\\",
     "Путь дополнительного копирования 365P для импорта в АБС", ExdSave::AddBackslash},
    {"fCopyIZVtoABS", "", 0, "0", "Копировать IZV для импорта в АБС", ExdSave::Yes},
    {"fCopyKWTtoABS", "", 0, "0", "Копировать KWT для импорта в АБС", ExdSave::Yes},
    {"fGenPB1", "", 0, "0", "Создавать PB1", ExdSave::Yes},
    {"szGenPB1_Path", "", 255, "", "", ExdSave::No},
    {"f365P_PrintOnlyOriginMessage", "", 0, "0", "Печать только первичных сообщений", ExdSave::Yes},
    {"f365p_Prefix3_to_PB2", "", 0, "0", "365П для PB2 использовать префикс 3", ExdSave::No},
    {"fPrintWMF", "FPRINTWMF", 0, "0", "Печать 365П входящие в файл", ExdSave::Yes},
    {"szPrintWMFPath", "", 255, "d:\\", "Печать 365П входящие в файл: Путь", ExdSave::AddBackslash},
    {"szFTSPath", "SZFTSPATH", 255, "=szKFMPath",
     "Путь до директории, где скопирована дискета, ФТС", ExdSave::DelBackslash},
    {"szFTSVDisk", "SZFTSVDISK", 31, "=szKFMVDisk", "Виртуальный диск для ФТС",
     ExdSave::DelBackslash},
    {"szFTSCodeBy", "SZFTSCODEBY", 31, "=szKFMCodeBy", "Шифровать ключем ФТС", ExdSave::Yes},
    {"szFTSCodeFor", "SZFTSCODEFOR", 31, "3793421363", "Шифровать для ФТС", ExdSave::Yes},
    {"szVBKCodeFor", "SZVBKCODEFOR", 31, "", "Шифровать для ВБК", ExdSave::Yes},
    {"szFTSCodeAsFile", "SZFTSCODEASFILE", 2, "=szKFMCodeAsFile", "Шифровать для файл ФТС",
     ExdSave::Yes},
    {"szVerbaPathFTS", "SZBASEDIRFTS", 255, "=szVerbaPath", "Verba_OW Path FTS",
     ExdSave::AddBackslash},
    {"szVerbaSignFTS", "SZVERBASIGNFTS", 255, "=szVerbaSign", "Verba подписать ФТС", ExdSave::Yes},
    {"fFTSCodeAndForSender", "FFTSCODEANDFORSENDER", 0, "0", "ФТС шифровать и на отправителя",
     ExdSave::Yes},
    {"szCopyFTSTo", "", 255, "work\\FTS2VK\\",
     "Путь дополнительного копирования квитанций ФТС для импорта ", ExdSave::AddBackslash},
    {"szCopyFTSFNSEITo", "", 255, "work\\FNS2VK\\IZ_FNS\\PS_EI\\KVIT\\~y4~\\~m2~\\~d2~\\",
     "402-П отбойки из ФНС (ПС 1,2,3,4,9)", ExdSave::AddBackslash},
    {"szCopyFTSFNSKRTo", "", 255, "work\\FNS2VK\\IZ_FNS\\PS_KR\\KVIT\\~y4~\\~m2~\\~d2~\\",
     "402-П отбойки из ФНС (ПС 5,6)", ExdSave::AddBackslash},
    {"szCopyFTSFNSUVTo", "", 255, "work\\FNS2VK\\IZ_FNS\\PS_KR\\UVEDOML\\~y4~\\~m2~\\~d2~\\",
     "402-П отбойки на ARJ из ТУ", ExdSave::AddBackslash},
    {"szFTSSavePath", "", 255, "work\\KVT\\FTS\\", "Путь до архивной директории,  ФТС",
     ExdSave::AddBackslash},
    {"szFTS_390p_SavePath", "SZFTS_390P_SAVEPATH", 255, "work\\KVT\\FTS_390p\\",
     "Путь до архивной директории,  ФТС 390P", ExdSave::AddBackslash},
    {"szCopyFTS390PTo", "", 255, "work\\FTS390P2ABS\\",
     "Путь дополнительного копирования 390P для импорта в АБС", ExdSave::AddBackslash},
    {"fCopyFTS390IZVtoABS", "", 0, "0", "Копировать IZV для импорта в АБС", ExdSave::Yes},
    {"fCopyFTS390KVTtoABS", "", 0, "0", "Копировать KWT для импорта в АБС", ExdSave::Yes},
    {"fGenFTS390PB1", "", 0, "0", "Создавать PB1", ExdSave::Yes},
    {"szGenFTS390PB1_Path", "", 255, "", "", ExdSave::No},
    {"f390P_PrintOnlyOriginMessage", "", 0, "0", "Печать только первичных сообщений", ExdSave::Yes},
    {"szFTS_406FZ_SavePath", "", 255, "work\\KVT\\FTS_GTD\\",
     "Путь до архивной директории,  ФТС 406-ФЗ", ExdSave::AddBackslash},
    {"szCopyFTS_406FZ_toVK", "", 255, "work\\FTS_GTD_toVK\\", "Путь для импорта в ПО ВК",
     ExdSave::AddBackslash},
    {"lTypePOVK", "", 0, "1", "Тип ПО Валютного Контроля", ExdSave::Yes},
    {"fPrintFTS_406FZ_List", "", 0, "0", "Печать списка принятых ГТД", ExdSave::Yes},
    {"fGenFTS_406FZ_FDT", "", 0, "0", "Создавать квитанцию FDT о приеме ГТД", ExdSave::Yes},
    {"fFTS_406FZ_AddTBSVK", "", 0, "0", "Создавать записи в базе ТБСВК о аоховном файле",
     ExdSave::Yes},
    {"szFTSBGCopyTo", "", 255, "work\\FTSBG\\toABS\\", "", ExdSave::AddBackslash},
    {"szFTSBGSavePath", "", 255, "work\\FTSBG\\Arh\\", "", ExdSave::AddBackslash},
    {"szCKKI_SavePath", "SZCKKI_SAVEPATH", 255, "work\\KVT\\CKKI\\",
     "Путь до архивной директории, ЦККИ", ExdSave::AddBackslash},
    {"szCryPath", "SZCRYPATH", 255, "data\\verba_ow\\DiskA_FS2KO_17",
     "Путь до директории, где скопирована дискета, Cry", ExdSave::DelBackslash},
    {"szCryCodeReceiver", "SZCRYCODERECEIVER", 31, "", "Получатель сообщений Cry", ExdSave::Yes},
    {"szDITPath", "SZDITPATH", 255, "data\\verba_ow\\DiskA_DIT2KO_17",
     "Путь до директории, где скопирована дискета, DIT", ExdSave::DelBackslash},
    {"szDITCodeReceiver", "SZDITCODERECEIVER", 31, "", "Получатель сообщений DIT", ExdSave::Yes},
    {"szGenPath", "SZGENPATH", 255, "data\\verba_ow\\PathGenKeys\\", "Путь к созданным ключам",
     ExdSave::DelBackslash},
    {"szGenTUName", "SZGENTUNAME", 255, "ГУ Банка России по ЦФО", "Наименование ТУ", ExdSave::Yes},
    {"szGenFIO", "SZGENFIO", 64, "", "ФИО ответственного при генерации ключей", ExdSave::Yes},
    {"szGenKeyNums", "SZGENKEYNUMS", 64, "4776-4780", "Диапазон номера ключей шифрования",
     ExdSave::Yes},
    {"szGenSignNums", "SZGENSIGNNUMS", 64, "01-10", "Диапазон номера ключей подписи", ExdSave::Yes},
    {"EXD_XML_Add_Tpsod", "FEXD_XML_ADD_TPSOD", 0, "0", "Add tpsod@", ExdSave::Yes},
    {"EXD_XML_Status", "FEXD_XML_STATUS", 0, "1", "XML Status", ExdSave::Yes},
    {"EXD_XML_szPathToTU", "SZEXD_XML_SZPATHTOTU", 255, "", "", ExdSave::Yes},
    {"EXD_XML_szPathFromTU", "SZEXD_XML_SZPATHFROMTU", 255, "", "", ExdSave::Yes},
};
// Codes are stored in the journal, so they are fixed numbers with gaps, such as 9, 19, 20, 26 and
// 36, and must not be renumbered to close them. The texts are those of the kind list. The names
// given to default steps in kSets are separate strings and may differ in wording, as the steps of
// kind 31 and 32 in the set of type 6 do.
const std::pair<int32_t, const char*> kStepKinds[] = {
    {0, "Неопределено"},
    {1, "Загрузить файл в память"},
    {2, "Подписать память"},
    {3, "Зашифровать память"},
    {4, "Записать память в файл"},
    {5, "Запустить внешнюю программу"},
    {6, "Освободить память"},
    {7, "Переместить файл"},
    {8, "Сохранить расширение"},
    {10, "Инициализация"},
    {11, "Вызвать функцию WU32"},
    {12, "Создать виртуальнй диск"},
    {13, "Удалить виртуальный диск"},
    {14, "Освободить Вербу"},
    {15, "Выбрать файл"},
    {16, "Запросить данные(для Kliko) из АБС"},
    {17, "Удалить файл"},
    {18, "+ Скопировать файл"},
    {21, "Показать память"},
    {22, "Показать контрольную сумму"},
    {23, "Показать файлы по маске"},
    {24, "Расшифровать файлы из списка"},
    {25, "Заархивировать память (ZIP)"},
    {27, "Обработать файлы в списке"},
    {28, "Заархивировать файлы в списке"},
    {29, "Показать файлы + Заголовок.xml"},
    {30, "Отправить файл на печать"},
    {31, "Сообщения в ГНИ о счетах"},
    {32, "Сообщения в ГНИ о счетах - обработка"},
    {33, "Сообщения в ФТС о Паспортах сделок"},
    {34, "Сообщения в  ФТС о ПС - обработка"},
    {35, "Закрыть задание"},
    {37, "365П - Запросы налоговой"},
    {38, "365П - Запросы налоговой - обработка"},
    {39, "ЦККИ - список на отправку"},
    {40, "ЦККИ - обработка"},
    {41, "4498У - список"},
    {42, "4498У - обработка"},
    {43, "Отбойки ФТС ГТД"},
    {44, "Отбойки ФТС ГТД - обработка"},
    {45, "ФСФМ отказ - список"},
    {46, "ФСФМ отказ - обработка"},
    {47, "ФНС211 - список"},
    {48, "ФНС211 - обработка"},
    {49, "ФСФМ - список"},
    {50, "ФСФМ - обработка"},
    {51, "ФСФМ 407П - список"},
    {52, "ФСФМ 407П - обработка"},
    {53, "ФМ 443 - список"},
    {54, "ФМ 443 - обработка"},
    {55, "ФТС 390 - список"},
    {56, "ФТС 390- обработка"},
    {57, "Список файлов по маске"},
    {58, "Обработка файла"},
    {59, "РФМ 349п - список"},
    {60, "РФМ 349п - обработка"},
    {61, "ФТС БГ(545П) - список"},
    {62, "ФТС БГ(545П) - обработка"},
    {63, "FM4077U - список"},
    {64, "FM4077U - обработка"},
    {65, "CB_550P - список"},
    {66, "CB_550P - обработка"},
};
// The rows do not run in numeric order: 22 follows 6, and 99 stands between 15 and 16. That does
// no harm, since the test finds each row by id. Codes 2, 3 and 30 have no row here, yet kSets
// covers them, to pin down what a form with such a code receives.
const FormTypeRow kFormTypes[] = {
    {0, "- незадано", "", 0, 0, ""},
    {1, "Отчетность ЦБ", "crypt", 0, 1, "tpsod"},
    {4, "ФСФМ (fz115)", "fz115", 0, 3, ""},
    {5, "Валютные нарушения (308-П) до 01.01.2013", "rosfinad", 0, 2, ""},
    {6, "Счета (311-П)", "mifns", 0, 4, ""},
    {22, "311 в2", "mifns2", 1, 4, ""},
    {7, "Файлы для КО", "ForKO", 0, 6, ""},
    {8, "Учредители", "crypt", 0, 1, ""},
    {9, "Форма 665 XML", "crypt", 0, 2, ""},
    {10, "Форма 136 - регулирование ФОР", "crypt", 0, 1, ""},
    {11, "Архив со вложениями из Kliko", "TRANSFER", 0, 1, "tpsod"},
    {12, "Архив со вложениями", "TRANSFER", 0, 1, ""},
    {13, "ПС", "4512u", 0, 5, ""},
    {14, "ЦККИ", "CKKI", 0, 99, ""},
    {15, "ФНС 440П", "fns440", 0, 4, "fns440"},
    {99, " - разбор", "", 0, 0, ""},
    {16, "Валютные нарушения 4498У", "rosfinad", 0, 2, ""},
    {17, "ФТС прием ГТД", "FTS", 0, 5, ""},
    {18, "ФСФМ - отказ (1519-У)", "fz115", 0, 3, ""},
    {19, "ФТС - ПС(5,6)", "4512u", 1, 5, ""},
    {20, "ФНС 211 (запросы по счетам)", "FNS211", 0, 4, ""},
    {21, "РФМ 600П", "FSFM407P", 0, 3, ""},
    {23, "ФМ 443", "fsfm443", 0, 3, ""},
    {24, "ФТС 390 (счета)", "fts390", 0, 5, ""},
    {25, "Файл из списка", "vbk138", 0, 2, ""},
    {26, "Запрос РФМ №349", "fsfm349", 0, 3, ""},
    {27, "БГ в ФТС (545П)", "fts545", 0, 5, ""},
    {28, "FSFM4077", "fsfm4077", 0, 3, ""},
    {29, "ФСФМ 550П", "fsfm550", 0, 3, ""},
    {31, "UKVBK", "vbk181", 0, 2, ""},
    {32, "МПСО со вложениями ", "tpsod", 0, 1, ""},
};

// One expected default step, in the column order given above kSets. Fields that are the same for
// all generated steps, namely ID, ID_List and lAskDate, are not repeated in the rows but checked
// directly in the test.
struct StepRow {
    // A value to compare and not an index. Numbers may be skipped: the set of type 4 goes 1, 2, 3,
    // 5, 6, 9, and that of type 11 starts at 6. Rows are paired with generated steps by position,
    // and this number is then checked on the pair.
    int32_t sort;
    // The kind of action. It may occur several times in one set, as kind 10 does three times in
    // the set of type 4, so a step cannot be found by its kind alone.
    int32_t step;
    // The text stored with the step itself. It is compared separately from the kind, so a right
    // code with a changed caption still fails.
    const char* name;
    // Parameters are templates: marks such as ~VerbaPath~ or ~d2~ must come out of the generator
    // unexpanded. Expected values are therefore the same on every date and for any settings, and a
    // step with a real path in place of its mark would fail.
    const char* p1;
    // Runs of blanks inside a parameter are part of the value. In the steps of kind 27, for
    // example, blanks separate the signing or encryption marks from the disk name, so realigning
    // such a string changes what is expected.
    const char* p2;
    // A single blank and an empty string are different values here. The step of kind 12 expects "
    // " in the set of type 4 and "" in the set of type 10, so neither may be tidied into the
    // other.
    const char* p3;
    // Either 1 or 0. Zero marks, among others, the ~AstraEXE~ launch steps and the closing steps
    // of types 7 and 10, so a closing step does not always carry 1.
    int32_t status;
    // Nonzero in one row alone, the kliko.exe launch that opens the set of type 11.
    int32_t flag;
};

// Everything expected for one run of the generator: the type to ask for and the complete list of
// steps it must return.
struct StepSet {
    // Also makes the form's ID, which is 100 plus this number. Type 4 and its variant 40 thus run
    // as forms 104 and 140, although both are passed to the generator as type 4.
    int32_t type;
    // The list is complete and ordered: a step too many, a missing one or two swapped ones fail.
    // Types 2, 3, 19, 22, 30, 32 and 99 have a single closing step, whose sort number is 2 and not
    // 1.
    std::vector<StepRow> rows;
};

// form type (40: type 4 with the new financial-monitoring flag), then its rows: lSort, lStep,
// szStep, szParam1, szParam2, szParam3, lStatus, lFlag
const StepSet kSets[] = {
    {4,
     {
         {1, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 0", 1, 0},
         {2, 15, "Выбрать файл", "~path~\\KFM2Send\\~BankBIC5-9~?~d2~.*,a:\\~BankBIC5-9~?~d2~.*",
          "", "", 1, 0},
         {3, 1, "Загрузить файл в память", "~SelectedFile~", "KFM", "", 1, 0},
         {5, 2, "Подписать память", "~VerbaSign~", "KFM",
          "B:                               ~VerbaVirtualDisk~", 1, 0},
         {6, 8, "Сохранить расширение", "1", "", "", 1, 0},
         {9, 12, "Создать виртуальнй диск", "b:", "~szKFMPath~", " ", 1, 0},
         {10, 10, "Инициализация", "b:\\", "b:\\", " 0 1", 1, 0},
         {11, 3, "Зашифровать память",
          "~szKFMCodeBy~                    B:                              1", "KFM",
          "~szKFMCodeFor~", 1, 0},
         {12, 13, "Удалить виртуальный диск", "b:", "", " ", 1, 0},
         {13, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 0", 1, 0},
         {14, 4, "Записать память в файл", "tools\\~FileName~", "KFM", " ", 1, 0},
         {15, 7, "Переместить файл", "~SelectedFile~",
          "~Path~\\KFM_Done\\~y2~_~m2~_~d2~\\~FileName~", "", 1, 0},
         {17, 6, "Освободить память", "KFM", "", "", 1, 0},
         {18, 5, "Запустить внешнюю программу", "tools\\~SendTo~.cmd ~FileName~", "", "1", 1, 0},
         {19, 1, "Загрузить файл в память", "tools\\~SendTo~.rep", "KFM", " ", 1, 0},
         {20, 2, "Подписать память", "~VerbaSign~", "KFM",
          "B:                               ~VerbaVirtualDisk~", 1, 0},
         {21, 4, "Записать память в файл", "~Path_S~\\fz115.~sext~~SelectedFile[6]~", "KFM", "10",
          1, 0},
         {23, 4, "Записать память в файл",
          "~path~\\KFM_Done\\~y2~_~m2~_~d2~\\fz115.~sext~~SelectedFile[6]~", "KFM", " ", 1, 0},
         {25, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "", 0, 0},
         {26, 35, "Закрыть задание", "", "", " ", 1, 0},
     }},
    {5,
     {
         {1, 1, "Загрузить файл в память", "~path~\\~RepType~\\~BankRegn~~NumFil4~.n~m2~",
          "mf~NumForm~", "", 1, 0},
         {2, 21, "Показать память", "", "mf~NumForm~", "11 1", 1, 0},
         {3, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 1", 1, 0},
         {4, 2, "Подписать память", "~VerbaSign~", "mf~NumForm~",
          "B:                               ~VerbaVirtualDisk~", 1, 0},
         {5, 3, "Зашифровать память",
          "~VerbaCode~                      B:                               ~VerbaVirtualDisk~",
          "mf~NumForm~", "~VerbaCodeFor~", 1, 0},
         {6, 4, "Записать память в файл", "tools\\~FileName~", "mf~NumForm~", "1", 1, 0},
         {7, 5, "Запустить внешнюю программу", "tools\\~SendTo~.cmd ~FileName~", "", "11", 1, 0},
         {8, 7, "Переместить файл", "tools\\~SendTo~.rep", "~Path_S~\\", "", 1, 0},
         {9, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {6,
     {
         {1, 31, "Сообщение в ГНИ о Счетах",
          "s????~BankBic3-9~_~GNI~~y4~~m2~~d2~_~BankRegn~~NumFil4~??????????_???.xml", "", "", 1,
          0},
         {2, 32, "Сообщение в ГНИ о счетах - обработка", "~Path_S~\\", "", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {7,
     {
         {1, 23, "Показать файлы по маске", "~path~\\~d2~~m2~~y2~PO.c??", "", "", 1, 0},
         {2, 12, "Создать виртуальнй диск", "b:", "~CryPath~", " ", 1, 0},
         {3, 10, "Инициализация", "b:\\", "b:\\", " 1 1", 1, 0},
         {4, 24, "Расшифровать файлы из списка", "~path~\\CRY_~y2~~m2~~d2~\\", "~CryCodeReceiver~",
          "1", 1, 0},
         {5, 13, "Удалить виртуальный диск", "b:", "", " ", 1, 0},
         {6, 35, "Закрыть задание", "", "", "", 0, 0},
     }},
    {8,
     {
         {7, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 1", 1, 0},
         {8, 15, "Выбрать файл",
          "~path~\\data\\~y4~~m2~~d2~\\~BankRegn~000?.~Code2~?,~path~\\~BankRegn~000?.~Code2~?", "",
          "0", 1, 0},
         {10, 1, "Загрузить файл в память", "~SelectedFile~", "mf~NumForm~", "", 1, 0},
         {11, 2, "Подписать память", "~VerbaSign~", "mf~NumForm~",
          "B:                               ~VerbaVirtualDisk~", 1, 0},
         {12, 3, "Зашифровать память",
          "~VerbaCode~                      B:                               ~VerbaVirtualDisk~",
          "mf~NumForm~", "~VerbaCodeFor~", 1, 0},
         {14, 4, "Записать память в файл", "~Path_S~\\crypt.uch", "mf~NumForm~", "1", 1, 0},
         {15, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {9,
     {
         {1, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 1", 1, 0},
         {2, 1, "Загрузить файл в память", "~path~\\~BankRegn~~NumFil4B~.xml", "mf~NumForm~", "", 1,
          0},
         {3, 22, "Показать контрольную сумму", "", "mf~NumForm~", "", 1, 0},
         {4, 2, "Подписать память", "~VerbaSign~", "mf~NumForm~",
          "B:                               ~VerbaVirtualDisk~", 1, 0},
         {5, 3, "Зашифровать память",
          "~VerbaCode~                      B:                               ~VerbaVirtualDisk~",
          "mf~NumForm~", "~VerbaCodeFor~", 1, 0},
         {6, 4, "Записать память в файл", "~Path_S~\\~SendTo~.~NumForm~", "mf~NumForm~", "1", 1, 0},
         {9, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {10,
     {
         {1, 23, "Показать файлы по маске", "~Path_R~\\S?_~BankRegn~.*", "", "", 1, 0},
         {2, 12, "Создать виртуальнй диск", "b:", "~VerbaPath~", "", 1, 0},
         {3, 10, "Инициализация", "b:\\", "b:\\", " 1 1", 1, 0},
         {4, 24, "Расшифровать файлы из списка", "~path~\\~y4~~m2~~d2~\\", "~VerbaCode~", "1", 1,
          0},
         {5, 13, "Удалить виртуальный диск", "b:", "", "", 1, 0},
         {6, 35, "Закрыть задание", "", "", "", 0, 0},
     }},
    {11,
     {
         {6, 5, "Запустить внешнюю программу", "~Path~\\kliko.exe", "~Path~", "10 1", 0, 1},
         {7, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 1", 1, 0},
         {8, 1, "Загрузить файл в память",
          "~path~\\data\\~SenderType~~FormCode~\\rezult\\~y4~~m2~~d2~\\~RepType~\\~BankRegn~~"
          "NumFil~~m1~.~Code2~~d1~",
          "mf~NumForm~", "", 1, 0},
         {9, 22, "Показать контрольную сумму", "", "mf~NumForm~", "", 1, 0},
         {10, 6, "Освободить память", "mf~NumForm~", "", "", 1, 0},
         {11, 27, "Обработать файлы в списке",
          "1~VerbaSign~                      B:                               ~VerbaVirtualDisk~",
          "1~VerbaCode~                      ~VerbaCodeFor~                   1B:                  "
          "            ~VerbaVirtualDisk~",
          "", 1, 0},
         {12, 28, "Заархивировать список", "TRANSFER", "", "", 1, 0},
         {13, 2, "Подписать память", "~VerbaSign~", "TRANSFER",
          "B:                               ~VerbaVirtualDisk~", 1, 0},
         {14, 4, "Записать память в файл", "~Path_S~\\~SendTo~.~NumForm~", "TRANSFER", "1", 1, 0},
         {15, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {16, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {12,
     {
         {1, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 1", 1, 0},
         {2, 29, "Показать файлы + Заголовок.xml", "", "~FormName~",
          "~path~\\~TransferCode~\\~y4~~m2~~d2~\\", 1, 0},
         {4, 27, "Обработать файлы в списке",
          "1~VerbaSign~                      B:                               ~VerbaVirtualDisk~",
          "1~VerbaCode~                      ~VerbaCodeFor~                   1B:                  "
          "            ~VerbaVirtualDisk~",
          "", 1, 0},
         {5, 28, "Заархивировать список", "TRANSFER", "ARJ", "", 1, 0},
         {6, 2, "Подписать память", "~VerbaSign~", "TRANSFER",
          "B:                               ~VerbaVirtualDisk~", 1, 0},
         {7, 4, "Записать память в файл", "~Path_S~\\~SendTo~.~NumForm~", "TRANSFER", "1", 1, 0},
         {8, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {9, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {13,
     {
         {1, 33, "Сообщения в ФТС о Паспортах", "PS????????_????_????_?_?_~BankRegn~_~NumFil4~.xml",
          "~Path_S~\\", "DC????????_????_????_?_?_~BankRegn~_~NumFil4~_????_????????_??????.*", 1,
          0},
         {2, 34, "Сообщения в ФТС о Паспортах - ОБРАБОТКА", "", "", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {14,
     {
         {1, 39, "Запрос в ЦККИ", "K??_~BankRegn~*_*.xml", "", "", 1, 0},
         {2, 40, "Запрос в ЦККИ - ОБРАБОТКА", "~Path_S~\\", "CKKI.~NSend~", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {15,
     {
         {1, 37, "Сообщения в ФНС 365-П", "*.*", "", "", 1, 0},
         {2, 38, "Сообщения в ФНС 365-П - ОБРАБОТКА", "~Path_S~\\", "FNS365.~NSend~", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {16,
     {
         {1, 41, "4498У список", "OS??????_~BankRegn~_~NumFil4~_~y4~~m2~~d2~_???.xml",
          "ARH?????????_~BankRegn~_~NumFil4~_~y4~~m2~~d2~_???.arj", "", 1, 0},
         {2, 42, "4498У - обработка", "~Path_S~\\", "~SendTo~.rep", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {17,
     {
         {1, 43, "Отбойки ФТС ГТД", "*.xml", "", "", 1, 0},
         {2, 44, "Сообщения в ФТС о ГТД- ОБРАБОТКА", "~Path_S~\\", "FTS.g~NSend2~", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {18,
     {
         {1, 45, "Выбор файла", "~path~\\KFM2Send\\~BankBIC5-9~?~d2~.??0", "", "", 1, 0},
         {2, 46, "ФСФМ отказ - ОБРАБОТКА", "~Path_S~\\", "", "", 1, 0},
         {3, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {4, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {20,
     {
         {1, 47, "Маска пути", "~path~\\ZAV1~BankBic3-9~_9965~y4~~m2~~d2~_??????.txt", "", "", 1,
          0},
         {2, 48, "Список Запросов Z211 - Обработка", "~Path_S~\\", "FNS211.~NSend2~", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {21,
     {
         {1, 51, "Сообщения ФСФМ 407п - список", "DIFM_~BankBIC~_~y4~~m2~~d2~_??_???", "", "", 1,
          0},
         {2, 52, "Сообщения ФСФМ 407П - ОБРАБОТКА", "~Path_S~\\", "", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {23,
     {
         {1, 53, "Сообщения ФМ 443 - список", "*.xml", "", "", 1, 0},
         {2, 54, "Сообщения ФМ 443 - ОБРАБОТКА", "~Path_S~\\", "", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {24,
     {
         {1, 67, "Сообщения в ФТС 390-П", "*.*", "", "", 1, 0},
         {2, 68, "Сообщения в ФТС 390-П - ОБРАБОТКА", "~Path_S~\\", "fts390.~NSend~", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {25,
     {
         {1, 57, "Показать список файлов по маске", "", "", "", 1, 0},
         {2, 58, "Обработать выбранный файл", "~Path_S~\\", "", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {26,
     {
         {1, 59, "Отбойки РФМ 349П - список", "*.xml", "", "", 1, 0},
         {2, 60, "Отбойки РФМ 349П - ОБРАБОТКА", "~Path_S~\\", "", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {27,
     {
         {1, 61, "ФТС БГ - список", "*.xml|*.sign", "", "", 1, 0},
         {2, 62, "ФТС БГ - ОБРАБОТКА", "~Path_S~\\", "", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {28,
     {
         {1, 63, "FM4077U - список", "*.xml", "", "", 1, 0},
         {2, 64, "FM4077U - ОБРАБОТКА", "~Path_S~\\", "", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {29,
     {
         {1, 65, "ФСФМ 550p - список", "*.xml", "", "", 1, 0},
         {2, 66, "ФСФМ 550p - ОБРАБОТКА", "~Path_S~\\", "", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {31,
     {
         {1, 69, "UKVBK - список", "UKVBK????????_????_????_?_?_~BankRegn~_~NumFil4~_??????.xml",
          "", "", 1, 0},
         {2, 70, "UKVBK - ОБРАБОТКА", "~Path_S~\\", "", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {40,
     {
         {1, 49, "Сообщения ФСФМ - список", "~BankBIC5-9~?~d2~.*", "", "", 1, 0},
         {2, 50, "Сообщения ФСФМ - ОБРАБОТКА", "~Path_S~\\", "", "", 1, 0},
         {4, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
          "01", 0, 0},
         {5, 35, "Закрыть задание", "", "", "", 1, 0},
     }},
    {2,
     {
         {2, 35, "Закрыть задание", "", "", " ", 1, 0},
     }},
    {3,
     {
         {2, 35, "Закрыть задание", "", "", " ", 1, 0},
     }},
    {19,
     {
         {2, 35, "Закрыть задание", "", "", " ", 1, 0},
     }},
    {22,
     {
         {2, 35, "Закрыть задание", "", "", " ", 1, 0},
     }},
    {30,
     {
         {2, 35, "Закрыть задание", "", "", " ", 1, 0},
     }},
    {32,
     {
         {2, 35, "Закрыть задание", "", "", " ", 1, 0},
     }},
    {99,
     {
         {2, 35, "Закрыть задание", "", "", " ", 1, 0},
     }},
};

// Shared by the two plain code lists, which lets one lambda check both. Rows are matched by
// position, so unlike the form types their order is part of what is tested.
struct CodeRow {
    int32_t id;
    const char* text;
};
// Code and position are different things: the first row has code 0, and the eighth has code 99.
// New groups must be added at the same place as in the program's list, or the rows after them will
// fail as well.
const CodeRow kTypeGroups[] = {{0, "незадано"},     {1, "Отчеты ЦБ"}, {2, "Отчеты ЦБ ВК"},
                               {3, "ФСФМ"},         {4, "ФНС"},       {5, "ФТС"},
                               {6, "Файлы для КО"}, {99, "Прочие"}};
// The codes jump from 3 to 6 and from 6 to 8, so the fifth row holds code 6. Any lookup by code
// has to search the list and cannot use the code as an index.
const CodeRow kGroupFileTypes[] = {{0, "- незадано"}, {1, "365П - исходящие"}, {2, "ФТС ПС"},
                                   {3, "ФНС счета"},  {6, "365П - входящие"},  {8, "ФТС ГТД"}};
// Expected report period. It has its own type because the third column is compared with LFLAG,
// which the plain code lists have no column for.
struct PeriodRow {
    int32_t id;
    const char* text;
    // A rank by length and not a number of days: five days have 2, ten days 3, a month 4, a
    // quarter 5, half a year 6 and a year 7. Periods of equal length share a rank, so
    // "Ежемесячная" and "За прошлый месяц (308-П)" both have 4. The unset period has 99.
    int32_t length;
};
// Here the codes run from 0 to 10 without gaps, so the row at position i + 1 has code i. The order
// is by code and not by length: the half-year, rank 6, comes last, after the next quarter with
// rank 5.
const PeriodRow kPeriods[] = {
    {0, "- незадано", 99},       {1, "Ежедневная", 1},  {2, "Ежемесячная", 4},
    {3, "Квартальная", 5},       {4, "Годовая", 7},     {5, "Декадная (1,11,21)", 3},
    {6, "Пятидневная", 2},       {7, "Текущая", 1},     {8, "За прошлый месяц (308-П)", 4},
    {9, "Следующий квартал", 5}, {10, "Полугодовая", 6}};

// Makes a windows-1251 string readable in test output, where the raw bytes of Cyrillic text would
// not be. The quotes make blanks at either end visible, which matters for values such as " " and
// "". It belongs in failure messages only; the comparisons themselves use the unconverted bytes.
std::string shown(std::string_view cp1251) {
    return "\"" + cp1251ToUtf8(cp1251) + "\"";
}

} // namespace settings_values

namespace {

using namespace settings_values;
using SettingsValues = SettingsFixture;

// Pairs the program's table with kKeys by position and compares every column. A key moved to
// another place fails even if its own data is right, because the order of reading counts: a
// default such as "=szKFMPath" uses a value that must already have been read.
TEST_F(SettingsValues, EveryKeyOfTheWorkstationSettings) {
    // The core's keys and the modules' (which fill no field of the exchange object), in the
    // order they are read.
    const std::span<const ExdSettingKey> table = exdSettingsTable(*exd);
    // Fatal, since the loop is bounded by the program's table and would read past the end of kKeys
    // if that table were longer. It also reports an added or removed key once, before the shifted
    // rows could each fail.
    ASSERT_EQ(table.size(), std::size(kKeys));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ExdSettingKey& k = table[i];
        const KeyRow& want = kKeys[i];
        // Adds the key to each failure below, which matters for the field, width and save rule
        // checks, as these have no message of their own.
        SCOPED_TRACE(want.key);
        // The string form of the check is needed: comparing two char pointers with EXPECT_EQ would
        // compare addresses and not text.
        EXPECT_STREQ(k.key, want.key) << "row " << i;
        // EXPECT_STREQ treats a null pointer and an empty string as different, so a null field is
        // turned into "" first to match the way kKeys writes it.
        EXPECT_STREQ(k.field ? k.field : "", want.field);
        // The kind decides and not the stored width: a number key yields 0 whatever its width
        // says, so szTransportType gives 11 and lTimer gives 0.
        EXPECT_EQ(k.kind == ExdKeyKind::Number ? 0 : k.width, want.width);
        // Rebuilds the notation of kKeys from the program's separate kind and text. For szFNSPath
        // the text "szKFMPath" with kind Copy becomes "=szKFMPath"; for szVerbaCode the kind
        // Installation replaces the text with "*"; for lTimer "20" stays as it is. A std::string
        // is needed both for joining and for comparing by content.
        std::string def = k.def;
        if (k.defKind == ExdDefault::Copy)
            def = "=" + def;
        else if (k.defKind == ExdDefault::Installation)
            def = "*";
        // The message repeats both values through shown, because the framework's own output would
        // print the unconverted bytes.
        EXPECT_EQ(def, want.def) << "default of " << want.key << ": " << shown(def) << " for "
                                 << shown(want.def);
        // Turned into a std::string so that the contents are compared with the expected literal.
        EXPECT_EQ(std::string(k.description), want.description)
            << "description of " << want.key << ": " << shown(k.description) << " for "
            << shown(want.description);
        EXPECT_EQ(k.save, want.save);
    }
}

// Checks in one direction, from kStepKinds into the program's list. A listed kind that is missing
// or reworded fails; a kind the program has beyond this list does not. The order of the program's
// list plays no part.
TEST_F(SettingsValues, StepKinds) {
    // Copies the texts by code, so that each expected row can be found directly. If a code
    // occurred twice in the program's list, the later text would replace the earlier one and be
    // the one compared.
    std::map<int32_t, std::string> have;
    for (const tqStepKind& k : *exd->PQSTEPS)
        have[k.ID] = k.STR.str();
    for (const auto& [id, text] : kStepKinds) {
        auto it = have.find(id);
        // Fatal, because the next check dereferences the iterator, and that is undefined at end().
        // The first missing code therefore ends the test, and the codes after it are not examined
        // in that run.
        ASSERT_NE(it, have.end()) << "step kind " << id;
        // A wrong text is not fatal, so a single run lists all the reworded kinds with their
        // codes.
        EXPECT_EQ(it->second, text)
            << "step kind " << id << ": " << shown(it->second) << " for " << shown(text);
    }
}

// Unlike the step kinds, the form types are checked in both directions: the counts must agree and
// each expected id must be found, so an extra type in the program fails too.
TEST_F(SettingsValues, FormTypes) {
    // Holds pointers to the records in the program's list and not copies, so the list must not be
    // changed or freed while the map is in use. This test only reads it.
    std::map<int32_t, const tqFormType*> have;
    // The loop variable has to be a reference. With a copy, the address stored in the map would be
    // that of the loop variable, and the entries would be left dangling.
    for (const tqFormType& t : *exd->PQTYPE)
        have[t.ID] = &t;
    // This count closes the second direction. The ids in kFormTypes are distinct, so when the
    // sizes match and all rows are found, no form type is left over.
    ASSERT_EQ(have.size(), std::size(kFormTypes));
    for (const FormTypeRow& want : kFormTypes) {
        auto it = have.find(want.id);
        // Guards the dereference that follows, so a missing id stops the test here with its number
        // in the message.
        ASSERT_NE(it, have.end()) << "form type " << want.id;
        const tqFormType& t = *it->second;
        // This column has Cyrillic text, so the message shows both values converted. The columns
        // below hold plain Latin names and numbers, which the framework prints readably, and their
        // messages give just the form type.
        EXPECT_EQ(t.SZDESC, want.desc) << "form type " << want.id << ": " << shown(t.SZDESC.view())
                                       << " for " << shown(want.desc);
        EXPECT_EQ(t.SZSENDTO, want.sendTo) << "form type " << want.id;
        EXPECT_EQ(t.FHIDDEN, want.hidden) << "form type " << want.id;
        EXPECT_EQ(t.ID_GROUP, want.group) << "form type " << want.id;
        EXPECT_EQ(t.SZSENDTOXML, want.sendToXml) << "form type " << want.id;
    }
}

// Compares three short lists by position, including their length, so a row that is inserted,
// dropped or moved is noticed.
TEST_F(SettingsValues, GroupsGroupFileTypesAndPeriods) {
    // The checks sit in a lambda that returns nothing, as a fatal assertion requires. Such an
    // assertion leaves only the lambda: when the type groups have a wrong count, the group-file
    // types and the periods are still checked.
    auto check = [](const Queue<tqCode>& q, const CodeRow* rows, std::size_t n, const char* list) {
        // Has to come first, since the loop runs to the number of expected rows and would ask the
        // queue for records it does not have if the queue were shorter.
        ASSERT_EQ(q.records(), n) << list;
        for (std::size_t i = 0; i < n; ++i) {
            // Queue positions start at 1 while the arrays start at 0, hence i + 1. For i = 0 the
            // first record is compared with rows[0].
            const tqCode& c = *q.get(i + 1);
            // When the code itself is wrong it is no help in finding the row, so this message
            // gives the list and the position, counted from 1 as in the queue.
            EXPECT_EQ(c.ID, rows[i].id) << list << " row " << i + 1;
            // Here the expected code identifies the row, and both texts follow in readable form.
            EXPECT_EQ(c.SZDESC, rows[i].text)
                << list << " " << rows[i].id << ": " << shown(c.SZDESC.view()) << " for "
                << shown(rows[i].text);
        }
    };
    check(*exd->PQTYPE_GROUP, kTypeGroups, std::size(kTypeGroups), "type groups");
    check(*exd->PQTYPEGF, kGroupFileTypes, std::size(kGroupFileTypes), "group-file types");
    // Stands in the test body and not in the lambda, so a wrong count ends the test. As the
    // periods come last, no other list goes unchecked because of it.
    ASSERT_EQ(exd->PQTYPEPERIOD->records(), std::size(kPeriods));
    for (std::size_t i = 0; i < std::size(kPeriods); ++i) {
        // The same shift from array index to queue position as in the lambda above.
        const tqPeriod& p = *exd->PQTYPEPERIOD->get(i + 1);
        EXPECT_EQ(p.ID, kPeriods[i].id);
        EXPECT_EQ(p.SZDESC, kPeriods[i].text)
            << "period " << kPeriods[i].id << ": " << shown(p.SZDESC.view()) << " for "
            << shown(kPeriods[i].text);
        // Compares the rank by length, so the two monthly periods must both give 4 although their
        // codes are 2 and 8.
        EXPECT_EQ(p.LFLAG, kPeriods[i].length) << "period " << kPeriods[i].id;
    }
}

// The default steps of a form without stored steps, by its type, with the block name kept in
// upper case and the type 12 header path of an ordinary form.
TEST_F(SettingsValues, DefaultStepSets) {
    // Runs once, before the loop, so all the sets are generated under the same settings.
    def->mReadIni();
    // Has to follow the reading of the settings, so that a value read there cannot replace it. The
    // default of fLowRegisterTRNFile is "1", and with 0 the block name in the set of type 4 is
    // expected as "KFM" in upper case.
    exd->FLOWREGISTERTRNFILE = 0;
    // Declared outside the loop and therefore emptied in each round, in contrast to the steps,
    // which start as a new queue every time.
    Queue<ZN_EXDList> forms;
    for (const StepSet& set : kSets) {
        ZN_EXDList f;
        // The offset keeps the ID apart from the type. For type 4 the ID is 104, so a generator
        // that wrote the type into ID_List in place of the form's ID would be caught.
        f.ID = 100 + set.type;
        // 40 exists only in kSets. The program sees type 4 in both cases, and the switch set below
        // makes the difference between the two sets.
        f.lType = set.type == 40 ? 4 : set.type;
        // All forms share one code, so differences between the generated sets come from the type
        // and from the financial-monitoring switch.
        f.szCode = "KFM";
        // Leaves exactly one form in the queue after the add. Without this the forms of earlier
        // rounds would pile up in the generator's input.
        forms.free();
        forms.add(f);
        // Written in both directions in each round because exd outlives the round. After set 40
        // the switch has to go back to 0, or the types that follow it in kSets would be generated
        // with the new variant still on.
        exd->FFSFM_NEW = set.type == 40 ? 1 : 0;
        // A new queue for each set, so the count below covers the steps of this form and no
        // earlier ones.
        Queue<ZN_EXDStep> steps;
        // The ID passed here is that of the single form in the queue, which carries the type. The
        // generated steps come back in the second queue, and their texts and parameters are then
        // compared as they stand.
        def->mSetDefaultSteps(forms, steps, f.ID, 1, 0);
        // Fatal, as the loop takes its length from the expected rows. A wrong count in one set
        // also ends the whole test, so the sets after it in kSets remain unchecked until it is put
        // right.
        ASSERT_EQ(steps.records(), set.rows.size()) << "form type " << set.type;
        for (std::size_t i = 0; i < set.rows.size(); ++i) {
            // Generated steps are read in the order in which they were added, with positions
            // counted from 1.
            const ZN_EXDStep& s = *steps.get(i + 1);
            const StepRow& w = set.rows[i];
            // Names the set and the expected sort number, for example "form type 40, step 4". That
            // is the lSort value and not the position: in set 40 it belongs to the third step. The
            // variant shows up as 40 and not as 4, which tells the two apart in the output.
            SCOPED_TRACE("form type " + std::to_string(set.type) + ", step " +
                         std::to_string(w.sort));
            // If a step is missing in the middle and another is added elsewhere, the count still
            // agrees. The sort numbers then show where the two lists begin to differ.
            EXPECT_EQ(s.lSort, w.sort);
            EXPECT_EQ(s.lStep, w.step);
            EXPECT_EQ(s.szStep, w.name) << shown(s.szStep.view()) << " for " << shown(w.name);
            // The parameters are compared with blanks and marks intact. The messages put them in
            // quotes, so a difference of one trailing blank, as between "" and " ", can be seen.
            EXPECT_EQ(s.szParam1, w.p1) << shown(s.szParam1.view()) << " for " << shown(w.p1);
            EXPECT_EQ(s.szParam2, w.p2) << shown(s.szParam2.view()) << " for " << shown(w.p2);
            EXPECT_EQ(s.szParam3, w.p3) << shown(s.szParam3.view()) << " for " << shown(w.p3);
            EXPECT_EQ(s.lStatus, w.status);
            EXPECT_EQ(s.lFlag, w.flag);
            // Generated steps must come back without a record number of their own, so 0 is
            // expected for all of them whatever the form.
            EXPECT_EQ(s.ID, 0);
            // Each step has to point to the form it was generated for: 104 for the set of type 4
            // and 140 for its variant, although the type is 4 in both.
            EXPECT_EQ(s.ID_List, f.ID);
            EXPECT_EQ(s.lAskDate, 0);
        }
    }
}

} // namespace
} // namespace tq::test
