// "Проверка WWW-Auth": the parameters of one Digest exchange, what the client would answer
// (H(A1), the request digest) beside the expected answer, and the test buttons: "Response"
// computes, "INI" loads the recorded exchange with the transport server, "INI_rfc2617" the
// RFC's worked example, "MD5" opens the MD5 self-test, "Test NC" lists the items of a
// MessageList document read from the file of the test's settings.
#pragma once

#include "net/svk/digest_check.h"
#include "platform/ui/kit.h"

#include <functional>
#include <string>

namespace tq {

class SvkDigestWindow : public kit::Window {
    Q_OBJECT
public:
    SvkDigestWindow(std::string iniFile, std::string secretsFile, std::string listFile,
                    std::function<void()> md5Window, QWidget* parent = nullptr);

    void response();
    void loadServer();
    void loadRfc2617();
    // Opens the "MessageList" window over the items read; the number of items, -1 when the
    // file gave none.
    int listFile();
    const gDigestCheck& fields() const { return d_; }

private:
    gDigestCheck d_;
    std::string ini_, secrets_, list_;
    std::function<void()> md5_;
};

} // namespace tq
