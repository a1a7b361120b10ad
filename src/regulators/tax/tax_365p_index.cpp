/*
 * Keeps the first part of each file's text in a password-protected record file, with a copy in a
 * map for lookups by name. The file path and the password both come from the bank's BIC, so open()
 * has to succeed before load() can fill the map that cached() searches. Single texts go through
 * add(), which updates map and file together. Bulk runs go through appendAll(), which writes to
 * the file alone inside one transaction and needs a load() afterwards.
 */
#include "regulators/tax/tax_365p_index.h"

#include "exchange/core/exd.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/isam/isam_file.h"
#include "platform/status_window.h"
#include "platform/ui_port.h"
#include "platform/uuid.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace tq::modules::tax {

namespace {

// The file name is the only key, and the record layout is taken from the descriptor of tq365pLX.
const isam::TableDesc kIndexTable{
    "db365pLX", &descriptor<tq365pLX>(), {{"IFN", {"SZFN"}, false}}, {}, {}};

constexpr const char* kOwnerSection = "EXD";
constexpr const char* kOwnerKey = "Lx365pOwner";
// Files read and appended per step of "Распознать" (the window stays stoppable between steps).
constexpr std::size_t kStep = 10;

} // namespace

cExd365PIndex::cExd365PIndex(cEXD& exd) : exd_(exd) {}

cExd365PIndex::~cExd365PIndex() = default;
cExd365PIndex::cExd365PIndex(cExd365PIndex&&) noexcept = default;

std::string cExd365PIndex::path(std::string_view bic) {
    // The BIC becomes part of a file name: nine digits only.
    if (bic.size() != 9 ||
        !std::all_of(bic.begin(), bic.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    // For "123456789" the result is "data\123456789_lx.sqlite", so each bank has its own file.
    return "data\\" + std::string(bic) + "_lx.sqlite";
}

// The password is the stored part followed by the BIC. The stored part must stay the same between
// runs, or index files made earlier no longer open. An empty result means that no password could
// be made or stored.
std::string cExd365PIndex::ownerPassword(std::string_view bic) const {
    // The fixed part is a protected setting of the installation (the secrets file, mode 0600);
    // an installation without one gets a random value, written there once.
    const std::string secrets = exd_.mSecretsFile();
    std::string fixed = ini::getString(secrets, kOwnerSection, kOwnerKey, "");
    if (fixed.empty()) {
        uint8_t u[16];
        if (!newUuid(u))
            return {};
        static const char hex[] = "0123456789abcdef";
        // Each byte gives two digits, high half first: 0xA7 becomes "a7", and 16 bytes give 32
        // characters.
        for (uint8_t b : u) {
            fixed += hex[b >> 4];
            fixed += hex[b & 15];
        }
        const std::string posix = fs::toPosix(secrets);
        // The file is created with its narrow mode before the value is written into it. O_EXCL
        // leaves an existing file and its mode alone, and a failure here is passed over because
        // the write below decides.
        if (int fd = ::open(posix.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0)
            ::close(fd);
        // A value that could not be stored must not be used: the next run would make another one
        // and could not open the index.
        if (!ini::putString(secrets, kOwnerSection, kOwnerKey, fixed))
            return {};
    }
    return fixed + std::string(bic);
}

int cExd365PIndex::open(std::string_view bic) {
    // Closing first means that every failure below leaves the index closed and its cache empty,
    // never holding another bank's texts.
    close();
    const std::string p = path(bic);
    if (p.empty()) {
        message("Локальная база 365-П не открыта",
                "Локальная база: БИК \"" + std::string(bic) + "\" не из 9 цифр||Подробности: Error open",
                Icon::Error);
        return -1;
    }
    const std::string owner = ownerPassword(bic);
    if (owner.empty()) {
        message("Локальная база 365-П не открыта",
                "Локальная база: не записан пароль в " + exd_.mSecretsFile() +
                    "||Подробности: Error open",
                Icon::Error);
        return -1;
    }
    const std::string name = fs::nameOf(p);
    if (!fs::isDir("data") && !fs::createFolders("data")) {
        message("Локальная база 365-П не создана",
                name + "|Папка не создана|" + p + "||Подробности: Error create", Icon::Error);
        return -1;
    }
    // The file is held locally until it is open; the members are set only at the end, so an early
    // return simply drops it.
    auto f = std::make_unique<isam::IsamFile>(kIndexTable);
    int rc = f->open(p, owner);
    // Only a missing file or folder leads to creation. Any other code keeps the existing file
    // untouched.
    if (rc == isam::FileNotFound || rc == isam::PathNotFound) {
        if (f->create(p, owner) != isam::Ok) {
            message("Локальная база 365-П не создана",
                    name + "|" + f->errorText() + "|" + p + "||Подробности: Error create",
                    Icon::Error);
            return -1;
        }
        // A new file is closed and opened again, so it reaches the members through the same call
        // as an existing one.
        f->close();
        if (f->open(p, owner) != isam::Ok) {
            message("Локальная база 365-П не открыта",
                    name + "|" + f->errorText() + "|" + p + "||Подробности: Error open",
                    Icon::Error);
            return -1;
        }
    } else if (rc != isam::Ok) {
        // Another owner password or a damaged file: the browser goes on without its index.
        message("Локальная база 365-П не открыта",
                name + "|" + f->errorText() + "||Подробности: Error # " + std::to_string(rc),
                Icon::Error);
        return -1;
    }
    file_ = std::move(f);
    path_ = p;
    return 0;
}

void cExd365PIndex::close() {
    file_.reset();
    path_.clear();
    cache_.clear();
}

bool cExd365PIndex::isOpen() const {
    return file_ && file_->isOpen();
}

std::string cExd365PIndex::cacheKey(std::string_view name) {
    // The name is cut as the record's field cuts it, so a longer name still finds the entry made
    // from its stored record. Upper case makes the lookup ignore case.
    return upper1251(name.substr(0, decltype(tq365pLX::SZFN)::capacity - 1));
}

int cExd365PIndex::load() {
    cache_.clear();
    if (!isOpen())
        return -1;
    auto rec = std::make_unique<tq365pLX>();
    int n = 0;
    if (file_->setStart(0) == isam::Ok)
        while (file_->next(rec.get()) == isam::Ok) {
            // A later record with the same key replaces the earlier text, while the count still
            // goes up: it counts records, not cache entries.
            cache_[cacheKey(rec->SZFN.view())] = rec->SZBUFF.str();
            ++n;
        }
    file_->release();
    return n;
}

// The pointer leads into the cache and is valid only until load() or close() clears it.
const std::string* cExd365PIndex::cached(std::string_view name) const {
    auto it = cache_.find(cacheKey(name));
    return it == cache_.end() ? nullptr : &it->second;
}

int cExd365PIndex::add(const tq365pLX& rec) {
    // The cache is filled first, so the text can be found in this session even when the file is
    // closed or refuses the record. The result speaks for the file only.
    cache_[cacheKey(rec.SZFN.view())] = rec.SZBUFF.str();
    if (!isOpen())
        return isam::FileNotOpen;
    return file_->add(&rec);
}

std::string cExd365PIndex::readHead(std::string_view path) {
    fs::File f;
    if (!f.open(path, fs::Mode::Read).ok())
        return {};
    std::string buf(kHead, '\0');
    std::size_t n = 0;
    if (!f.read(buf.data(), buf.size(), n).ok())
        return {};
    // A file shorter than kHead gives only the bytes read, without the zero padding. kHead is one
    // below the size of SZBUFF, which leaves room for the terminator.
    buf.resize(n);
    return cp866ToCp1251(buf);
}

int cExd365PIndex::beginAppend() {
    return isOpen() ? file_->begin() : int(isam::FileNotOpen);
}

int cExd365PIndex::append(const tq365pLX& rec) {
    if (!isOpen())
        return isam::FileNotOpen;
    const int rc = file_->add(&rec);
    // One failed record undoes the whole run, so the caller must stop there and not go on to
    // endAppend().
    if (rc != isam::Ok)
        file_->rollback();
    return rc;
}

int cExd365PIndex::endAppend() {
    return isOpen() ? file_->commit() : int(isam::FileNotOpen);
}

int cExd365PIndex::appendAll(const std::vector<Pending>& files, StatusWindow* status,
                             const std::atomic<bool>& stop) {
    if (beginAppend() != isam::Ok)
        return -1;
    auto rec = std::make_unique<tq365pLX>();
    int done = 0;
    // The stop flag is looked at only here. With 25 files the steps are 10, 10 and 5; a stop
    // during the first step still finishes its ten, and the commit below keeps them.
    for (std::size_t i = 0; i < files.size() && !stop; i += kStep) {
        for (std::size_t k = i; k < std::min(files.size(), i + kStep); ++k) {
            const Pending& p = files[k];
            if (status)
                status->setText(2, p.name);
            *rec = tq365pLX{};
            rec->SZFN = p.name;
            rec->LDATE = p.date;
            rec->LTIME = p.time;
            rec->LSIZE = p.size;
            // An unreadable file still gets a record, with an empty text.
            rec->SZBUFF = readHead(p.path);
            if (append(*rec) != isam::Ok)
                return -1;
            ++done;
        }
        if (status)
            status->setProgress(1, done, static_cast<long long>(files.size()));
    }
    if (status)
        status->setText(1, "Создание индексов");
    return endAppend() == isam::Ok ? done : -1;
}

} // namespace tq::modules::tax
