// The UFEBS object's transport-server client: the real facade behind the interface the
// UFEBS core declares, started on the UFEBS settings file.
#include "shell/isvk_bridge.h"

#include "net/svk/isvk.h"
#include "net/svk/svk.h"
#include "net/svk/svk_connection_view.h"
#include "platform/fs.h"
#include "platform/socket_window.h"
#include "platform/worker_pool.h"
#include "ufebs/core/isvk_connection.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/svk_link_observer.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/workplace/key_profiles.h"

#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace tq {

// A code the client makes or reads fits the messages' SigValue and MACValue fields whole.
static_assert(kSigValueText == kKaText);

namespace {

// The connection entries as the client keeps them and as the UFEBS object does: the same
// fields in the same order, only the identifier is named apart.
template <class A, class B> void copyFields(const A& a, B& b) {
    b.SZNAME = a.SZNAME.view();
    b.LSTATUS = a.LSTATUS;
    b.SZPROT = a.SZPROT.view();
    b.SZADDR = a.SZADDR.view();
    b.LPORT = a.LPORT;
    b.SZIF = a.SZIF.view();
    b.SZPHONES = a.SZPHONES.view();
    b.SZDESC = a.SZDESC.view();
    b.SZCUSER = a.SZCUSER.view();
    b.SZCPASS = a.SZCPASS.view();
    b.SZHUSER = a.SZHUSER.view();
    b.SZHPASS = a.SZHPASS.view();
    b.SZDUMMY = a.SZDUMMY.view();
}
void copyEntry(const tqSvkConnection& a, gConnection& b) {
    b.ID_CONNECTION = a.ID;
    copyFields(a, b);
}
void copyEntry(const gConnection& a, tqSvkConnection& b) {
    b.ID = a.ID_CONNECTION;
    copyFields(a, b);
}
template <class A, class B> void copyList(const Queue<A>& from, Queue<B>& to) {
    to.free();
    for (const A& a : from) {
        B b;
        copyEntry(a, b);
        to.add(b);
    }
}

// What the client shows of its connection goes to the workplace's observer.
class LinkView : public SvkConnectionView {
public:
    void showConnectStatus(int32_t status, std::string_view text, std::string_view button,
                           std::string_view tip, bool choiceEnabled) override {
        if (observer)
            observer->connectStatus(status, text, button, tip, choiceEnabled);
    }
    SvkLinkObserver* observer = nullptr;
};

// The UFEBS object's view of the facade.
//
// The client's connection runs on a socket window whose loop is one job of the bridge's own
// worker for as long as the group is attached: the client's socket events, and the connect
// and detach steps the workplace asks for, all run on that one thread. The bridge's window
// procedure stands in front of the client's to take those two requests.
class IsvkBridge : public IsvkFacade {
public:
    explicit IsvkBridge(std::string_view iniFile) {
        isvk_.INIFILE = iniFile;
        isvk_.mInit(0);
    }
    ~IsvkBridge() override {
        gCB_SVK none;
        attachConnection(none, 2);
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
    bool base64Encode(std::string_view bytes, std::string& out) override {
        out.clear();
        // Room for the text with any line breaks the encoder puts in, and its terminator.
        std::vector<char> b(bytes.size() * 2 + 64, '\0');
        const int n = isvk_.mGetData(18, reinterpret_cast<intptr_t>(b.data()),
                                     reinterpret_cast<intptr_t>(bytes.data()),
                                     static_cast<intptr_t>(bytes.size()));
        if (n < 0 || (n == 0 && !bytes.empty()) || static_cast<std::size_t>(n) >= b.size())
            return false;
        out.assign(b.data(), static_cast<std::size_t>(n));
        return true;
    }
    int setTraceSink(TraceSink sink) override {
        if (!isvk_.PTR)
            return -1;
        if (!sink)
            return isvk_.PTR->mSetTraceSink(nullptr);
        return isvk_.PTR->mSetTraceSink([sink = std::move(sink)](const gSVKTrace& r, bool) {
            tqUfebsLog l;
            l.DATE = r.LDATE;
            l.TIME = r.LTIME;
            l.ERROR = r.LLEVEL;
            l.SZDESC = r.SZTEXT.view();
            sink(l);
        });
    }
    int httpUser(std::string& user) override {
        if (!isvk_.PTR)
            return -1;
        user = isvk_.PTR->mHttpUser();
        return 0;
    }
    int setHttpLogin(std::string_view user, std::string_view password) override {
        if (!isvk_.PTR || isvk_.PTR->mSetHttpCredentials(user, password) != 0)
            return -1;
        return isvk_.PTR->mSaveSettings() == 0 ? 0 : -1;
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
    int testED999() override { return isvk_.mGetData(89); }
    int reserveFlags(int32_t& rr, int32_t& rrTest) override {
        return isvk_.mGetData(15, reinterpret_cast<intptr_t>(&rr),
                              reinterpret_cast<intptr_t>(&rrTest));
    }
    int setReserveFlags(int32_t rr, int32_t rrTest) override {
        return isvk_.mGetData(16, reinterpret_cast<intptr_t>(&rr),
                              reinterpret_cast<intptr_t>(&rrTest));
    }
    int keySetProfiles(Queue<tqKeySetProfile>& out) override {
        out.free();
        intptr_t list = 0;
        if (isvk_.mGetData(1, reinterpret_cast<intptr_t>(&list)) != 0 || !list)
            return -1;
        for (const gSPKIProfile& p : *reinterpret_cast<const Queue<gSPKIProfile>*>(list)) {
            tqKeySetProfile r;
            r.ID = p.ID;
            r.SZNAME = p.SZNAME.view();
            r.SZKEYSETTYPE = p.SZKEYSETTYPE.view();
            r.LVZ = p.LVZ;
            r.SZERROR = p.SZERROR.view();
            r.LSTYLEERR = p.LSTYLEERR;
            const GSPKI_KEYSET& k = p.GKEYSET_PROCESSING;
            r.SZPSE_P = k.SZPSE.view();
            r.SZGDBM_P = k.SZGDBM.view();
            r.SZLDAP_P = k.SZLDAP.view();
            r.FLAGINIT_P = k.FLAGINIT;
            r.FLAG_P = k.FLAG;
            const GSPKI_KEYSET& c = p.GKEYSET_CONTROL;
            r.SZPSE_C = c.SZPSE.view();
            r.SZGDBM_C = c.SZGDBM.view();
            r.SZLDAP_C = c.SZLDAP.view();
            r.FLAGINIT_C = c.FLAGINIT;
            r.FLAG_C = c.FLAG;
            out.add(r);
        }
        return 0;
    }
    int addKeySetProfile(std::size_t pos) override {
        return isvk_.mGetData(2, static_cast<intptr_t>(pos));
    }
    int changeKeySetProfile(std::size_t pos) override {
        return isvk_.mGetData(3, static_cast<intptr_t>(pos));
    }
    int deleteKeySetProfile(std::size_t pos) override {
        return isvk_.mGetData(4, static_cast<intptr_t>(pos));
    }
    int sedAddress(std::vector<std::string>& out) override { return texts(31, 4, out); }
    int setSedAddress(const std::vector<std::string>& values) override {
        return putTexts(30, 4, values);
    }
    int cosAddress(std::vector<std::string>& out) override { return texts(33, 7, out); }
    int setCosAddress(const std::vector<std::string>& values) override {
        return putTexts(32, 7, values);
    }
    int swiftBic(std::string& out) override {
        // The client copies seven settings of up to 64 bytes; the SWIFT BIC is the fifth.
        char o[7][65] = {};
        const int r =
            isvk_.mGetData(33, reinterpret_cast<intptr_t>(o[0]), reinterpret_cast<intptr_t>(o[1]),
                           reinterpret_cast<intptr_t>(o[2]), reinterpret_cast<intptr_t>(o[3]),
                           reinterpret_cast<intptr_t>(o[4]), reinterpret_cast<intptr_t>(o[5]),
                           reinterpret_cast<intptr_t>(o[6]));
        if (r < 0)
            return -1;
        out.assign(o[4], strnlen(o[4], 14));
        return 0;
    }
    int checkZK(std::string_view text, std::string_view code, int32_t profile) override {
        if (!isvk_.PTR)
            return -1;
        // Command 37 takes zero-terminated texts: the text is handed whole, never cut at a NUL.
        if (text.find('\0') != std::string_view::npos || code.find('\0') != std::string_view::npos)
            return -1;
        const std::string t(text), c(code);
        const intptr_t r = isvk_.mGetData(37, reinterpret_cast<intptr_t>(t.c_str()),
                                          reinterpret_cast<intptr_t>(c.c_str()), profile);
        // 1 verified, 0 not; a check that could not be made (no profile, no client, a failure
        // of the facade) stays negative, never "no code".
        return r == 1 ? 1 : r == 0 ? 0 : r < 0 ? static_cast<int>(r) : -1;
    }
    int signedInfoZK(std::string_view code, int32_t profile, IsvkSignedInfo& info) override {
        return signedInfo(36, code, profile, info);
    }
    int signedInfoKA(std::string_view code, int32_t profile, IsvkSignedInfo& info) override {
        return signedInfo(41, code, profile, info);
    }
    int showSignedInfo(const IsvkSignedInfo& info) override {
        if (!isvk_.PTR)
            return -1;
        GSIGNED_INFO g;
        if (info.native) {
            g = *static_cast<const GSIGNED_INFO*>(info.native.get());
        } else {
            g.SIGNED_INFO_RESULT_TYPE = info.SIGNED_INFO_RESULT_TYPE;
            g.SIGNED_INFO_RESULT_SIGN_NUM = info.SIGNED_INFO_RESULT_SIGN_NUM;
            g.SIGNED_INFO_RESULT_TIME = info.SIGNED_INFO_RESULT_TIME;
            g.SIGNED_INFO_RESULT_TIME_T = info.SIGNED_INFO_RESULT_TIME_T;
        }
        return isvk_.mGetData(42, reinterpret_cast<intptr_t>(&g));
    }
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
    int getARMNumbers(std::array<std::string, 8>& out) override {
        char o[8][3] = {};
        const int r =
            isvk_.mGetData(25, reinterpret_cast<intptr_t>(o[0]), reinterpret_cast<intptr_t>(o[1]),
                           reinterpret_cast<intptr_t>(o[2]), reinterpret_cast<intptr_t>(o[3]),
                           reinterpret_cast<intptr_t>(o[4]), reinterpret_cast<intptr_t>(o[5]),
                           reinterpret_cast<intptr_t>(o[6]), reinterpret_cast<intptr_t>(o[7]));
        for (std::size_t i = 0; i < 8; ++i)
            out[i].assign(o[i], strnlen(o[i], 2));
        return r;
    }
    int setARMNumbers(const std::array<std::string, 8>& numbers) override {
        std::array<std::string, 8> t;
        for (std::size_t i = 0; i < 8; ++i)
            t[i] = numbers[i].substr(0, 2);
        return isvk_.mGetData(
            24, reinterpret_cast<intptr_t>(t[0].c_str()), reinterpret_cast<intptr_t>(t[1].c_str()),
            reinterpret_cast<intptr_t>(t[2].c_str()), reinterpret_cast<intptr_t>(t[3].c_str()),
            reinterpret_cast<intptr_t>(t[4].c_str()), reinterpret_cast<intptr_t>(t[5].c_str()),
            reinterpret_cast<intptr_t>(t[6].c_str()), reinterpret_cast<intptr_t>(t[7].c_str()));
    }
    int getNoAckRequest() override { return isvk_.mGetData(21); }
    int setNoAckRequest(int32_t value) override { return isvk_.mGetData(20, value); }
    int openTransportFile(std::string_view path, int32_t profile, int32_t& kind,
                          std::string& buffer, std::string& errors) override {
        kind = 0;
        buffer.clear();
        errors.clear();
        if (!isvk_.PTR)
            return -1;
        return openTransportFileLogged(path, profile, kind, buffer, errors);
    }

    // Command 27 around command 13: what the client reports while it opens the file.
    int openTransportFileLogged(std::string_view path, int32_t profile, int32_t& kind,
                                std::string& buffer, std::string& errors);

    int showTransportFile(std::string_view path, int32_t profile) override {
        const std::string p(path);
        return isvk_.mGetData(11, reinterpret_cast<intptr_t>(p.c_str()), profile);
    }

    int attachConnection(gCB_SVK& g, int32_t mode) override {
        if (mode == 1) {
            if (!isvk_.PTR)
                return -1;
            std::lock_guard lock(linkMutex_);
            if (linked_)
                return 0;
            if (g.PQCONNECTIONS)
                copyList(*g.PQCONNECTIONS, connections_);
            view_.observer = g.PWINDOW;
            net_ = GCB_SVK{};
            net_.FINIT = 1;
            net_.PWINDOW = &view_;
            net_.PID_CONNECTION = g.PID_CONNECTION;
            net_.PLCONNECTSTATUS = g.PLCONNECTSTATUS;
            net_.PSZCONNECTSTATUS = g.PSZCONNECTSTATUS;
            net_.PQCONNECTIONS = &connections_;
            // The client's wish for mSend(1) goes to the workplace window's timer; the window
            // calls send(1) back, which runs here on the connection's thread.
            net_.ARMTIMER = [this](int32_t hundredths) {
                return view_.observer && view_.observer->armTimer(hundredths);
            };
            linked_ = true;
            pool_.submit([this] { linkLoop(); });
            return 0;
        }
        if (mode == 2) {
            {
                std::lock_guard lock(linkMutex_);
                if (!linked_)
                    return 0;
                request(kDetach);
            }
            pool_.waitAll();
            return 0;
        }
        return 0;
    }
    int connect() override {
        std::lock_guard lock(linkMutex_);
        if (!linked_)
            return -1;
        request(kConnect);
        return 0;
    }
    int upload(const std::vector<std::string>& paths) override {
        std::lock_guard lock(linkMutex_);
        if (!linked_)
            return -1;
        // A file handed over before goes again only once it is no longer the file it was then:
        // until its answer has reached the workplace and the file left the mailbox, a second
        // request (a button pressed twice, the list asked for again) would send it twice.
        for (auto it = outgoing_.begin(); it != outgoing_.end();)
            it = fs::stampOf(fs::toPosix(it->first)) == it->second ? std::next(it)
                                                                   : outgoing_.erase(it);
        int taken = 0;
        for (const std::string& p : paths) {
            std::string path = p.substr(0, 1023);
            if (outgoing_.count(path))
                continue;
            outgoing_.emplace(path, fs::stampOf(fs::toPosix(path)));
            uploads_.push_back(std::move(path));
            ++taken;
        }
        request(kUpload);
        return taken;
    }
    int send(int32_t mode) override {
        std::lock_guard lock(linkMutex_);
        if (!linked_)
            return -1;
        if (mode == 1)
            request(kSend);
        return 0;
    }
    int editConnection(Queue<tqSvkConnection>& list, tqSvkConnection& current,
                       int32_t mode) override {
        if (!isvk_.PTR)
            return 0;
        Queue<gConnection> q;
        copyList(list, q);
        gConnection cur;
        copyEntry(current, cur);
        if (isvk_.mEditConnection(q, cur, mode) != 1)
            return 0;
        copyList(q, list);
        copyEntry(cur, current);
        std::lock_guard lock(linkMutex_);
        if (!linked_)
            connections_ = q;
        return 1;
    }

private:
    // A command that copies `n` settings of up to 64 bytes into the caller's buffers.
    int texts(int command, int n, std::vector<std::string>& out) {
        out.assign(static_cast<std::size_t>(n), std::string());
        char o[7][65] = {};
        intptr_t a[7] = {};
        for (int i = 0; i < n; ++i)
            a[i] = reinterpret_cast<intptr_t>(o[i]);
        const int r = isvk_.mGetData(command, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
        if (r < 0)
            return r;
        for (int i = 0; i < n; ++i)
            out[static_cast<std::size_t>(i)].assign(o[i], strnlen(o[i], 64));
        return r;
    }
    // A command that takes `n` zero-terminated texts (a blank one changes nothing).
    int putTexts(int command, int n, const std::vector<std::string>& values) {
        std::string t[7];
        intptr_t a[7] = {};
        for (int i = 0; i < n; ++i) {
            if (static_cast<std::size_t>(i) < values.size())
                t[i] = values[static_cast<std::size_t>(i)].substr(0, 64);
            a[i] = reinterpret_cast<intptr_t>(t[i].c_str());
        }
        return isvk_.mGetData(command, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    }
    int signedInfo(int command, std::string_view code, int32_t profile, IsvkSignedInfo& info) {
        if (!isvk_.PTR)
            return -1;
        auto g = std::make_shared<GSIGNED_INFO>();
        const std::string c(code.substr(0, code.find('\0')));
        const int rc = isvk_.mGetData(command, reinterpret_cast<intptr_t>(c.c_str()), profile,
                                      reinterpret_cast<intptr_t>(g.get()));
        info = IsvkSignedInfo{};
        info.SIGNED_INFO_RESULT_TYPE = g->SIGNED_INFO_RESULT_TYPE;
        info.SIGNED_INFO_RESULT_SIGN_NUM = g->SIGNED_INFO_RESULT_SIGN_NUM;
        info.SIGNED_INFO_RESULT_TIME = g->SIGNED_INFO_RESULT_TIME;
        info.SIGNED_INFO_RESULT_TIME_T = g->SIGNED_INFO_RESULT_TIME_T;
        const GCERTDATA& d = g->GCERTDATA_;
        info.GCERTDATA.SZSERIE = d.SZSERIE.view();
        info.GCERTDATA.SZSERIALNUMBER = d.SZSERIALNUMBER.view();
        info.GCERTDATA.KEYID = d.KEYID.view();
        info.GCERTDATA.SZISSUER = d.SZISSUER.view();
        info.GCERTDATA.SZSUBJECT = d.SZSUBJECT.view();
        info.GCERTDATA.SZALGORITHM = d.SZALGORITHM.view();
        info.GCERTDATA.GISSUERALTNAME.SZSURNAME = d.GISSUERALTNAME.SZSURNAME.view();
        info.GCERTDATA.GISSUERALTNAME.SZORGANIZATIONNAME =
            d.GISSUERALTNAME.SZORGANIZATIONNAME.view();
        info.GCERTDATA.GISSUERALTNAME.SZDESCRIPTION = d.GISSUERALTNAME.SZDESCRIPTION.view();
        info.native = std::move(g);
        return rc;
    }

    static constexpr uint32_t kRequest = 0x0400 + 0x2b1; // a message of the bridge's own
    static constexpr intptr_t kConnect = 1, kDetach = 2, kSend = 3, kUpload = 4;

    // On the loop's thread: the files waiting are queued as tasks with the server's list after
    // them; with the connection idle the first one starts now, else it waits for the task in
    // flight or for the connection.
    void startUploads() {
        cSVK* svk = isvk_.PTR.get();
        std::vector<std::string> files;
        {
            std::lock_guard lock(linkMutex_);
            files.swap(uploads_);
        }
        if (!svk || !svk->PQTASK)
            return;
        // A file or a list asked for again while still waiting is not queued twice.
        auto queued = [svk](int32_t task, std::string_view path) {
            for (const qTask& t : *svk->PQTASK)
                if (t.ID_TASK == task && t.SZBUFF.view() == path)
                    return true;
            return false;
        };
        const bool idle = svk->PQTASK->empty();
        for (const std::string& f : files)
            if (!queued(4, f))
                svk->mAddTask(4, 6, f);
        if (!queued(1, ""))
            svk->mAddTask(1, 7);
        if (idle && svk->GCB_SVK.PLCONNECTSTATUS && *svk->GCB_SVK.PLCONNECTSTATUS == 3)
            svk->mRunTask();
    }

    // Called with linkMutex_ held: the request waits until the loop's window is there.
    void request(intptr_t what) {
        pending_.push_back(what);
        if (window_)
            window_->postFromAnyThread(kRequest, 0, 0);
    }

    // The server's list of waiting messages, once the client read it, and its answer to each
    // file sent go to the workplace.
    void listedToObserver() {
        cSVK* svk = isvk_.PTR.get();
        if (!svk || !view_.observer)
            return;
        if (svk->GHTTP.EREQUEST == 4) {
            const gSentMessage& g = svk->GSENT;
            // A file the server did not take may be sent again at once.
            if (g.LRETCODE != 200) {
                std::lock_guard lock(linkMutex_);
                outgoing_.erase(g.SZFILE.str());
            }
            view_.observer->messageSent({g.SZFILE.str(), g.LRETCODE, g.LSIZE, g.INSTANCEID.str(),
                                         g.RECEIVETIME.str(), g.SZSTATUS.str()});
            return;
        }
        if (svk->GHTTP.EREQUEST != 1)
            return;
        std::vector<SvkListedMessage> items;
        for (const qMessageItem& m : svk->GMESSAGELIST.PQMESSAGEITEM)
            items.push_back({m.INSTANCEID.str(), m.RECEIVETIME.str(), m.MESSAGEFORMAT.str(),
                             m.PRIORITY.str(), m.LEGACYTRANSPORTFILENAME.str()});
        view_.observer->messagesListed(items);
    }

    void linkLoop() {
        SocketWindow w;
        net_.HCLIENTWND = net_.HWND = w.handle();
        isvk_.mSVKWindow(net_, 1);
        if (cSVK* svk = isvk_.PTR.get())
            svk->onTaskDone = [this] { listedToObserver(); };
        current_ = this;
        clientProc_ = w.setProc(&IsvkBridge::windowProc);
        {
            std::lock_guard lock(linkMutex_);
            window_ = &w;
            if (!pending_.empty())
                w.post(kRequest, 0, 0);
        }
        while (!w.closed())
            w.run(std::chrono::hours(24));
        // The window may also have closed by itself (a connection that could not start): the
        // client lets the group go here then, so that the next attach starts afresh.
        if (!detached_)
            isvk_.mSVKWindow(net_, 2);
        if (cSVK* svk = isvk_.PTR.get())
            svk->onTaskDone = nullptr;
        std::lock_guard lock(linkMutex_);
        window_ = nullptr;
        pending_.clear();
        outgoing_.clear();
        current_ = nullptr;
        detached_ = false;
        linked_ = false;
    }

    static intptr_t windowProc(intptr_t hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam) {
        IsvkBridge* self = current_;
        if (!self)
            return SocketWindow::defaultProc(hwnd, msg, wParam, lParam);
        if (msg != kRequest)
            return self->clientProc_(hwnd, msg, wParam, lParam);
        std::deque<intptr_t> todo;
        {
            std::lock_guard lock(self->linkMutex_);
            todo.swap(self->pending_);
        }
        for (intptr_t what : todo) {
            if (what == kConnect) {
                self->isvk_.mConnect();
            } else if (what == kSend) {
                self->isvk_.mSend(1);
            } else if (what == kUpload) {
                self->startUploads();
            } else if (what == kDetach) {
                if (auto* w = SocketWindow::fromHandle(hwnd)) {
                    w->setProc(self->clientProc_);
                    self->isvk_.mSVKWindow(self->net_, 2);
                    self->detached_ = true;
                    w->destroy();
                }
                return 0;
            }
        }
        return 0;
    }

public:
    // 0, or the failed step's negative code (-1 no client).
    int test(int32_t number) override {
        const int r = isvk_.mTest(number);
        return r < 0 ? r : 0;
    }
    int keyProfiles(int32_t test, Queue<QSPKI_MYCERT>& out, std::vector<std::string>& warnings) {
        if (!isvk_.PTR)
            return -1;
        isvk_.PTR->mFill_qMyCert(out, 1, test);
        isvk_.PTR->mCheckExpiringKeys();
        for (const gSPKIProfile& p : isvk_.PTR->profiles())
            if (!p.SZERROR.empty())
                warnings.push_back(p.SZERROR.str());
        return 0;
    }

private:
    cISVK isvk_;
    LinkView view_;
    GCB_SVK net_;
    Queue<gConnection> connections_;
    std::mutex linkMutex_;
    bool linked_ = false;
    bool detached_ = false; // set on the loop's thread only
    std::deque<intptr_t> pending_;
    std::vector<std::string> uploads_; // files asked to be sent, not yet queued as tasks
    // Files handed over on this link, each as it stood then (upload).
    std::map<std::string, fs::Stamp> outgoing_;
    SocketWindow* window_ = nullptr;
    SocketWindow::Proc clientProc_ = nullptr;
    static thread_local IsvkBridge* current_;
    // Last, so that it goes first: the loop has ended (detached in the destructor) by then.
    WorkerPool pool_{1};
};

thread_local IsvkBridge* IsvkBridge::current_ = nullptr;

int IsvkBridge::openTransportFileLogged(std::string_view path, int32_t profile, int32_t& kind,
                                        std::string& buffer, std::string& errors) {
    int32_t date = 0, time = 0;
    std::string line;
    IsvkLog log;
    log.text = [&line](std::string_view t) { line = t; };
    log.add = [&errors, &line] {
        if (!errors.empty())
            errors += '\n';
        errors += line;
    };
    isvk_.mGetData(27, reinterpret_cast<intptr_t>(&log), reinterpret_cast<intptr_t>(&date),
                   reinterpret_cast<intptr_t>(&time));
    cSVK::IncomingObject obj;
    const int rc = isvk_.PTR->mObjectFromFile2Buff(path, profile, obj);
    isvk_.mGetData(27, 0);
    kind = obj.kind;
    if (rc == 0)
        buffer = std::move(obj.text);
    return rc;
}

} // namespace

int isvkTest(IsvkFacade* facade, int32_t number) {
    auto* b = dynamic_cast<IsvkBridge*>(facade);
    return b ? b->test(number) : -1;
}

int isvkKeyProfiles(IsvkFacade* facade, int32_t test, Queue<QSPKI_MYCERT>& out,
                    std::vector<std::string>& warnings) {
    auto* b = dynamic_cast<IsvkBridge*>(facade);
    return b ? b->keyProfiles(test, out, warnings) : -1;
}

void registerIsvkKeyProfiles() {
    KeyProfiles::setSource([](cUFEBC& u, int32_t test, std::vector<tqKeyProfile>& rows,
                              std::vector<std::string>& warnings) {
        Queue<QSPKI_MYCERT> certs;
        if (isvkKeyProfiles(u.PCISVK, test, certs, warnings) != 0)
            return -1;
        for (const QSPKI_MYCERT& c : certs) {
            tqKeyProfile r;
            r.ID = c.ID;
            r.LSTYLE = c.LSTYLE01;
            r.SZNAME = c.SZNAME.str();
            r.SZORGANIZATIONNAME = c.SZORGANIZATIONNAME.str();
            r.SZISSUER = c.SZORGANIZATIONNAME_I.str();
            r.FROMDATE = c.NOTBEFOREPRIVATE;
            r.FROMTIME = c.NOTBEFOREPRIVATE_T;
            r.TODATE = c.NOTAFTERPRIVATE;
            r.TOTIME = c.NOTAFTERPRIVATE_T;
            r.SZKEYID = c.SZKEYID.str();
            r.SZBIC = c.SZBIC.str();
            r.SZEXT = c.SZEXT.str();
            r.SZSUBJECT = c.SZSUBJECT.str();
            r.SZDESCR = c.SZDESCR.str();
            r.FDEFAULT = c.FDEFAULT;
            r.FTEST = c.FTEST;
            rows.push_back(std::move(r));
        }
        return 0;
    });
}

void registerIsvk() {
    registerIsvkFacade([](std::string_view iniFile) -> std::unique_ptr<IsvkFacade> {
        return std::make_unique<IsvkBridge>(iniFile);
    });
}

} // namespace tq
