// The header of a Bank of Russia report in its XML reporting format (the identification of the
// report's root element and its header elements), the files it lists as attachments and the
// messages of its own control; and the caller's file list those attachments are located into.
#pragma once

#include "platform/fixed_text.h"
#include "regulators/cbr_reports/containers/transport_doc.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tq::modules::cbr_reports {

// An "ИнфФайл" of the report's data.
struct tqReportInfFile {
    cstring<128> IMJAFAJLA;
    cstring<31> TIPFAJLA;
    int32_t KOLBAJT = 0;
    int32_t PORNOMERFAJLA = 0;
};

// A "Сообщение" of the report's control protocol.
struct tqReportMessage {
    cstring<9> KOD;
    cstring<6> STATUS;
    cstring<255> SZDESC;
};

struct gReportPerson {
    cstring<64> DOLZHNOSTJ;
    cstring<64> FIO;
    cstring<64> TELEFON;
    cstring<64> FAKS;
    cstring<64> ELPOCHTA;
};

struct gReportHeader {
    cstring<31> SZFORMA;
    cstring<31> XMLNS;
    cstring<31> KODFORMY;
    cstring<64> UNIKIDOES;
    cstring<31> VIDOES;
    cstring<31> VIDOTCHETA;
    cstring<31> OTCHDATA;
    cstring<31> OKUD;
    cstring<31> PERIODICHNOSTJ;
    cstring<31> DATAVREMJAFORMIROVANIJA;
    struct {
        cstring<31> KODTU;
        cstring<31> OKATO;
        cstring<31> VIDORG;
        cstring<31> KODORG;
        cstring<31> DATAPODPISANIJA;
        gReportPerson GRUKOVODITELJ;
        gReportPerson GGLAVBUH;
        gReportPerson GISPOLNITELJ;
    } GSOSTAVITELJ;
    struct {
        cstring<31> ID;
        // The files of "ДанныеОтчет"; absent until the first "ИнфФайл" is read.
        std::unique_ptr<std::vector<tqReportInfFile>> PQINFFAJL;
    } GDANNYE;
    // The messages of "ПротоколКонтроля"; absent until the first "Сообщение" is read.
    std::unique_ptr<std::vector<tqReportMessage>> PQSOOBTSHENIE;
    struct {
        cstring<31> IMJAPK;
        cstring<31> NOMERVERSIIMETA;
        cstring<31> DATAVERSIIMETA;
        cstring<31> NOMERVERSIIPK;
        cstring<31> DATAVERSIIPK;
    } GINFPK;
};

// A file of the caller's list: an attachment of a report, where it was found and, while a
// container is built, its encrypted text, its signature and its data part.
struct tqReportFile {
    cstring<128> SZFILE;
    cstring<31> SZFILETYPE;
    int32_t LFILESIZE = 0;
    int32_t LFILEORDER = 0;
    int32_t LDATE = 0;
    int32_t LTIME = 0;
    cstring<255> SZFULLFN; // empty while not found
    std::string GFILEB64;  // the encrypted content as Base64
    std::string SZSIGNB64; // the detached signature as Base64
    gDataTK GDATATK;
};

} // namespace tq::modules::cbr_reports
