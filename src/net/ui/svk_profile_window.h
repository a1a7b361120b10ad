// The key-set profile window "Профиль (Сигнатура)": a profile's name, kind, protection variant,
// flags and its four Signatura key sets.
#pragma once

#include "net/svk/svk.h"
#include "platform/ui/kit.h"

#include <array>

class QComboBox;

namespace tq {

class SvkProfileWindow : public kit::Window {
    Q_OBJECT
public:
    SvkProfileWindow(cSVK& svk, int32_t mode, std::size_t pos, QWidget* parent = nullptr);
    static std::string title(int32_t mode);
    // The caption of key-set tab `i` (0 Processing .. 3 Control1) for a kind and variant.
    static std::string tabCaption(std::string_view kind, int32_t variant, int i);
    // "Да": refused with a message (the window stays) or applied to the list and the file.
    bool acceptProfile();

    struct KeySet {
        cstring<255> SZPSE, SZGDBM, SZLDAP;
        int32_t FNOCRL = 0, FEXPIRING = 0, FKEEPKEY = 0, FNOSECRET = 0;
    };
    struct Values {
        int32_t ID = 0;
        cstring<128> SZNAME;
        int32_t FACTIVE = 0, FLOAD = 0, FDEFAULT = 0, FTEST = 0;
        cstring<255> SZPROFILES;
        std::array<KeySet, 4> K; // bound one by one
    };
    Values& values() { return v_; }
    // FLAGINIT of a key set's boxes.
    static uint32_t flagInit(const KeySet& k);
    QTabWidget* keyTabs() const { return tabs_; }
    QComboBox* kindBox() const { return kind_; }
    QComboBox* variantBox() const { return variant_; }
    const gSPKIProfile& record() const { return rec_; }

private:
    void kindChanged();
    void enableFlags();
    void choose(int i, bool pse);

    cSVK& svk_;
    int32_t mode_;
    std::size_t pos_;
    gSPKIProfile rec_;
    Values v_;
    QComboBox* kind_ = nullptr;
    QComboBox* variant_ = nullptr;
    kit::CheckBox* active_ = nullptr;
    kit::CheckBox* load_ = nullptr;
    kit::CheckBox* default_ = nullptr;
};

TQ_RECORD(SvkProfileWindow::KeySet, TQ_FIELD(SZPSE), TQ_FIELD(SZGDBM), TQ_FIELD(SZLDAP),
          TQ_FIELD(FNOCRL), TQ_FIELD(FEXPIRING), TQ_FIELD(FKEEPKEY), TQ_FIELD(FNOSECRET))
TQ_RECORD(SvkProfileWindow::Values, TQ_FIELD(ID), TQ_FIELD(SZNAME), TQ_FIELD(FACTIVE),
          TQ_FIELD(FLOAD), TQ_FIELD(FDEFAULT), TQ_FIELD(FTEST), TQ_FIELD(SZPROFILES))

} // namespace tq
