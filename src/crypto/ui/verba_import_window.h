// The key import window ("Импорт ключа Подписи" / "Импорт ключа Шифрования"): the keys of a
// public-key file, one of which is added to the directory of the base folder.
#pragma once

#include "crypto/verba/wbotho.h"
#include "platform/ui/kit.h"

namespace tq {

class VerbaImportWindow : public kit::Window {
    Q_OBJECT
public:
    // Kind 1: signature keys (".lfx"), 2: encryption keys (".pub").
    VerbaImportWindow(tcWBotho& w, std::string& baseDir, int kind, QWidget* parent = nullptr);
    kit::Entry* baseEntry() const { return base_; }
    kit::Entry* fileEntry() const { return file_; }
    kit::ListView& keys() const { return *list_; }
    const Queue<qVerbaKeyExt>& shown() const { return kind_ == 1 ? sign_ : crypt_; }
    // The file button: proposes "<current folder>\*.<ext>" and lets the operator choose.
    void chooseFile();
    // Reads the file's keys again.
    void reread();
    // "Импорт": adds the selected key; the window closes once it was added.
    void import();
    // The result of the last import (1 added, 0 not).
    int result() const { return result_; }

    struct Values {
        cstring<255> SZBASEDIR, SZFILE;
    };

private:
    tcWBotho& w_;
    std::string& baseDir_;
    int kind_;
    Values v_;
    Queue<qVerbaKeyExt> crypt_, sign_;
    kit::Entry* base_;
    kit::Entry* file_;
    kit::ListView* list_;
    int result_ = 0;
};

TQ_RECORD(VerbaImportWindow::Values, TQ_FIELD(SZBASEDIR), TQ_FIELD(SZFILE))

} // namespace tq
