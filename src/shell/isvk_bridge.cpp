// The UFEBS object's transport-server client: the real facade behind the interface the
// UFEBS core declares, started on the UFEBS settings file.
#include "shell/isvk_bridge.h"

#include "net/svk/isvk.h"
#include "net/svk/svk.h"
#include "ufebs/core/isvk_facade.h"

#include <vector>

namespace tq {

namespace {

// The UFEBS object's view of the facade.
class IsvkBridge : public IsvkFacade {
public:
    explicit IsvkBridge(std::string_view iniFile) {
        isvk_.INIFILE = iniFile;
        isvk_.mInit(0);
    }
    bool base64Decode(std::string_view text, std::string& out) override {
        std::vector<uint8_t> b(text.size() + 1);
        int n = isvk_.mGetData(19, reinterpret_cast<intptr_t>(b.data()),
                               reinterpret_cast<intptr_t>(text.data()),
                               static_cast<intptr_t>(text.size()));
        if (n <= 0)
            return false;
        out.assign(reinterpret_cast<const char*>(b.data()), static_cast<std::size_t>(n));
        return true;
    }
    int setBic(std::string_view bic) override {
        std::string b(bic);
        return isvk_.mGetData(22, reinterpret_cast<intptr_t>(b.c_str()));
    }
    int createZK(std::string_view text, std::string& code, int32_t test, int32_t profile) override {
        if (!isvk_.PTR)
            return -1;
        std::string c;
        if (isvk_.PTR->mSignZK(text, c, profile, test) != 1)
            return 0;
        code = std::move(c);
        return 1;
    }
    int profileVZ(int32_t profile) override { return isvk_.mGetData(39, profile); }
    int checkKA(std::string_view text, std::string_view ka, int32_t keySet) override {
        if (!isvk_.PTR)
            return 0;
        return isvk_.PTR->mCheckKA(text, ka, keySet) == 1 ? 1 : 0;
    }
    int createEnvelope(std::string_view name, int32_t profile, int32_t test, const IsvkDocInfo& doc,
                       std::string_view data, std::string& envelope, std::string& trace) override {
        envelope.clear();
        trace.clear();
        if (!isvk_.PTR)
            return -1;
        GDOCINFO d;
        d.DOCFORMAT = doc.DOCFORMAT;
        d.DOCTYPE = doc.DOCTYPE;
        d.GEDREFID_.EDNO = doc.EDNO;
        d.GEDREFID_.EDDATE = doc.EDDATE;
        d.GEDREFID_.EDAUTHOR = doc.EDAUTHOR;
        d.FSKIPENCRYPT = doc.FSKIPENCRYPT;
        d.SZKA = doc.SZKA;
        // The client's lines meanwhile go to the caller (command 27), then the trace is let go.
        std::string line;
        IsvkLog log{[&] { trace += line + "\n"; }, [&](std::string_view t) { line = t; }};
        isvk_.mGetData(27, reinterpret_cast<intptr_t>(&log));
        std::string out;
        const int rc = isvk_.PTR->mCreateEnvelope(name.substr(0, 64), profile, data, d, test, out);
        isvk_.mGetData(27);
        if (rc != 0)
            return rc;
        if (out.empty())
            return -1;
        envelope = std::move(out);
        return 0;
    }
    void resetContexts() override { isvk_.mGetData(29); }
    int getNoAckRequest() override { return isvk_.mGetData(21); }
    int setNoAckRequest(int32_t value) override { return isvk_.mGetData(20, value); }
    int openTransportFile(std::string_view path, int32_t profile, int32_t& kind,
                          std::string& buffer, std::string& errors) override {
        kind = 0;
        buffer.clear();
        errors.clear();
        if (!isvk_.PTR)
            return -1;
        cSVK::IncomingObject obj;
        const int rc = isvk_.PTR->mObjectFromFile2Buff(path, profile, obj);
        kind = obj.kind;
        if (rc == 0)
            buffer = std::move(obj.text);
        return rc;
    }

private:
    cISVK isvk_;
};

} // namespace

void registerIsvk() {
    registerIsvkFacade([](std::string_view iniFile) -> std::unique_ptr<IsvkFacade> {
        return std::make_unique<IsvkBridge>(iniFile);
    });
}

} // namespace tq
