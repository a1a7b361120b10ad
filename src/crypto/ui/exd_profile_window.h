// The exchange signing profile window ("Добавить запись", "Изменить запись", "Удалить запись",
// "Просмотр записи"): a profile's name, flags, key set and initialisation flags.
#pragma once

#include "crypto/signatura/exd_signatura.h"
#include "platform/ui/kit.h"

namespace tq {

class ExdProfileWindow : public kit::Window {
    Q_OBJECT
public:
    ExdProfileWindow(cEXD_Signatura& s, int mode, std::size_t pos, QWidget* parent = nullptr);
    static std::string title(int mode);
    // "Да": the record taken from the entries and applied to the list and the file.
    void accept();
    // The "..." buttons of the two stores.
    void choosePse();
    void chooseGdbm();

    struct Values {
        int32_t ID = 0;
        cstring<128> SZNAME;
        int32_t FACTIVE = 0, FLOAD = 0, FDEFAULT = 0, FTEST = 0;
        cstring<255> SZPSE, SZGDBM, SZLDAP;
        int32_t FNOCRL = 0, FEXPIRING = 0, FNOLDAP = 1, FKEEPKEY = 0, FNOSECRET = 0;
        cstring<255> SZPROFILES;
    };
    Values& values() { return v_; }
    kit::CheckBox* loadBox() const { return load_; }
    kit::CheckBox* defaultBox() const { return default_; }
    void enableFlags();

private:
    cEXD_Signatura& s_;
    int mode_;
    std::size_t pos_;
    QSPKI_PROFILE rec_;
    Values v_;
    kit::Entry* id_;
    kit::CheckBox* active_;
    kit::CheckBox* load_;
    kit::CheckBox* default_;
};

TQ_RECORD(ExdProfileWindow::Values, TQ_FIELD(ID), TQ_FIELD(SZNAME), TQ_FIELD(FACTIVE),
          TQ_FIELD(FLOAD), TQ_FIELD(FDEFAULT), TQ_FIELD(FTEST), TQ_FIELD(SZPSE), TQ_FIELD(SZGDBM),
          TQ_FIELD(SZLDAP), TQ_FIELD(FNOCRL), TQ_FIELD(FEXPIRING), TQ_FIELD(FNOLDAP),
          TQ_FIELD(FKEEPKEY), TQ_FIELD(FNOSECRET), TQ_FIELD(SZPROFILES))

} // namespace tq
