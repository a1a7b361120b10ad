// The walk both tax-service archive intakes (440-P and 365-P) take through a received item:
// with transport type "2" the item is one signed archive, otherwise an envelope of them; each
// archive's signature is checked and cut off, its nested archive listed and every member
// unpacked and handed to the regulation's own reading. What differs between the regulations
// (which archives an envelope holds, the rows listed, what a refused or damaged member gets,
// the reading of a file) the intake supplies:
//
//   bool takesArchive(const std::string& firstNamePart);
//   void addHeading(const std::string& archiveName, const std::string& signature);
//   void refuseArchive(const std::string& name, std::string_view signedData, const std::string&
//   why); void archiveCrcError(const std::string& name); void memberCrcError(const std::string&
//   name); void oneFile(std::string& data, const qArjList& m, const std::string& name, const
//   std::string& inner); void undecryptable(const std::string& nameWithoutExt); void
//   refuseFile(const std::string& name, std::string_view signedData, const std::string& why);
#pragma once

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_quarantine.h"
#include "exchange/core/exd_receipt_queues.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "formats/arj/unarj.h"
#include "platform/fs.h"
#include "regulators/tax/fns440_intake.h"
#include "regulators/tax/fns_names.h"
#include "regulators/tax/fns_util.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace tq::modules::tax {

template <class Intake> class TaxArchiveWalk {
protected:
    TaxArchiveWalk(ExdIntakeService& in, QAR& e, std::string tag)
        : in_(in), exd_(in.exd()), e_(e), keys_(in.exd()), tag_(std::move(tag)) {}

    // A member's data decrypted (when `encrypted`) and its signature checked and cut off: true
    // with the signed form and the signature's text; false when it could not be decrypted or
    // its signature is not accepted (the intake was told).
    bool openMember(std::string& data, const std::string& name, bool encrypted,
                    std::string& signedForm, std::string& signature) {
        const std::string fn = trimmedRight(std::string_view(name).substr(0, name.rfind('.')));
        if (encrypted) {
            std::string text;
            if (keys_.mDecryptn(data, 4, text) != 0) {
                quarantine(name, data, ExdQuarantine::kNotDecrypted); // as received
                self().undecryptable(fn);
                return false;
            }
            log(" " + text);
            appendResult(text);
        }
        signedForm = data;
        if (in_.checkSign(data, 5, signature) != 0) {
            log("mCheckMEMSignEx вернул ошибку " + signature + " " + fn, false);
            appendResult(signature);
            self().refuseFile(name, signedForm, "Подпись не принята: " + signature);
            return false;
        }
        log(" " + signature);
        return true;
    }

    // The item walked: the entry set as a tax-service archive, then its code and result.
    void walk(const Queue<qArjList>& list) {
        e_.ID_SENT = -1;
        e_.FOK = 1;
        e_.LTYPE = 15;
        e_.LSUBTYPE = 2;
        if (trimmedRight(exd_.SZTRANSPORTTYPE.view()) == "2")
            wholeArchive(list);
        else
            envelope(list);
        e_.SZOKUD = tag_ + " архив.файл";
        e_.SZRESULTAT = "записей " + std::to_string(nested_ - 1);
    }

    void log(const std::string& text, bool prefix = true) {
        exd_.mLog(prefix ? tag_ + text : text, 1);
    }
    void appendResult(std::string_view text) {
        e_.SZRESULTAT = trimmedRight(e_.SZRESULTAT.view()) + " " + std::string(text);
    }
    std::string archiveName() const { return trimmedRight(e_.SZ365P_AFN.view()); }
    // A refused file as received, put into the quarantine folder of its archive and noted in
    // the quarantine register with the reason: its path, or "" when it was not put there (a
    // name that is no tax-service name, nothing to keep, a failed write; logged).
    std::string quarantine(std::string_view name, std::string_view data, std::string_view reason) {
        if (!isTaxFileName(name) || data.empty())
            return {};
        const std::string folder = quarantineFolder(exd_, e_.LDATE_GF, archiveName());
        const std::string path = folder + std::string(name);
        if (!folder.empty() && fs::createFolders(folder).ok() && fs::writeAtomic(path, data).ok()) {
            log("файл отложен в карантин: " + path);
            (void)ExdQuarantine(exd_).note(path, reason);
            return path;
        }
        log("файл НЕ отложен в карантин: " + std::string(name));
        return {};
    }

    ExdIntakeService& in_;
    cEXD& exd_;
    QAR& e_;
    cExdKeys keys_;
    std::string tag_;
    long nested_ = 0;

private:
    Intake& self() { return static_cast<Intake&>(*this); }
    static std::string cutAtDot(std::string_view name) {
        return trimmedRight(name.substr(0, name.find('.')));
    }

    void wholeArchive(const Queue<qArjList>& list) {
        std::string data(e_.PTR ? e_.PTR : "", e_.PTR && e_.LSIZE > 0 ? std::size_t(e_.LSIZE) : 0);
        const std::string signedForm = data;
        std::string T;
        const int rc = in_.checkSign(data, 5, T);
        log(" " + T);
        e_.SIZE = int32_t(data.size());
        e_.SZSIGNBY = T;
        if (list.empty())
            return;
        e_.SZ365P_AFN = cutAtDot(list[1].SZFN.view());
        e_.LDATE_GF = intake::dateOf8(intake::nameParts(archiveName())[3]);
        if (rc != 0) {
            appendResult(T);
            self().refuseArchive(archiveName(), signedForm, "Подпись не принята: " + T);
            return;
        }
        // The listing of the archive without its signature.
        Queue<qArjList> work;
        if (in_.arj().mARJ_ListBuff(data.data(), uint32_t(data.size()), work) != 0 ||
            work.empty()) {
            log("данные в архиве должны содержать вложенный архив(arj): " + archiveName());
            return;
        }
        for (const qArjList& m : work)
            if (std::abs(m.LEVEL) == 1)
                self().addHeading(trimmedRight(m.SZFN.view()), T);
        nestedPass(data, work);
    }

    void envelope(const Queue<qArjList>& list) {
        for (const qArjList& m : list) {
            if (std::abs(m.LEVEL) == 1)
                continue;
            const std::string name = trimmedRight(m.SZFN.view());
            const std::vector<std::string> parts = intake::nameParts(name);
            if (!self().takesArchive(parts[0])) {
                log(" нераспознанный файл (" + parts[0] + ") в архиве: " + name);
                continue;
            }
            e_.LDATE_GF = intake::dateOf8(parts[3]);
            oneArchive(m, name);
        }
    }

    void oneArchive(const qArjList& m, const std::string& name) {
        e_.SZ365P_AFN = cutAtDot(name);
        std::string block;
        const int urc = in_.unpack(e_, m, block);
        if (urc == -1) {
            log("Ошибка CRC при распаковке: " + name);
            self().archiveCrcError(name);
            return;
        }
        if (urc != 0) {
            log("Ошибка встроенного UnArj: " + name);
            return;
        }
        log("Файл разархивирован: " + name);
        log(" до снятия подписи   size: " + std::to_string(block.size()));
        const std::string signedForm = block;
        std::string T;
        if (in_.checkSign(block, 5, T) != 0) {
            appendResult(T);
            self().refuseArchive(name, signedForm, "Подпись не принята: " + T);
            return;
        }
        log(" " + T);
        log(" после снятия подписи   size: " + std::to_string(block.size()));
        Queue<qArjList> work;
        if (in_.arj().mARJ_ListBuff(block.data(), uint32_t(block.size()), work) != 0 ||
            work.empty()) {
            log("данные в архиве должны содержать вложенный архив(arj): " + name);
            return;
        }
        self().addHeading(name, T);
        nestedPass(block, work);
    }

    void nestedPass(std::string_view base, const Queue<qArjList>& work) {
        log(" Файлов в архиве: " + std::to_string(long(work.records()) - 1));
        nested_ = long(work.records());
        std::string inner;
        for (std::size_t i = 1; i <= work.records(); ++i) {
            const qArjList& m = work[i];
            const std::string name = trimmedRight(m.SZFN.view());
            if (std::abs(m.LEVEL) == 1) {
                inner = name;
                continue;
            }
            log(std::to_string(i) + " Запись во вложенном архиве: " + name);
            std::string block;
            const int rc = in_.arj().mUnARJ_Member2Heap(base, m, block);
            if (rc == -1) {
                log("Вложенный архив. Ошибка CRC: " + name);
                self().memberCrcError(name);
                continue;
            }
            if (rc != 0) {
                log("Вложенный архив. Ошибка разархивирования: " + name);
                continue;
            }
            log("Вложенный архив. Файл разархивирован: " + name);
            self().oneFile(block, m, name, inner);
        }
    }
};

} // namespace tq::modules::tax
