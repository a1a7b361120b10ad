#include "net/svk/digest_check.h"

#include "common/tcio.h"
#include "net/svk/md5.h"
#include "net/svk/svk.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ini.h"

#include <vector>

namespace tq {

int mTest_WWWAuth_Response(gDigestCheck& d) {
    cMD5 md5;
    char ha1[33], response[33];
    std::string charset = d.CHARSET.str();
    for (char& c : charset)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (charset == "--utf-8")
        md5.mCalcHA1_Utf8(d.ALGORITHM.c_str(), d.USERNAME.c_str(), d.REALM.c_str(),
                          d.PASSWORD.c_str(), d.NONCE.c_str(), d.CNONCE.c_str(), ha1);
    else
        md5.mCalcHA1(d.ALGORITHM.c_str(), d.USERNAME.c_str(), d.REALM.c_str(), d.PASSWORD.c_str(),
                     d.NONCE.c_str(), d.CNONCE.c_str(), ha1);
    d.HA1 = ha1;
    md5.mCalcResponse(ha1, d.NONCE.c_str(), d.NONCECOUNT.c_str(), d.CNONCE.c_str(), d.QOP.c_str(),
                      d.METHOD.c_str(), d.URI.c_str(), "", response);
    d.RESPONSE = response;
    tcIO io;
    std::vector<char> buf(d.NONCE.size() + 4, 0);
    int n = io.mBase64Decode(d.NONCE.view(), buf.data(), buf.size() - 1);
    std::string decoded = n > 0 ? std::string(buf.data(), static_cast<std::size_t>(n)) : "";
    if (d.CHARSET.view() == "utf-8")
        decoded = utf8ToCp1251(decoded);
    d.NONCEDECODED = decoded;
    return 0;
}

int mTest_WWWAuth_RFC2617(gDigestCheck& d) {
    d.CHALLENGE = "Digest";
    d.REALM = "testrealm@host.com";
    d.QOP = "auth";
    d.CNONCE = "0a4f113b";
    d.ALGORITHM = "md5";
    d.URI = "/dir/index.html";
    d.NONCE = "dcd98b7102dd2f0e8b11d0f600bfb0c093";
    d.USERNAME = "Mufasa";
    d.NONCECOUNT = "00000001";
    d.METHOD = "GET";
    d.CHARSET = "utf-8";
    d.PASSWORD = "Circle Of Life";
    d.EXPRESPONSE = "6629fae49393a05397450978507c4ef1";
    d.RESPONSE = "";
    return 0;
}

int mTest_WWWAuth_Server(gDigestCheck& d, std::string_view iniFile, std::string_view secretsFile) {
    const char* s = "SVK_TestWWWAuth";
    d.CHALLENGE = "Digest";
    d.URI = "/KbrInterface/System/Version.aspx";
    d.NONCECOUNT = "00000001";
    d.ALGORITHM = "MD5-sess";
    d.QOP = "auth";
    d.METHOD = "GET";
    d.CHARSET = "utf-8";
    d.RESPONSE = "";
    d.USERNAME = ini::getString(iniFile, s, "UserName", "");
    d.REALM = ini::getString(iniFile, s, "RealM", "");
    d.NONCE = ini::getString(iniFile, s, "Nonce", "");
    d.CNONCE = ini::getString(iniFile, s, "CNonce", "");
    d.EXPRESPONSE = ini::getString(iniFile, s, "ExpResponse", "");
    d.PASSWORD = ini::getString(secretsFile, s, "Password", "");
    return 0;
}

int mTest_WWWAuth_List(std::string_view file, gMessageList& out) {
    out.XMLNS = "";
    out.PQMESSAGEITEM.free();
    fs::Info info;
    std::string text;
    // A list document of the server is small; anything past 16 MB is not one.
    if (!fs::stat(file, info) || info.size > 16u * 1024 * 1024 || !fs::readAll(file, text))
        return -1;
    return cSVK::mXML_ParseList(text, out) == 0 ? 0 : -1;
}

} // namespace tq
