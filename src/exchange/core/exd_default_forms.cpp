// Default forms: offered when the forms file opened and holds no form, written into it in one
// transaction on the operator's consent. A refusal, an unreadable forms file or a forms file
// that already holds forms leaves the journal untouched (its steps above all).
#include "exchange/core/exd.h"
#include "exchange/core/journal_lock.h"
#include "platform/isam/isam_file.h"

namespace tq {

using isam::Ok;

int ExdJournal::mFillDefaultForms(Queue<ZN_EXDList>& forms) {
    exd_.mInit();
    {
        JournalLock lock(*this);
        isam::IsamFile* f = need(jfList);
        if (!f)
            return -1; // the opener has said why
        if (f->records() != 0)
            return 0;
    }
    // The question is asked with the journal free.
    forms.free();
    int rc = exd_.PCEXD_DEF->mOfferDefaultForms(forms);
    if (rc < 0)
        return rc;
    if (forms.empty())
        return 0;

    JournalLock lock(*this);
    isam::IsamFile* list = need(jfList);
    isam::IsamFile* steps = need(jfSteps);
    if (!list || !steps)
        return -1;
    if (list->records() != 0)
        return 0; // another window filled it meanwhile
    list->begin();
    for (const ZN_EXDList& r : forms) {
        ZN_EXDList rec = r;
        int e =
            rec.ID > 0 ? list->add(&rec) : (addWithNewId(jfList, &rec) ? Ok : list->errorCode());
        if (e != Ok) {
            std::string text = list->errorText();
            list->rollback();
            say("Ошибка записи формы", "Формы по умолчанию не записаны в файл форм.||Подробности: "
                                       "Error adding dbEXDList " +
                                           text);
            return -2;
        }
    }
    if (list->commit() != Ok) {
        say("Ошибка записи формы",
            "Формы по умолчанию не записаны в файл форм.||Подробности: Error adding dbEXDList " +
                list->errorText());
        return -2;
    }
    // No form had steps before; steps left from forms that are gone would join the new ones.
    steps->begin();
    ZN_EXDStep s;
    steps->setStart(0);
    while (steps->next(&s) == Ok)
        if (steps->remove() != Ok) {
            steps->rollback();
            say("Ошибка удаления шага", "Шаги прежних форм не удалены из файла шагов.||"
                                        "Подробности: Error removing dbEXDSteps " +
                                            steps->errorText());
            return -3;
        }
    if (steps->commit() != Ok) {
        say("Ошибка удаления шага", "Шаги прежних форм не удалены из файла шагов.||"
                                    "Подробности: Error removing dbEXDSteps " +
                                        steps->errorText());
        return -3;
    }
    return 0;
}

int cEXD::mDefStepsOf(const ZN_EXDList& form, Queue<ZN_EXDStep>& steps) {
    mInit();
    return PCEXD_DEF->mBuildDefStepsOf(form, steps);
}

int cEXD::mDefSteps(Queue<ZN_EXDStep>& steps, int32_t idList, int32_t options) {
    mInit();
    return PCEXD_DEF->mBuildDefSteps(idList, steps, options);
}

} // namespace tq
