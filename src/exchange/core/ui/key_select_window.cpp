#include "exchange/core/ui/key_select_window.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

namespace tq {

KeySelectWindow::KeySelectWindow(cEXD& exd, std::string current, int32_t mode, int32_t kind,
                                 std::string_view folder, std::string_view partnerKey,
                                 std::string_view partnerSetting, QWidget* parent)
    : kit::Window(std::string("Выбор ключа ") + (kind == 1 ? "Подписи" : "Шифрования"), parent),
      exd_(exd), current_(std::move(current)), folder_(folder), partnerKey_(partnerKey),
      partnerSetting_(partnerSetting), mode_(mode), kind_(kind) {
    // The settings' placeholder ("0000000000", key number 0000) names no key to match.
    if (kind_ == 2 && trimRight(partnerKey_).substr(0, 4) != "0000")
        partnerSeries_ = seriesOf(partnerKey_);
    moveOnWithEnter();
    list_ = &Form::list(kind == 1 ? sign_ : crypt_)
                 .column("KEY_ID", "Key_ID", "", 50)
                 .column("SZALIAS", "Alias", "", 120)
                 .column("SZTYPE", "Алгоритм", "", 50)
                 .column("SZDATE", "Дата создания", "", 50)
                 .column("SZPATH", "Путь", "", 120);
    list_->onChoose([this](std::size_t) { choose(); });
    // The keys that cannot be used with the partner key are grey.
    constexpr int kOtherSeries = 2;
    list_->defineStyle(kOtherSeries, kit::CellStyle{QColor(Qt::darkGray)});
    list_->rowStyle<tqExdKey>([this](const tqExdKey& k) { return fits(k) ? 0 : kOtherSeries; });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
        std::string item =
            std::string("Добавить ключ ") +
            (kind_ == 1 ? "Подписи (из файла *.lfx)" : "Шифрования (из файла *.pub)");
        if (kit::popup(item, this, list_->viewport()->mapToGlobal(p)) == 1)
            importKey();
    });
    button("Закрыть", [this] { closeWith(0); });
    button("Выбрать", [this] { choose(); });
    button("Обновить", [this] {
        fill();
        list_->setFocus();
    });
    text(folder_);
    // Verba encrypts only between keys of one series.
    if (kind_ == 2 && !partnerSeries_.empty())
        text("Шифровать можно только между ключами одной серии (символы 5-10 номера ключа).\n"
             "С ключом \"" + partnerKey_ + "\" настройки \"" + partnerSetting_ +
             "\" подходят ключи серии " + partnerSeries_ +
             "; ключи другой серии показаны серым и не подойдут.");
    else if (kind_ == 2)
        text("Шифровать можно только для ключей той же серии, что и ключ отправителя (символы "
             "5-10 номера ключа); ключ другой серии не подойдет.");
    fill();
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 420), kit::dialogUnitsY(this, 200));
}

void KeySelectWindow::fill() {
    exd_.mSelectKey_Fill(mode_, kind_, folder_, sign_, crypt_);
    list_->refresh();
    const Queue<tqExdKey>& q = keys();
    std::size_t at = q.findIf([&](const tqExdKey& k) { return k.KEY_ID.view() == current_; });
    list_->clearSelection();
    list_->setCurrentIndex({});
    if (at)
        list_->select(at);
}

std::string KeySelectWindow::seriesOf(std::string_view keyId) {
    const std::string_view id = trimRight(keyId);
    return id.size() >= 10 ? std::string(id.substr(4, 6)) : std::string();
}

bool KeySelectWindow::fits(const tqExdKey& k) const {
    return partnerSeries_.empty() || seriesOf(k.KEY_ID.view()) == partnerSeries_;
}

void KeySelectWindow::choose() {
    const tqExdKey* k = keys().get(list_->current());
    if (!k)
        return;
    if (!fits(*k) &&
        !askYesNo("Выбор ключа",
                  "Ключ \"" + std::string(trimRight(k->KEY_ID.view())) + "\" серии " +
                      seriesOf(k->KEY_ID.view()) + " не подходит к ключу \"" + partnerKey_ +
                      "\" настройки \"" + partnerSetting_ + "\" (серия " + partnerSeries_ +
                      "): шифрование между ключами разных серий не выполнится.|"
                      "Выбрать этот ключ все же?",
                  BtnNo))
        return;
    chosen_ = k->KEY_ID.str();
    closeWith(1);
}

void KeySelectWindow::importKey() {
    if (exd_.PCCRYPTO->mImportKey(folder_, kind_, 1) == EXD_NOT_AVAILABLE)
        message("Импорт ключа", "Криптографический модуль не подключен", Icon::Warning);
    fill();
}

int keySelectWindow(cEXD& exd, std::string& key, int32_t mode, int32_t kind,
                    std::string_view folder, std::string_view partnerKey,
                    std::string_view partnerSetting) {
    if (kind != 1 && kind != 2)
        return 0;
    KeySelectWindow w(exd, key, mode, kind, folder, partnerKey, partnerSetting);
    if (w.run() != 1)
        return 0;
    key = w.chosen();
    return 1;
}

} // namespace tq
