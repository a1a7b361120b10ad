#include "platform/codepage.h"
#include "platform/headless_ui.h"
#include "support/scripted_ui.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

TEST(ScriptedUi, AnswersFromRulesRecordsEveryBoxAndFailsOnAnUnexpectedOne) {
    tq::test::ScriptedUi ui;
    ui.on("Вопрос", "Удалить", tq::BtnNo, 1).on("", "Удалить", tq::BtnYes);
    EXPECT_FALSE(tq::askYesNo("Вопрос", "Удалить файл?"));
    EXPECT_TRUE(tq::askYesNo("Вопрос", "Удалить файл?")); // the first rule is used up
    std::thread worker([] { EXPECT_TRUE(tq::askYesNo("Другое", "Удалить всё?")); });
    worker.join();
    ASSERT_EQ(ui.boxes().size(), 3u);
    EXPECT_EQ(ui.boxes()[2].caption, "Другое");
    // The transcript is UTF-8, for readable failure messages.
    EXPECT_EQ(ui.transcript().find(tq::cp1251ToUtf8("Вопрос: Удалить файл?\n")), 0u);

    EXPECT_NONFATAL_FAILURE(tq::error("Ошибка чтения файла", "Файл x не открыт"),
                            "unexpected message box");
    EXPECT_EQ(ui.boxes().size(), 4u);

    // A box must say in Russian what failed; the program's own words may follow its details.
    ui.on("", "CreateFile", tq::BtnOk);
    EXPECT_NONFATAL_FAILURE(tq::error("Ошибка чтения файла", "Error CreateFile x"),
                            "says nothing in Russian");
    tq::error("Ошибка чтения файла", "Файл x не открыт.||Подробности: Error CreateFile x");
    EXPECT_EQ(ui.boxes().size(), 6u);
}

// A folder opens through the desktop; a missing folder, or a desktop that opens none, is told.
TEST(UiPort, OpenFolderSaysWhyItCannot) {
    tq::test::ScriptedUi ui;
    const std::string here = std::filesystem::temp_directory_path().string();
    EXPECT_TRUE(tq::openFolder("Открыть папку", here));
    ASSERT_EQ(ui.opened.size(), 1u);
    EXPECT_TRUE(ui.boxes().empty());
    ui.on("Открыть папку", "Папка \"/nowhere/at/all\" не найдена.", tq::BtnOk, 1);
    EXPECT_FALSE(tq::openFolder("Открыть папку", "/nowhere/at/all"));
    EXPECT_EQ(ui.opened.size(), 1u);
    ui.openAnswer = false;
    ui.on("Открыть папку", "\" открыть не удалось: на этом рабочем месте нет программы", tq::BtnOk,
          1);
    EXPECT_FALSE(tq::openFolder("Открыть папку", here));
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

TEST(ScriptedUi, BindsItselfForItsLifetimeOnly) {
    {
        tq::test::ScriptedUi ui;
        ui.allowAll();
        EXPECT_EQ(tq::message("Вопрос", "Продолжить?", tq::Icon::Warning, tq::BtnOk | tq::BtnCancel, tq::BtnCancel),
                  tq::BtnCancel);
        EXPECT_EQ(&tq::ui(), &ui);
    }
    EXPECT_NE(dynamic_cast<tq::HeadlessUi*>(&tq::ui()), nullptr);
}
