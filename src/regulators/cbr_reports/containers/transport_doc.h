// The records a Bank of Russia transport file is read into: the container "ТК" (also the record
// the container writer works from), the container "Контейнер", the container receipt "ТКвит",
// the transport envelope "Envelope" and the control notices "ИЭС1" and "ИЭС2".
//
// Texts are fixed-capacity CP1251 fields cut on assignment; the Base64 texts of "ЭС" and the
// embedded document of "xdoc" are kept whole. The records of a data part, which a container
// holds by the thousand, keep their texts on the heap (ctext), each costing its own bytes; a
// received container packs them (TkParts) and keeps its long texts where the file's text has
// them (SharedText).
#pragma once

#include "platform/compact_text.h"
#include "platform/fixed_text.h"
#include "regulators/cbr_reports/containers/shared_text.h"
#include "regulators/cbr_reports/containers/tk_parts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq::modules::cbr_reports {

// A signature element "КА": the signing system and the beginning of the signature.
struct gKA {
    ctext<64> SZSETKA;
    ctext<255> SZDATA;
    SharedText GSIGN; // the whole signature text, for checking it
};

// "ЭС": one file of a data part, its attributes and its Base64 text.
struct gES {
    ctext<64> SZCONTENT;
    ctext<64> SZVIDORG;
    ctext<64> SZCODEORG;
    ctext<64> SZCODEES;
    ctext<64> SZFORMATES;
    ctext<64> SZENCODEES;
    ctext<255> SZFILENAMEES;
    ctext<64> SZUNIQIDES;
    SharedText GDATABASE64; // the whole text of the element
};

// "Регистрация" of a data part (read only).
struct gRegistration {
    ctext<31> SZPREDSTAVLENB;
    ctext<31> SZSENDERISHTK;
    ctext<31> SZDATATIMEREGISTRISHTK;
    ctext<31> SZSPOSOBPREDSTAVLENIA;
    ctext<64> SZUNIQIDISHTK;
    ctext<64> SZIDDATAISHTK;
};

// "ДанныеТК": one data part.
struct gDataTK {
    ctext<64> SZIDDATATK;
    int32_t LCOUNTKA = 0; // "КА" elements read inside the part
    gES GES;
    gKA GKA[2]; // the first two of them
    gRegistration GREGISTRATION;
};

// "ЧастьПакета".
struct gPacketPart {
    cstring<12> SZNUMPART;
    cstring<12> SZAMOUNTPART;
    cstring<64> SZUNIQIDPACKET;
};

// "ТК": the transport container.
struct gTK {
    cstring<31> SZXMLNS;
    cstring<31> SZENCODING;
    cstring<31> SZVERSION;
    cstring<64> SZSENDERTK;
    cstring<64> SZRECEIVERTK;
    cstring<64> SZTASKNAME;
    cstring<64> SZDATETIMETK;
    cstring<64> SZUNIQIDTK;
    gPacketPart GPACKETPART;
    gDataTK GDATATK; // the last data part read (the report's when writing)
    TkParts QDATATK; // every data part read, in order
    gKA GTKKA;       // the container's own signature
};

// "Контейнер" (read only).
struct gContainer {
    cstring<64> SZXMLNS;
    cstring<31> SZTKKA_TIPSCZI;
    cstring<64> SZUNIQIDTK;
    cstring<64> SZSENDERTK;
    cstring<64> SZRECEIVERTK;
    cstring<31> SZDATATIMEREGISTRATION;
    cstring<64> SZENCRYPTES_TIPSCZI;
    cstring<31> SZDATATKID;
    cstring<31> SZCONTAIN;
    cstring<31> SZKAES_TIPSCZI;
    cstring<31> SZPOSTADDRRECES;
    cstring<31> SZPOSTTRANSRECES;
    cstring<64> SZIDKAES;
    cstring<512> SZKAES;
    cstring<31> SZREPDATE;
    cstring<31> SZPOSTADDRTECH;
    cstring<31> SZCODEFORM;
    cstring<31> SZOTHERTU;
    cstring<5> SZIALLPARTS;
    cstring<5> SZICURRENTPARTNUM;
    cstring<64> SZGUIDFIRSTPART;
    cstring<31> SZNAMETASK;
    cstring<31> SZFORMATDATA;
    cstring<512> SZKA_UNDER_ES;
    cstring<64> SZNAMEFILEES;
    cstring<31> SZCODEES;
    cstring<31> SZVIDORG;
    cstring<31> SZCODEORG;
    cstring<31> SZTIP_SCAD_KA_UNDER_ES;
    cstring<64> SZUNIQIDOES;
    cstring<31> SZPERIODICALITY;
    std::string GXDOC; // the embedded document (the CDATA of "xdoc")
};

// "ТКвит": the container receipt (read only).
struct gTKvit {
    cstring<31> SZXMLNS;
    cstring<64> SZSENDERTK;
    cstring<64> SZRECEIVERTK;
    cstring<128> SZFILE;
    cstring<31> SZACCEPTTIME;
    cstring<64> SZUNIQIDTKVIT;
    cstring<64> SZUNIQIDTK;
    cstring<255> SZDESC;
    cstring<512> SZKA;
    cstring<31> SZSETKA;
};

// "Envelope" with its "MessageInfo" and "AcknowledgementInfo" (read only).
struct gMessageInfo {
    cstring<31> SZXMLNS;
    cstring<31> SZTO;
    cstring<31> SZFROM;
    cstring<128> SZMESSAGEID;
    cstring<128> SZCORRELATIONMESSAGEID;
    cstring<10> SZMESSAGETYPE;
    cstring<128> SZMESSAGETYPE_DESC;
    cstring<5> SZPRIORITY;
    cstring<31> SZCREATETIME;
    cstring<31> SZSENDTIME;
};
struct gAcknowledgementInfo {
    cstring<31> SZXMLNS;
    cstring<11> SZACKNOWLEDGEMENTTYPE;
    cstring<64> SZACKNOWLEDGEMENTTYPE_DESC;
    cstring<11> SZRESULTCODE;
    cstring<3000> SZRESULTTEXT;
};
struct gHeader {
    gMessageInfo GMESSAGEINFO;
    gAcknowledgementInfo GACKNOWLEDGEMENTINFO;
};
struct gEnvelope {
    cstring<31> SZXMLNS;
    gHeader GHEADER;
    cstring<1024> SZBODY;
};

// The kinds of a transport document.
enum : int32_t { kDocNone = 0, kDocTK = 1, kDocContainer = 2, kDocTKvit = 3, kDocEnvelope = 4 };

// One received or stored transport file: only the part of the kind found is filled.
struct gTransportDoc {
    cstring<31> SZENCODING;
    int32_t LTYPEDOC = kDocNone;
    gTK GTK;
    gContainer GCONTAINER;
    gTKvit GTKVIT;
    gEnvelope GENVELOPE;
};

// The notices on a report's processing, carried inside a container.
struct gRekvOES {
    cstring<31> SZCODEFORM;
    cstring<31> SZOKUD;
    cstring<64> SZVIDREPORT;
    cstring<31> SZREPDATE;
    cstring<31> SZPERIODICALITY;
    cstring<31> SZVIDORG;
    cstring<31> SZCODEORG;
    cstring<31> SZOKATO;
    cstring<31> SZDATATIMECREATION;
    cstring<31> SZDATATIMEREGISTRATION;
    cstring<64> SZUNIQIDOES;
};
struct gDataOES {
    cstring<31> SZDATATIMECONTROL;
    cstring<31> SZCODEREZCONTROL;
    cstring<255> SZREZCONTROL;
    cstring<64> SZIDDATAOES;
};
struct gIES1 {
    cstring<64> SZXMLNS;
    cstring<31> SZTASKNAME;
    cstring<64> SZUNIQIDIES;
    cstring<31> SZDATATIMECONTROL;
    cstring<31> SZCODEREZCONTROL;
    cstring<255> SZREZCONTROL;
    gRekvOES GREKVOES;
};
struct gIES2 {
    cstring<64> SZXMLNS;
    cstring<64> SZUNIQIDIES;
    cstring<64> SZUNIQIDTK;
    cstring<64> SZIDDATATK;
    gRekvOES GREKVOES;
    gDataOES GDATAOES;
};

} // namespace tq::modules::cbr_reports
