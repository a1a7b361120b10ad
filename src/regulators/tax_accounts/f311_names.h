// The account message files: the grammar of their names, the texts of the name's codes, the
// keys a message is journaled and bound under, the fields read from a message body, the
// transport-file type of an account, and two names of the incoming side.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {
struct qArjList;
class cXML;
class tqXML;
}

namespace tq::modules::tax_accounts {

struct tq311Bal;

// A parsed message file name.
struct G311P_FN_V2 {
    cstring<64> SZFN;
    cstring<12> SZEXT;
    cstring<4> SZTYPE;
    cstring<31> SZTYPE_DESC;
    cstring<2> SZVES;
    cstring<31> SZVES_DESC;
    cstring<2> SZPES;
    cstring<31> SZPES_DESC;
    cstring<8> SZBIC;
    cstring<5> SZNNALOG;
    cstring<9> SZDATE;
    int32_t LDATE = 0;
    cstring<5> SZREGN;
    cstring<5> SZNBRANCH;
    cstring<11> SZNN;
    cstring<2> SZTES;
    cstring<31> SZTES_DESC;
    cstring<3> SZMM;
    cstring<31> SZMM_DESC;
    int32_t FXML = 0;
    cstring<31> OKUD;
    cstring<31> RNKO;
    cstring<31> DTMO;
    cstring<31> RNKO2;
};

// The fields of a message body.
struct GF311_ACC {
    cstring<31> SZNUMACC;
    cstring<255> SZNAMEACC;
    cstring<12> SZVER;
    cstring<31> SZVIDSH;
    cstring<31> SZNOMSOOB;
    cstring<31> SZTIPSOOB;
};

G311P_FN_V2 mF311_ParseFileName(std::string_view fileName);
void mF311_ParseXML(std::string_view text, GF311_ACC& g);
// The same with a parser and a queue the caller keeps from one message to the next.
void mF311_ParseXML(std::string_view text, GF311_ACC& g, cXML& x, tqXML& q);
void mF311_ParseTXT(std::string_view text, GF311_ACC& g);
void mF311_SetAccField(std::string_view name, std::string_view value, GF311_ACC& g);
// Fills the prefix list from "data\TF2_311p.lst"; 1 when it held entries and was kept.
int mF311_LoadTF2List(Queue<tq311Bal>& list, int reload);
// 1 or 2: the transport-file type of an account number.
int mF311_AccountKind(Queue<tq311Bal>& list, std::string_view account);
// 5, 8, 9 or 0 by the first letter of an incoming account archive's name.
int mF311_ArchiveTypeByLetter(std::string_view name);
// The archive name and a member name of an ARJ listing (the last of each level).
void mF311_ArjNames(const Queue<qArjList>& listing, std::string& archive, std::string& member);

} // namespace tq::modules::tax_accounts
