/*
 * Edits eight workstation numbers through one record whose fields the entries address by name. The
 * constructor reads the numbers into the record, and saving first stores the entries into it and
 * then hands all eight over as an array. Reading and writing share one field order, kept in
 * fieldsOf.
 */
#include "ufebs/workplace/ui/arm_numbers_window.h"

#include "platform/fixed_text.h"
#include "platform/record.h"
#include "ufebs/workplace/workplace_tools.h"

namespace tq {

// The numbers as the window edits them: sender and receiver of the working stand, of the
// test stand, then of the reserve solution of each.
struct tqArmNumbers {
    cstring<3> NA, NATO, NA_TEST, NATO_TEST, NA_RR, NATO_RR, NA_RR_TEST, NATO_RR_TEST;
};
// The names registered here are what kit::field looks up, so a renamed field must also be changed
// in the texts the constructor builds.
TQ_RECORD(tqArmNumbers, TQ_FIELD(NA), TQ_FIELD(NATO), TQ_FIELD(NA_TEST), TQ_FIELD(NATO_TEST),
          TQ_FIELD(NA_RR), TQ_FIELD(NATO_RR), TQ_FIELD(NA_RR_TEST), TQ_FIELD(NATO_RR_TEST))

namespace {

// The single place that ties array positions to fields: index 0 is NA, 4 is NA_RR, 7 is
// NATO_RR_TEST. The order must match the one WorkplaceTools reads and writes, or numbers would
// land in the wrong field.
std::array<cstring<3>*, 8> fieldsOf(tqArmNumbers& r) {
    return {&r.NA,    &r.NATO,    &r.NA_TEST,    &r.NATO_TEST,
            &r.NA_RR, &r.NATO_RR, &r.NA_RR_TEST, &r.NATO_RR_TEST};
}

} // namespace

ArmNumbersWindow::ArmNumbersWindow(cUFEBC& u, QWidget* parent)
    : kit::Window("Установка номеров АРМ", parent), u_(u), rec_(std::make_unique<tqArmNumbers>()) {
    std::array<std::string, 8> n;
    // A negative result leaves all eight fields empty, and the window still opens.
    if (WorkplaceTools::mSVK_GetARMNumbers(u_, n) >= 0) {
        auto f = fieldsOf(*rec_);
        for (std::size_t i = 0; i < 8; ++i)
            *f[i] = n[i];
    }
    const char* const labels[] = {"NA", "NATO", "NA_TEST", "NATO_TEST"};
    for (int stand = 0; stand < 2; ++stand) {
        text(stand == 0 ? "Боевой стенд" : "Тестовый стенд");
        entry("Номер АРМ отправителя:", kit::field(*rec_, labels[stand * 2]), "", 16);
        entry("Номер АРМ получателя:", kit::field(*rec_, labels[stand * 2 + 1]), "", 16);
        text("Резервное pешение");
        // For the second stand this gives "NA_RR_TEST" and "NATO_RR_TEST", while the labels come
        // from positions 2 and 3.
        const std::string rr = stand == 0 ? "_RR" : "_RR_TEST";
        entry("Номер АРМ отправителя: ", kit::field(*rec_, "NA" + rr), "", 16);
        entry("Номер АРМ получателя: ", kit::field(*rec_, "NATO" + rr), "", 16);
    }
    endRows();
    button("Сохранить", [this] { save(); });
    button("Выход", [this] { closeWith(0); });
    kit::enter2Tab(this);
}

// Defined here because the header only declares tqArmNumbers, and unique_ptr needs the complete
// type to delete it.
ArmNumbersWindow::~ArmNumbersWindow() = default;

std::array<std::string, 8> ArmNumbersWindow::numbers() const {
    std::array<std::string, 8> n;
    auto f = fieldsOf(*rec_);
    for (std::size_t i = 0; i < 8; ++i)
        n[i] = f[i]->str();
    return n;
}

int ArmNumbersWindow::save() {
    // numbers() reads the record, not the entries, so they have to be stored first; if that fails,
    // nothing is written and -1 is returned.
    if (!storeAll())
        return -1;
    return WorkplaceTools::mSVK_SetARMNumbers(u_, numbers());
}

} // namespace tq
