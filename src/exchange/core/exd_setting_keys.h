// The core's workstation keys of section "EXD" in read order: the list the core's rows of the
// settings table, the settings window's working copy and the tests are made from. Each entry is
//   EXD_T(key, field, width, default kind, default, description, save rule, load hook) or
//   EXD_N(key, field, default kind, default, description, save rule, load hook)
// (see exchange/core/exd_setting_key.h for the kinds, rules and hooks). The exchange object's
// fields are made from it too (ExdSettings, exd_settings_fields.h). The keys a module declares
// are placed among these by the registry (ExdModule::settingKeys).
#pragma once

// clang-format off
#define EXD_SETTING_KEYS(EXD_T, EXD_N) \
    EXD_T(szTransportType, SZTRANSPORTTYPE, 11, Literal, "0", "0 - Astra,  1 - REX400", Yes, None) \
    EXD_T(szRex400_Receive, SZREX400_RECEIVE, 255, Literal, "work\\Rex400", "Путь Rex400 R", DelBackslash, None) \
    EXD_T(szRex400_Send, SZREX400_SEND, 255, Literal, "work\\Rex400", "Путь Rex400 S", DelBackslash, None) \
    EXD_T(szRex400_FileMask, SZREX400_FILEMASK, 255, Literal, "*.*", "маска файлов", Yes, None) \
    EXD_T(szPSD_Receive, SZPSD_RECEIVE, 255, Literal, "work\\PSD_Receive", "Путь PSD R", DelBackslash, AddBackslash) \
    EXD_T(szPSD_Send, SZPSD_SEND, 255, Literal, "work\\PSD_Send", "Путь PSD S", DelBackslash, AddBackslash) \
    EXD_T(szUTA_Receive, SZUTA_RECEIVE, 255, Literal, "work\\UTA_Receive", "Путь UTA R", DelBackslash, AddBackslash) \
    EXD_T(szUTA_Send, SZUTA_SEND, 255, Literal, "work\\UTA_Send", "Путь UTA S", DelBackslash, AddBackslash) \
    EXD_N(fUTA_PathNotAddSendTo, FUTA_PATHNOTADDSENDTO, Literal, "0", "УТА  не достаивать путь", Yes, None) \
    EXD_N(UTA_KlikoTXTKeepFN, FUTA_KLIKOTXTKEEPFN, Literal, "0", "УТА не переименовывать файл KLIKO отчета в Crypt.*", Yes, None) \
    EXD_T(szAstraNetPath, SZASTRANETPATH, 255, Literal, "", "", AddBackslash, None) \
    EXD_T(szAstraPath, SZASTRAPATH, 255, Literal, "d:\\astra\\", "Путь до ASTRA", AddBackslash, AddBackslash) \
    EXD_T(szAstraMailBox, SZASTRAMAILBOX, 31, Literal, "mailbox", "MailBox ASTRA", Yes, None) \
    EXD_T(szAstraBox, SZASTRAUSER, 31, Literal, "bankbox", "Box ASTRA", Yes, None) \
    EXD_T(szAstraS, SZASTRAS, 31, Literal, "S", "BoxSend ASTRA", Yes, None) \
    EXD_T(szAstraR, SZASTRAR, 31, Literal, "R", "BoxRec ASTRA", Yes, None) \
    EXD_T(szAstraExe, SZASTRAEXE, 81, Literal, "astraC.exe", "Exe ASTRA", Yes, None) \
    EXD_T(szAstraExe_Param, SZASTRAEXE_PARAM, 128, Literal, "", "Параметр запуска", Yes, None) \
    EXD_N(fLowRegisterTRNFile, FLOWREGISTERTRNFILE, Literal, "1", "Нижний регистр тр. файлов", Yes, LowerTypeSendTo) \
    EXD_T(szVerbaPath, SZBASEDIR, 255, Literal, "data\\verba_ow\\DiskA_17\\", "Verba_OW Path", AddBackslash, None) \
    EXD_T(szVerbaCode, SZVERBACODE, 255, Installation, "szVerbaCode", "Verba шифровать ключем", Yes, None) \
    EXD_T(szVerbaSign, SZVERBASIGN, 255, Installation, "szVerbaSign", "Verba подписать одним из", Yes, None) \
    EXD_T(szVerbaCodeFor, SZVERBACODEFOR, 255, Installation, "szVerbaCodeFor", "Verba шифровать ДЛЯ", Yes, None) \
    EXD_T(szVerbaVirtualDisk, SZVERBAVIRTUALDISK, 255, Literal, "data\\verba_ow\\DiskA_17", "Verba виртуальный диск", DelBackslash, FromVerbaPath) \
    EXD_N(fUnloadKeys, FUNLOADKEYS, Literal, "0", "Выгружать вербовские ключи при завершении программы", Yes, None) \
    EXD_N(fUseWStatus, FUSEWSTATUS, Literal, "1", "", No, None) \
    EXD_N(fSkipUsing_KVT_tps, FSKIPUSING_KVT_TPS, Literal, "0", "Не сохранять в блобах тело сообщения", Yes, None) \
    EXD_N(fSkipZIPKVT, FSKIPZIPKVT, Literal, "0", "Не сохранять в ZIP отбойки", Yes, None) \
    EXD_T(szAstraArc, SZMASKSAVEDIR, 255, Literal, "work\\KVT\\KVT_Arh\\~y4~\\", "Путь до архива KVT", AddBackslash, AddBackslash) \
    EXD_T(szLogPath, SZLOGPATH, 255, Literal, "work\\Log", "Путь Лог файла (без слеша на конце!)", DelBackslash, None) \
    EXD_N(lTimer, LTIMER, Literal, "20", "Время обновления в секундах. От 0 до 65.", Timer, TimerRange) \
    EXD_N(fSkipNonActive, FSKIPNONACTIVE, Literal, "0", "Пропускать неактивные формы", No, None) \
    EXD_N(fCB_XML_Print_Test, FCB_XML_PRINT_TEST, Literal, "0", "Печатать тестовые отбойки отчетов ЦБ XML ", No, None) \
    EXD_N(fSaveExt_SkipSourceReport, FSAVEEXT_SKIPSOURCEREPORT, Literal, "0", "Расширенное сохранение - пропустить сам отчет", No, None) \
    EXD_N(fSaveExt_SkipXMLSourceReport, FSAVEEXT_SKIPXMLSOURCEREPORT, Literal, "0", "Расширенное сохранение - пропустить сам отчет XML", No, None) \
    EXD_N(fSaveExt_SkipCBXMLTXT, FSAVEEXT_SKIPCBXMLTXT, Literal, "0", "Расширенное сохранение - пропустить отбойки XML в текстовом представлении", No, None) \
    EXD_T(szBankRegn, SZBANKREGN, 31, Literal, "0000", "Регистрационный номер головной КО (4 знака! с передними нулями \"0254\" )", Digits4, None) \
    EXD_T(szNumFil, SZNUMFIL, 31, Literal, "000", "Номер филиала (3 знака! с передними нулями \"002\" )", Digits4, None) \
    EXD_T(szBankBIC, SZBANKBIC, 31, Literal, "044999999", "БИК Банка", Digits9, None) \
    EXD_T(szGNI, SZGNI, 31, Literal, "7777", "Номер ГНИ", Digits4, None) \
    EXD_T(szBankName, SZBANKNAME, 255, Literal, "", "Название Банка", Yes, None) \
    EXD_T(szBankFIO1, SZBANKFIO1, 255, Literal, "", "ФИО руководителя", Yes, None) \
    EXD_T(szBankFIO2, SZBANKFIO2, 255, Literal, "", "ФИО гл.бухгалтера", Yes, None) \
    EXD_T(szSP, SZSP, 61, Literal, "ZN_spEXDKliko", "Имя сохраненной процедуры, для запроса данных в Kliko", Yes, None) \
    EXD_T(szPersons, SZPERSONS, 255, Literal, "ФИО1,ФИО2,ФИО3", "Отправители через запятую", Yes, None) \
    EXD_T(szPerson, SZPERSON, 64, Literal, "", "Последний отправитель", No, None) \
    EXD_T(szKFMPath, SZKFMPATH, 255, Literal, "data\\verba_ow\\DiskA_KO2FS_17", "Путь до директории, где скопирована дискета, КФМ", DelBackslash, None) \
    EXD_T(szKFMVDisk, SZKFMVDISK, 31, Literal, "B:", "Виртуальный диск для КФМ", DelBackslash, None) \
    EXD_T(szKFMCodeBy, SZKFMCODEBY, 31, Installation, "szKFMCodeBy", "Шифровать ключем КФМ", Yes, None) \
    EXD_T(szKFMCodeFor, SZKFMCODEFOR, 31, Literal, "3699425878", "Шифровать для КФМ", Yes, None) \
    EXD_T(szKFMCodeAsFile, SZKFMCODEASFILE, 2, Literal, "1", "Шифровать для файл КФМ", Yes, None) \
    EXD_N(fFSFMCodeAndForSender, FFSFMCODEANDFORSENDER, Literal, "0", "ФСФМ шифровать и на отправителя", Yes, None) \
    EXD_N(fSignKFMa, FSIGNKFMA, Literal, "0", "ФСФМ отдельная подпись", Yes, None) \
    EXD_T(szBaseDirKFMa, SZBASEDIRKFMA, 255, Literal, "", "Путь до подписи ФСФМ (отдельная)", AddBackslash, None) \
    EXD_T(szVerbaSignKFMa, SZVERBASIGNKFMA, 13, Literal, "", "Подпись для ФСФМ (отдельная)", Yes, None) \
    EXD_N(fFSFM_New, FFSFM_NEW, Literal, "0", "", No, ForceOne) \
    EXD_T(szCopyKVTTo, SZCOPYKVTTO, 255, Literal, "work\\ARMFM\\Files\\CSCP\\KFM\\BANK\\", "Путь дополнительного копирования KVT в Комиту", AddBackslash, None) \
    EXD_T(szMaskSaveDirFSFM, SZMASKSAVEDIRFSFM, 255, Literal, "work\\arh\\FSFM\\~y4~\\~m2~\\~d2~\\", "Путь до архива KVT - FSFM", AddBackslash, None) \
    EXD_T(szMaskSaveDirFSFM_Refuse, SZMASKSAVEDIRFSFM_REFUSE, 255, Literal, "work\\Arh\\FSFM_Refuse\\~y4~\\~m2~\\~d2~\\", "Путь до архива KVT - FSFM - отказ", AddBackslash, None) \
    EXD_T(szSavePathFSFM_407p_to, SZSAVEPATHFSFM_407P_TO, 255, Literal, "work\\FSFM_407p\\Arh\\", "Путь архива ФСФМ", AddBackslash, None) \
    EXD_T(szFNSPath, SZFNSPATH, 255, Copy, "szKFMPath", "Путь до директории, где скопирована дискета, ФНС", DelBackslash, None) \
    EXD_T(szFNSVDisk, SZFNSVDISK, 31, Copy, "szKFMVDisk", "Виртуальный диск для ФНС", DelBackslash, None) \
    EXD_T(szFNSCodeBy, SZFNSCODEBY, 31, Copy, "szKFMCodeBy", "Шифровать ключем ФНС", Yes, None) \
    EXD_T(szFNSCodeFor, SZFNSCODEFOR, 31, Literal, "3793421363", "Шифровать для ФНС", Yes, None) \
    EXD_T(szFNSCodeAsFile, SZFNSCODEASFILE, 2, Copy, "szKFMCodeAsFile", "Шифровать для файл ФНС", Yes, None) \
    EXD_T(szVerbaPathFNS, SZBASEDIRFNS, 255, Copy, "szVerbaPath", "Verba_OW Path FNS", AddBackslash, None) \
    EXD_T(szVerbaSignFNS, SZVERBASIGNFNS, 255, Copy, "szVerbaSign", "Verba подписать ГНИ", Yes, None) \
    EXD_N(fFNSCodeAndForSender, FFNSCODEANDFORSENDER, Literal, "0", "ФНС шифровать и на отправителя", Yes, None) \
    EXD_T(szFNSSavePath, SZFNSSAVEPATH, 255, Literal, "work\\KVT\\FNS_Acc\\", "Путь до архивной директории,  ФНС", AddBackslash, None) \
    EXD_N(fPrintWMF, FPRINTWMF, Literal, "0", "Печать 365П входящие в файл", Yes, None) \
    EXD_T(szFTSPath, SZFTSPATH, 255, Copy, "szKFMPath", "Путь до директории, где скопирована дискета, ФТС", DelBackslash, None) \
    EXD_T(szFTSVDisk, SZFTSVDISK, 31, Copy, "szKFMVDisk", "Виртуальный диск для ФТС", DelBackslash, None) \
    EXD_T(szFTSCodeBy, SZFTSCODEBY, 31, Copy, "szKFMCodeBy", "Шифровать ключем ФТС", Yes, None) \
    EXD_T(szFTSCodeFor, SZFTSCODEFOR, 31, Literal, "3793421363", "Шифровать для ФТС", Yes, None) \
    EXD_T(szVBKCodeFor, SZVBKCODEFOR, 31, Literal, "", "Шифровать для ВБК", Yes, None) \
    EXD_T(szFTSCodeAsFile, SZFTSCODEASFILE, 2, Copy, "szKFMCodeAsFile", "Шифровать для файл ФТС", Yes, None) \
    EXD_T(szVerbaPathFTS, SZBASEDIRFTS, 255, Copy, "szVerbaPath", "Verba_OW Path FTS", AddBackslash, None) \
    EXD_T(szVerbaSignFTS, SZVERBASIGNFTS, 255, Copy, "szVerbaSign", "Verba подписать ФТС", Yes, None) \
    EXD_N(fFTSCodeAndForSender, FFTSCODEANDFORSENDER, Literal, "0", "ФТС шифровать и на отправителя", Yes, None) \
    EXD_T(szFTS_390p_SavePath, SZFTS_390P_SAVEPATH, 255, Literal, "work\\KVT\\FTS_390p\\", "Путь до архивной директории,  ФТС 390P", AddBackslash, None) \
    EXD_T(szCKKI_SavePath, SZCKKI_SAVEPATH, 255, Literal, "work\\KVT\\CKKI\\", "Путь до архивной директории, ЦККИ", AddBackslash, None) \
    EXD_T(szCryPath, SZCRYPATH, 255, Literal, "data\\verba_ow\\DiskA_FS2KO_17", "Путь до директории, где скопирована дискета, Cry", DelBackslash, None) \
    EXD_T(szCryCodeReceiver, SZCRYCODERECEIVER, 31, Literal, "", "Получатель сообщений Cry", Yes, None) \
    EXD_T(szDITPath, SZDITPATH, 255, Literal, "data\\verba_ow\\DiskA_DIT2KO_17", "Путь до директории, где скопирована дискета, DIT", DelBackslash, None) \
    EXD_T(szDITCodeReceiver, SZDITCODERECEIVER, 31, Literal, "", "Получатель сообщений DIT", Yes, None) \
    EXD_T(szGenPath, SZGENPATH, 255, Literal, "data\\verba_ow\\PathGenKeys\\", "Путь к созданным ключам", DelBackslash, None) \
    EXD_T(szGenTUName, SZGENTUNAME, 255, Literal, "ГУ Банка России по ЦФО", "Наименование ТУ", Yes, None) \
    EXD_T(szGenFIO, SZGENFIO, 64, Literal, "", "ФИО ответственного при генерации ключей", Yes, None) \
    EXD_T(szGenKeyNums, SZGENKEYNUMS, 64, Literal, "4776-4780", "Диапазон номера ключей шифрования", Yes, None) \
    EXD_T(szGenSignNums, SZGENSIGNNUMS, 64, Literal, "01-10", "Диапазон номера ключей подписи", Yes, None) \
    EXD_N(EXD_XML_Add_Tpsod, FEXD_XML_ADD_TPSOD, Literal, "0", "Add tpsod@", Yes, None) \
    EXD_N(EXD_XML_Status, FEXD_XML_STATUS, Literal, "1", "XML Status", Yes, None) \
    EXD_T(EXD_XML_szPathToTU, SZEXD_XML_SZPATHTOTU, 255, Literal, "", "", Yes, None) \
    EXD_T(EXD_XML_szPathFromTU, SZEXD_XML_SZPATHFROMTU, 255, Literal, "", "", Yes, ReadExtGroups)
// clang-format on
