// cSVK: the HTTP/1.1 exchange with the transport server on the open connection - the task
// queue, the two requests (server version, list of waiting messages), Digest authentication
// after a 401 (one answer per nonce), sending, receiving and the reply handlers.
#include "net/bindings/ws.h"
#include "net/svk/http_digest.h"
#include "net/svk/md5.h"
#include "net/svk/svk.h"
#include "net/svk/svk_impl.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/socket_window.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <cstring>

namespace tq {

using namespace winsock;

namespace {

constexpr const char* kBase = "/KbrInterface/System/";
// Answers to 401 within one task: one per nonce, and never more than this in all (a server
// that marks every nonce stale must not keep the client answering).
constexpr int kMaxAnswersPerTask = 3;

// yyyymmdd, `between`, hhmmss of now.
// A name as a query value: every byte but letters, digits, ".", "-" and "_" as %XX.
std::string queryValue(std::string_view text) {
    // Works byte by byte, so a Cyrillic letter in a one-byte code page becomes one group: 0xC0
    // gives "%C0", and "a b" gives "a%20b". Encoding "&", "=" and blanks keeps a file name from
    // breaking up the query, and keeps the request path within the printable range that
    // queueRequest demands.
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Without the unsigned copy, a byte from 0x80 up could shift to a negative index into the
        // digit table.
        const unsigned char b = static_cast<unsigned char>(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
            b == '.' || b == '-' || b == '_')
            out += ch;
        else {
            out += '%';
            out += d[b >> 4];
            out += d[b & 15];
        }
    }
    return out;
}

// The stamp changes once a second, so names built from it are not unique by themselves;
// openBodyFile adds a counter for that reason.
std::string httpStamp(std::string_view between) {
    return dateText(today(), "@d12", true) + std::string(between) +
           dateText(clockNow(), "@t05", true);
}

} // namespace

// The status is held outside the class and reached through a pointer. With no pointer attached it
// reads 0, and since queueRequest demands 3, no request is then made.
int32_t cSVK::status() const {
    return GCB_SVK.PLCONNECTSTATUS ? *GCB_SVK.PLCONNECTSTATUS : 0;
}

// The display is refreshed even when the value does not change; authRefused relies on this to show
// its flag.
void cSVK::setStatus(int32_t s) {
    if (GCB_SVK.PLCONNECTSTATUS)
        *GCB_SVK.PLCONNECTSTATUS = s;
    mShowConnectStatus();
}

// ---- Tasks -----------------------------------------------------------------------------------

int cSVK::mStartTasks() {
    // The reset comes first because it replaces GHTTP as a whole; run later, it would clear the
    // send flag set below.
    mHTTP_Reset();
    if (!PQTASK)
        return -1;
    // The default pair is added only to an empty queue, so tasks already waiting run without it.
    // Both have priority 6, and an equal priority and time keep the order of adding, so the
    // version request goes out before the list.
    if (PQTASK->empty()) {
        mAddTask(2, 6);
        mAddTask(1, 6);
    }
    // Holds the sending back: mRunTask composes and queues the request, but mSendNext returns at
    // once until mSend(1) clears the flag.
    GHTTP.FWOULDBLOCK = 1;
    return mRunTask();
}

int cSVK::mAddTask(int32_t task, int32_t priority, std::string_view path) {
    if (!PQTASK)
        return -1;
    qTask t;
    t.ID_TIME = clockNow();
    t.ID_PRIOR = priority;
    t.ID_TASK = task;
    t.SZBUFF = path;
    // Entry 1 is the next task: ascending priority, then time; equal keys keep their order.
    std::size_t pos = PQTASK->records() + 1;
    // Looks for the first entry that must come after the new one. With priorities 2, 6, 6 in the
    // queue, a new task of priority 5 gets position 2, ahead of both sixes; if no entry has to
    // yield, pos stays one past the end.
    for (std::size_t i = 1; i <= PQTASK->records(); ++i) {
        const qTask& o = (*PQTASK)[i];
        if (o.ID_PRIOR > t.ID_PRIOR || (o.ID_PRIOR == t.ID_PRIOR && o.ID_TIME > t.ID_TIME)) {
            pos = i;
            break;
        }
    }
    PQTASK->add(t, pos);
    return 0;
}

// Starts the task at the head of the queue without removing it. The entry stays there through a
// 401 and its repeat, and goes when deleteCurrentTask is called, so the head always tells which
// task a reply belongs to.
int cSVK::mRunTask() {
    if (!PQTASK || PQTASK->empty())
        return 0;
    const qTask& t = (*PQTASK)[1];
    GHTTP.EREQUEST = t.ID_TASK;
    // The remembered answer and the counter belong to one task; clearing them gives the next task
    // its own attempts at authorization.
    impl_->sentAnswer = gHTTP_AUTHORIZATION{};
    answers_ = 0;
    switch (t.ID_TASK) {
    case 2:
        SZSVKVER_XML = "";
        return mTask_GetVersion(nullptr);
    case 1:
        return mTask_GetList_All(nullptr);
    case 3:
        return mTask_GetPage(nullptr);
    case 4:
        GSENT = gSentMessage{};
        // The path is copied out of the queue entry first, because a failing upload ends in
        // uploadDone, which deletes that entry.
        GSENT.SZFILE = t.SZBUFF;
        return mTask_Upload(nullptr);
    default:
        return 0;
    }
}

// The callback runs after the entry is gone, so it sees the queue as the next task will find it.
// It also runs when the queue was already empty.
void cSVK::deleteCurrentTask() {
    if (PQTASK && !PQTASK->empty())
        PQTASK->del(1);
    if (onTaskDone)
        onTaskDone();
}

// The pattern shared by the task functions: previous is null for the first request, and after a
// 401 it is the server's reply, from which queueRequest builds the Authorization header.
int cSVK::mTask_GetVersion(const gHTTP_HeaderResponse* previous) {
    if (previous)
        mTrace(10, "mTask_GetVersion - повтор для авторизации");
    return queueRequest(std::string(kBase) + "Version.aspx", "Version.aspx", previous, 4048);
}

int cSVK::mTask_GetList_All(const gHTTP_HeaderResponse* previous) {
    // The digest URI is the page alone: the query is not part of it.
    return queueRequest(std::string(kBase) + "Main.aspx?Method=List", "Main.aspx", previous, 2048);
}

int cSVK::mTask_GetPage(const gHTTP_HeaderResponse* previous) {
    if (!PQTASK || PQTASK->empty())
        return 0;
    // The same absolute path serves as request path and digest URI; mHTTP_Authorization adds no
    // base to a page that starts with "/". It is a copy because queueRequest may delete the task
    // it comes from.
    std::string path = (*PQTASK)[1].SZBUFF.str();
    return queueRequest(path, path, previous, 2048);
}

int cSVK::mTask_Upload(const gHTTP_HeaderResponse* previous) {
    // Without an idle connection the task is left in the queue untouched and can start when tasks
    // are run again.
    if (status() != 3)
        return 0;
    const std::string path = GSENT.SZFILE.str();
    if (!previous) {
        // Read once; a repeat for the authorization sends the same bytes.
        impl_->uploadBody.clear();
        fs::Info info;
        if (!fs::stat(path, info))
            return uploadDone(0, "Не отправлено: файл не найден");
        // The size is checked here to avoid reading a huge file, and again after reading, since
        // the file may have grown in between.
        if (info.size > static_cast<uint64_t>(kMaxUpload))
            return uploadDone(0, "Не отправлено: файл больше " +
                                     std::to_string(kMaxUpload / (1024 * 1024)) + " Мб");
        if (!fs::readAll(path, impl_->uploadBody) ||
            impl_->uploadBody.size() > static_cast<std::size_t>(kMaxUpload))
            return uploadDone(0, "Не отправлено: файл не прочитан");
        GSENT.LSIZE = static_cast<int32_t>(impl_->uploadBody.size());
        mTrace(0, "Отправка файла " + path);
    }
    // The server is given the file name alone; the local folder stays out of the request.
    const std::string name = fs::nameOf(path);
    if (queueRequest(std::string(kBase) + "Main.aspx?Method=Upload&FileName=" + queryValue(name),
                     "Main.aspx", previous, 2048, "POST", impl_->uploadBody) != 0)
        return uploadDone(previous ? previous->LRETCODE : 0,
                          previous ? "Не отправлено: сервер не принял авторизацию"
                                   : "Не отправлено: запрос не составлен");
    return 0;
}

// The common end of an upload, whether refused, failed or accepted. GSENT gets its result before
// the task is deleted, since deleting calls onTaskDone, whose receiver may read it; running the
// next task may then replace GSENT. Code 0 marks an upload that ended before any reply.
int cSVK::uploadDone(int32_t code, std::string_view state) {
    GSENT.LRETCODE = code;
    GSENT.SZSTATUS = state;
    mTrace(code == 200 ? 0 : 1, std::string(state) + ": " + GSENT.SZFILE.str());
    impl_->uploadBody.clear();
    // clear alone would keep the capacity, and with it the memory of a large file, until the next
    // upload.
    impl_->uploadBody.shrink_to_fit();
    deleteCurrentTask();
    return mRunTask();
}

// Composes one request, queues it and tries to send it at once. Status 3 is required; in any other
// state it returns 0 with nothing queued, so 0 does not prove that a request has gone out.
int cSVK::queueRequest(std::string_view requestPath, std::string_view page,
                       const gHTTP_HeaderResponse* previous, int authSize,
                       std::string_view method, std::string_view body) {
    if (status() != 3)
        return 0;
    // Must be set before the authorization is computed: mHTTP_Authorization takes the digest URI
    // from this field.
    GHTTP.SZURI = page;
    std::string auth;
    if (previous) {
        // A copy is needed because the digest also covers the method, which is filled in here,
        // while the caller's reply is const.
        gHTTP_HeaderResponse h = *previous;
        h.GHTTP_WWW_AUTH.SZMETHOD = method;
        if (mHTTP_Authorization(h, auth) != 0)
            return -1;
        if (auth.size() > static_cast<std::size_t>(authSize - 1))
            auth.resize(static_cast<std::size_t>(authSize - 1));
    }
    // Anything but printable text in the path or the host would change the request itself.
    for (char c : std::string(requestPath) + SZREMOTEURL.str())
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7F) {
            mTrace(1, "Недопустимый символ в адресе запроса");
            deleteCurrentTask();
            return -1;
        }
    std::string req = std::string(method) + " " + std::string(requestPath) + " HTTP/1.1\r\n";
    if (!auth.empty())
        req += "Authorization: " + auth + "\r\n";
    req += "Connection: Keep-Alive\r\n";
    // Content-Length is written for a POST with an empty body too, as "0"; without it the server
    // could not tell where the request ends.
    if (method == "POST") {
        req += "Content-Type: application/octet-stream\r\n";
        req += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    req += "Host: " + SZREMOTEURL.str() + "\r\n\r\n";
    // The limit covers the request line and the headers; the body is appended later and does not
    // count towards it.
    if (req.size() > 4095) {
        mTrace(1, "Запрос длиннее 4095 байт");
        deleteCurrentTask();
        return -1;
    }
    qHTTP2Send e;
    e.ID_TIME = clockNow();
    e.ID_PRIOR = 6;
    e.SENT = 0;
    // LTYPE tells mSendNext where the bytes are: 0 means in the queue entry itself, 1 in
    // impl_->sending. SIZE must be the length of that same source.
    if (body.empty()) {
        e.LTYPE = 0;
        e.SZBUFF = req;
        e.SIZE = static_cast<int32_t>(req.size());
    } else {
        // The header and the body go out as one block kept beside the queue (one request is
        // in flight at a time).
        e.LTYPE = 1;
        impl_->sending = req;
        impl_->sending.append(body);
        e.SIZE = static_cast<int32_t>(impl_->sending.size());
    }
    PQHTTP2SEND->add(e);
    mTrace(10, "Задание на отправку добавлено в qHTTP2Send");
    return mSendNext();
}

// ---- Authorization -----------------------------------------------------------------------------

void cSVK::authRefused(const std::string& why) {
    FAUTHFAILED = 1;
    mTrace(1, why);
    // Sets the status to the value it already has, just to have the display redrawn with the
    // failure flag.
    setStatus(status());
}

// Builds the value of the Authorization header for a 401. A task gets at most kMaxAnswersPerTask
// answers: after three of them a fourth 401 is refused even if its nonce is new. On failure it
// returns -1 with value empty or unusable, and the refusal has been shown.
int cSVK::mHTTP_Authorization(gHTTP_HeaderResponse& response, std::string& value) {
    value.clear();
    if (!mHTTP_MayAnswer(response.GHTTP_WWW_AUTH, impl_->sentAnswer) ||
        answers_ >= kMaxAnswersPerTask) {
        // The server refused the answer for this nonce: answering again would only repeat a
        // wrong password and lock the account.
        authRefused("Сервер не принял авторизацию HTTP: проверьте имя и пароль");
        return -1;
    }
    // Raised before the digest is computed, because the count is part of it; the counter runs on
    // across tasks until mHTTP_Reset.
    GHTTP.LNC += 1;
    const std::string uri = std::string(kBase) + GHTTP.SZURI.str();
    // The digest must name the resource as the server sees it: "Main.aspx" becomes
    // "/KbrInterface/System/Main.aspx", while a path that starts with "/" is used as it stands.
    std::string digestUri = GHTTP.SZURI.view().starts_with("/") ? GHTTP.SZURI.str() : uri;
    std::string cnonce = httpStamp("");
    int r =
        mHTTP_DigestAnswer(*PCMD5, response.GHTTP_WWW_AUTH, response.GHTTP_WWW_AUTH.SZMETHOD.view(),
                           digestUri, SZHTTP_USER.view(), SZHTTP_PASS.view(), GHTTP.LNC, cnonce,
                           response.GHTTP_AUTHORIZATION, value);
    if (r != 0) {
        authRefused("Вызов авторизации HTTP не поддерживается: " +
                    response.GHTTP_WWW_AUTH.SZCHALLENGE.str());
        return -1;
    }
    // Kept so that the next 401 can be compared with it: that is how a refused answer is told from
    // a new challenge.
    impl_->sentAnswer = response.GHTTP_AUTHORIZATION;
    ++answers_;
    return 0;
}

// ---- Sending
// -------------------------------------------------------------------------------------

int cSVK::mSend(int32_t action) {
    // The call back the would-block armed: the socket is asked again. Left at 1, the flag would
    // make this retry send nothing; a socket still full answers would-block again, which sets
    // the flag and arms the next retry.
    if (action == 1) {
        GHTTP.FWOULDBLOCK = 0;
        mSendNext();
    }
    return 0;
}

void cSVK::traceFile(std::string_view prefix, std::string_view data) {
    // Writes only when file tracing is switched on and the trace level is above 5.
    if (!FHTTPTRACEFILES || LTRACELEVEL <= 5)
        return;
    std::string name = std::string(prefix) + httpStamp("_");
    if (prefix.find("From") != std::string_view::npos)
        name += "_" + std::to_string(GHTTP.LNC);
    name += ".txt";
    // The Authorization line never reaches a file.
    std::string text(data);
    // Replaces each such line up to its line break, or to the end of the data if there is none.
    // The replacement itself contains the word searched for, so p moves on by its 18 characters;
    // otherwise the search would find it again and never end.
    for (std::size_t p = 0; (p = text.find("Authorization:", p)) != std::string::npos;) {
        std::size_t e = text.find("\r\n", p);
        if (e == std::string::npos)
            e = text.size();
        text.replace(p, e - p, "Authorization: ***");
        p += 18;
    }
    (void)fs::removeFile(name);
    (void)fs::writeAll(name, text);
}

int cSVK::mSendNext() {
    // Does nothing while a would-block is pending, with an empty queue, or without a socket, so
    // callers may call it at any time.
    if (GHTTP.FWOULDBLOCK == 1 || !PQHTTP2SEND || PQHTTP2SEND->empty() || !PCWS || !SOCKET)
        return 0;
    setStatus(4);
    qHTTP2Send& e = (*PQHTTP2SEND)[1];
    // Continues where the last call stopped: if 4096 of 10000 bytes were taken, the next call
    // offers 5904 bytes from offset 4096.
    const char* p = (e.LTYPE ? impl_->sending.data() : e.SZBUFF.c_str()) + e.SENT;
    int n = PCWS->send(SOCKET, p, e.SIZE - e.SENT, 0);
    if (n < 0) {
        // The error code is read before the socket is closed, since closing is a socket call of
        // its own and may change it.
        int code = PCWS->WSAGetLastError();
        if (code != WSAEWOULDBLOCK) {
            mCloseSocket();
            std::string text =
                "Ошибка отправки = " + std::to_string(code) + " " + cWS::mGetErrorText(code);
            mTrace(1, text);
            error("Ошибка связи", text);
            return -1;
        }
        // A full socket buffer is no failure: the entry stays queued with its position, and the
        // flag blocks further attempts until the timer set below brings mSend(1).
        GHTTP.FWOULDBLOCK = 1;
        mTrace(0, "mSendNext WouldBlock ");
        // The attached window calls the send back; without its timer, the socket window's.
        if (!GCB_SVK.ARMTIMER || !GCB_SVK.ARMTIMER(30))
            if (auto* w = SocketWindow::fromHandle(GCB_SVK.HWND))
                w->setTimer(30);
        return 0;
    }
    traceFile("SVK_HTTP_ToServer_", std::string_view(p, static_cast<std::size_t>(n)));
    e.SENT += n;
    if (e.SENT >= e.SIZE) {
        setStatus(3);
        mTrace(10, "-Все сообщение отправлено: " + std::to_string(e.SIZE));
        // The block is released after the last use of p, which points into it. Likewise e refers
        // to the queue entry, so the entry is deleted after the trace that reads its size.
        if (e.LTYPE) {
            impl_->sending.clear();
            impl_->sending.shrink_to_fit();
        }
        PQHTTP2SEND->del(1);
        // A status requested for the moment the request has gone out; it is cleared so that it
        // applies to one request only.
        if (GCB_SVK.NEXTSTATUS != 0) {
            setStatus(GCB_SVK.NEXTSTATUS);
            GCB_SVK.NEXTSTATUS = 0;
        }
    } else
        mTrace(10, "-Отправлено " + std::to_string(e.SENT) + " из " + std::to_string(e.SIZE));
    return 0;
}

// ---- Receiving
// ------------------------------------------------------------------------------------

bool cSVK::openBodyFile() {
    // With no folder configured, the bodies go into a temporary folder that is created on first
    // need and reused until removeBodyTemp.
    std::string folder = SZBODYFOLDER.str();
    if (folder.empty()) {
        if (impl_->bodyTemp.empty() &&
            !fs::createTempFolder(fs::tempFolder(), "tq_svk_body", impl_->bodyTemp))
            impl_->bodyTemp.clear();
        if (impl_->bodyTemp.empty())
            return false;
        folder = impl_->bodyTemp;
    }
    folder = fs::withSlash(folder);
    std::string base = httpStamp("_");
    // A second body within the same second gets a name of its own, never the first one's.
    for (int i = 0; i < 1000; ++i) {
        std::string name = folder + base + (i ? "_" + std::to_string(i) : std::string()) + ".bin";
        // CreateNew fails on an existing name, so the test and the creation are one step, and the
        // loop moves on to "_1", "_2" and so on.
        if (impl_->bodyFile.open(name, fs::Mode::CreateNew)) {
            GHTTP.SZTEMPFILE = name;
            return true;
        }
    }
    return false;
}

void cSVK::closeBodyFile() {
    // Returning early when nothing is open lets the reset, the start of a reply and its end all
    // call this without checking.
    if (!impl_->bodyFile.isOpen())
        return;
    (void)impl_->bodyFile.close();
    // A body in the temporary folder is deleted on closing; one in a configured folder is kept.
    if (SZBODYFOLDER.empty() && !impl_->bodyTemp.empty() && !GHTTP.SZTEMPFILE.empty())
        (void)fs::removeFile(GHTTP.SZTEMPFILE.view());
}

void cSVK::removeBodyTemp() {
    // The file is closed and deleted first, because Windows does not remove a folder that holds an
    // open file.
    closeBodyFile();
    if (!impl_->bodyTemp.empty())
        (void)fs::removeFolder(impl_->bodyTemp);
    impl_->bodyTemp.clear();
}

// Called by the parser for each piece of the body, which goes to the body file, to the text of the
// running task and to onBody. It returns true throughout, so a file that cannot be written does
// not break off the reply.
bool cSVK::bodyBytes(const char* data, std::size_t size) {
    GHTTP.LBODYSIZE += static_cast<int64_t>(size);
    // The progress field has 32 bits; a larger total is shown as INT32_MAX instead of wrapping to
    // a negative number.
    RECVACCEPTED = static_cast<int32_t>(std::min<int64_t>(GHTTP.LBODYSIZE, INT32_MAX));
    // The file is created with the first piece, so a reply without a body leaves none behind.
    if (!impl_->bodyFile.isOpen() && !openBodyFile())
        mTrace(1, "Не удалось создать файл для ответа сервера");
    if (impl_->bodyFile.isOpen() && !impl_->bodyFile.writeAll(data, size)) {
        mTrace(1, "Ошибка записи файла " + GHTTP.SZTEMPFILE.str());
        closeBodyFile();
    }
    if (GHTTP.EREQUEST == 2) {
        // The text stays below 1024 bytes: with 1000 collected, 23 more fit and 24 do not.
        if (impl_->versionText.size() + size < 1024)
            impl_->versionText.append(data, size);
        else
            impl_->versionTooLong = true;
    } else if (GHTTP.EREQUEST == 1) {
        // A piece that does not fit is left out whole, and a later, smaller one may still be
        // appended. The text may then have a gap, which is why the handler must go by the flag and
        // not by the length.
        if (impl_->listText.size() + size <= Impl::kMaxListBody)
            impl_->listText.append(data, size);
        else
            impl_->listTooLong = true;
    } else if (GHTTP.EREQUEST == 4) {
        // Past its cap the answer is not read: the file was still taken or refused by its code.
        if (impl_->uploadText.size() + size <= Impl::kMaxUploadReply)
            impl_->uploadText.append(data, size);
    }
    if (onBody)
        onBody(data, size);
    return true;
}

int cSVK::mHTTP_Reset() {
    // Must come before GHTTP is replaced: closing takes the name of the temporary file to delete
    // from GHTTP.SZTEMPFILE.
    closeBodyFile();
    impl_->parser.reset();
    impl_->versionText.clear();
    impl_->listText.clear();
    impl_->versionTooLong = impl_->listTooLong = false;
    GHTTP = gHTTP{};
    return 0;
}

// Makes one recv per call and feeds the bytes to a parser that lives on between calls, so a reply
// may arrive in any number of pieces. When the parser reports completion, the reply handler runs
// inside this call.
int cSVK::mReadNext() {
    if (!PCWS || !SOCKET)
        return 0;
    if (status() != 5)
        setStatus(5);
    // FSTATUS 0 marks the start of a new reply: the parser and the texts collected for the
    // previous one are renewed together, so nothing of the old reply gets into the new one.
    if (GHTTP.FSTATUS == 0 || !impl_->parser) {
        impl_->parser = std::make_unique<cHttpReplyParser>(
            [this](const char* d, std::size_t n) { return bodyBytes(d, n); },
            [this](std::string_view name) {
                mTrace(1,
                       "Нераспознанный ярлык в HTTP заголовке ответа сервера " + std::string(name));
            });
        impl_->parser->reset();
        // Comes before SZTEMPFILE is emptied below, as it needs that name to delete a leftover
        // temporary file.
        closeBodyFile();
        impl_->versionText.clear();
        impl_->listText.clear();
        impl_->uploadText.clear();
        impl_->versionTooLong = impl_->listTooLong = false;
        GHTTP.LBODYSIZE = 0;
        GHTTP.SZTEMPFILE = "";
        GHTTP.FSTATUS = 1;
        RECVACCEPTED = RECVSIZE = 0;
        if (onReplyStart)
            onReplyStart();
    }
    char buf[16384];
    int n = PCWS->recv(SOCKET, buf, sizeof buf, 0);
    if (n < 0) {
        int code = PCWS->WSAGetLastError();
        // No data yet: the parser keeps its state and the next call goes on from there.
        if (code == WSAEWOULDBLOCK)
            return 0;
        std::string text = std::to_string(code) + " " + cWS::mGetErrorText(code);
        mTrace(1, "Ошибка Приема = " + text);
        error("Ошибка связи", "Ошибка приема = " + text);
        mCloseSocket();
        return -1;
    }
    if (LTRACELEVEL > 1)
        mTrace(10, "Принято = " + std::to_string(n));
    cHttpReplyParser& p = *impl_->parser;
    cHttpReplyParser::State s;
    // Zero bytes mean the server closed the connection. In HTTP that is a regular end for a body
    // sent without a length, so the parser decides whether the reply is complete or cut off.
    if (n == 0)
        s = p.feedEnd();
    else {
        traceFile("SVK_HTTP_FromServer_", std::string_view(buf, static_cast<std::size_t>(n)));
        s = p.feed(buf, static_cast<std::size_t>(n));
    }
    // The expected size is known only when the server declares one; otherwise RECVSIZE stays 0.
    if (p.header().LCONTENT_LENGTH > 0)
        RECVSIZE = p.header().LCONTENT_LENGTH;
    switch (s) {
    case cHttpReplyParser::Complete:
        GHTTP.FSTATUS = 4;
        GHTTP.FCHUNK = p.header().SZTRANSFER_ENCODING.empty() ? 0 : 1;
        GHTTP.GHEADERRESPONSE = p.header();
        // The body file is closed before the handler runs, since the handler may start the next
        // task.
        closeBodyFile();
        return mHTTP_ReplyComplete();
    case cHttpReplyParser::Failed: {
        std::string why = p.error();
        mTrace(1, "Ошибка в ответе сервера: " + why);
        closeBodyFile();
        // The task is dropped, so a reply that cannot be parsed is not requested again; the
        // connection is closed because the position in its byte stream is lost.
        deleteCurrentTask();
        GHTTP.FSTATUS = 0;
        mCloseSocket();
        return -1;
    }
    default:
        GHTTP.FSTATUS = static_cast<int32_t>(s);
        // The server closed before the reply was complete, so this side closes as well.
        if (n == 0)
            mCloseSocket();
        return 0;
    }
}

int cSVK::mHTTP_ReplyComplete() {
    // Status 3 has to be set before the handler is called: it may send the next request or repeat
    // this one, and queueRequest works in that status only.
    setStatus(3);
    const gHTTP_HeaderResponse& h = GHTTP.GHEADERRESPONSE;
    mTrace(10, "Все получено!|Код = " + h.SZRETCODE.str() + " " + h.SZRETDESCR.str());
    GHTTP.FSTATUS = 0;
    // The handler gets its own copy, as the work it starts may change GHTTP while it is still
    // reading the header.
    gHTTP_HeaderResponse copy = h;
    return HTTP_HandleServerReply(copy);
}

int cSVK::HTTP_HandleServerReply(gHTTP_HeaderResponse& response) {
    mTrace(10, "HTTP_HandleServerReply retcode = " + response.SZRETCODE.str());
    LLASTRETCODE = response.LRETCODE;
    if (!PQTASK || PQTASK->empty()) {
        message("Ошибка связи", "От сервера пришли данные, но  список задач пуст!");
        return 0;
    }
    // The reply is matched to the task at the head of the queue, which is why a handler must not
    // delete the task before a repeat.
    int32_t task = (*PQTASK)[1].ID_TASK;
    mTrace(10, "ID_Task =  " + std::to_string(task));
    if (response.LRETCODE == 403) {
        // The server knows the user and keeps the page from it: no answer changes that.
        authRefused("Сервер отказал в доступе (HTTP 403 " + response.SZRETDESCR.str() +
                    "): проверьте имя пользователя HTTP связи и его права на сервере");
        // An upload ends through uploadDone here too, so that GSENT carries the refusal; the other
        // tasks are simply dropped and the next one runs.
        if (task == 4)
            return uploadDone(403, "Не отправлено: сервер не принял авторизацию");
        deleteCurrentTask();
        return mRunTask();
    }
    switch (task) {
    case 2:
        return HandleReplyOn_Task_GetVersion(response);
    case 1:
        return HandleReplyOn_Task_GetList_All(response);
    case 3:
        return HandleReplyOn_Task_GetPage(response);
    case 4:
        return HandleReplyOn_Task_Upload(response);
    default:
        message("Ошибка связи",
                "Ответ за задачу " + std::to_string(task) + " пока не прописан");
        return 0;
    }
}

int cSVK::HandleReplyOn_Task_GetVersion(gHTTP_HeaderResponse& r) {
    mTrace(10, "HandleReplyOn_Task_GetVersion");
    switch (r.LRETCODE) {
    case 200:
        deleteCurrentTask();
        // An overlong reply is not parsed: SZSVKVER keeps its earlier value, while SZSVKVER_XML
        // was emptied when the task started.
        if (!impl_->versionTooLong) {
            SZSVKVER_XML = impl_->versionText;
            mTrace(10, "Вызов mXML_ParseVersion: " + SZSVKVER_XML.str());
            mXML_ParseVersion(SZSVKVER_XML.view(), SZSVKVER);
        }
        mTrace(0, "Версия СВК " + SZSVKVER.str());
        return mRunTask();
    case 204:
        deleteCurrentTask();
        return 0;
    // The task stays at the head of the queue while the request is repeated with the
    // authorization, so the second reply comes back to this handler.
    case 401:
        mTrace(10, "HandleReplyOn_Task_GetVersion - неавторизованы");
        if (mTask_GetVersion(&r) != 0)
            deleteCurrentTask();
        return 0;
    default:
        deleteCurrentTask();
        message("Ошибка связи", "Ответ на " + std::to_string(r.LRETCODE) +
                                                     " не прописан HandleReplyOn_Task_GetVersion");
        return 0;
    }
}

int cSVK::HandleReplyOn_Task_GetList_All(gHTTP_HeaderResponse& r) {
    switch (r.LRETCODE) {
    case 200:
        // The list is read before the task goes, so that whoever waits for the task's end
        // finds it.
        GMESSAGELIST.XMLNS = "";
        // The old list is emptied before parsing. If the new one is too long, the result is an
        // empty list, not a stale or partial one.
        GMESSAGELIST.LDROPPED = 0;
        GMESSAGELIST.PQMESSAGEITEM.free();
        if (impl_->listTooLong)
            mTrace(1, "Список сообщений сервера слишком велик");
        else
            mXML_ParseList(impl_->listText, GMESSAGELIST);
        if (GMESSAGELIST.LDROPPED)
            mTrace(1, "Список сообщений: пропущено элементов MessageItem без InstanceID: " +
                          std::to_string(GMESSAGELIST.LDROPPED));
        deleteCurrentTask();
        // A file queued for sending meanwhile goes now, not at the next connection.
        return mRunTask();
    // No content means that no messages are waiting, so the list is emptied and does not keep
    // those of the previous reply.
    case 204:
        GMESSAGELIST.XMLNS = "";
        GMESSAGELIST.PQMESSAGEITEM.free();
        deleteCurrentTask();
        return mRunTask();
    case 401:
        if (mTask_GetList_All(&r) != 0)
            deleteCurrentTask();
        return 0;
    default:
        deleteCurrentTask();
        message("Ошибка связи",
                "Ответ на " + std::to_string(r.LRETCODE) +
                    " не прописан HandleReplyOn_Task_GetList_All");
        return 0;
    }
}

int cSVK::HandleReplyOn_Task_GetPage(gHTTP_HeaderResponse& r) {
    if (r.LRETCODE == 401) {
        if (mTask_GetPage(&r) != 0)
            deleteCurrentTask();
        return 0;
    }
    // Whatever the code, the task ends here. The page itself has already gone to the body file and
    // to onBody piece by piece, so there is nothing to parse.
    deleteCurrentTask();
    return 0;
}

int cSVK::HandleReplyOn_Task_Upload(gHTTP_HeaderResponse& r) {
    switch (r.LRETCODE) {
    case 200: {
        // The server's answer names the message it took: one item of a message list.
        gMessageList taken;
        // The code 200 alone makes the upload accepted. If the answer cannot be read as a list or
        // was cut, INSTANCEID stays empty and the status text says that no message number was
        // given.
        if (mXML_ParseList(impl_->uploadText, taken) == 0 && !taken.PQMESSAGEITEM.empty()) {
            GSENT.INSTANCEID = taken.PQMESSAGEITEM[1].INSTANCEID;
            GSENT.RECEIVETIME = taken.PQMESSAGEITEM[1].RECEIVETIME;
        }
        return uploadDone(200, GSENT.INSTANCEID.empty()
                                   ? "Принято сервером (без номера сообщения)"
                                   : "Принято сервером");
    }
    case 401:
        // There is no deletion here, unlike in the other handlers: when the repeat fails,
        // mTask_Upload itself ends the upload through uploadDone.
        return mTask_Upload(&r);
    default:
        // Any other code ends the upload for good; the file is not queued again, and GSENT keeps
        // the code with the server's own description.
        return uploadDone(r.LRETCODE, "Не принято сервером: " + std::to_string(r.LRETCODE) +
                                          " " + r.SZRETDESCR.str());
    }
}

} // namespace tq
