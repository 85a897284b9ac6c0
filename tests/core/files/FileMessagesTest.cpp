/*
 * Provokes one read error and one save error in each of four languages and compares the texts. The
 * language is a global setting that readFilePrefix and writeFileReplacing consult when they build
 * a message, so it is switched around the two calls.
 */
#include "core/common/Language.h"
#include "core/files/FileReader.h"
#include "core/files/FileReplacer.h"
#include "support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ctl {
namespace {

using FileMessagesTest = test::TempFolderTest;

// The reader's and the writer's messages come in the current language, with the file
// and the reason in it; French has no rows of its own and shows English.
TEST_F(FileMessagesTest, ReadAndSaveErrorsFollowTheCurrentLanguage) {
    std::filesystem::create_directories(dir / "folder");
    const std::string folder = path("folder");
    // The folder "gone" is not created, so the save already fails at its temporary file.
    const std::string unsaved = path("gone/x.bin");
    struct Case {
        Language language;
        std::string read;
        std::string save;
    } cases[] = {
        {Language::Hungarian, "A(z) \"" + folder + "\" nem olvasható: ez egy mappa, nem fájl.",
         "A(z) \"" + unsaved + "\" nem menthető: nem hozható létre ideiglenes fájl"},
        {Language::German, "\"" + folder + "\" kann nicht gelesen werden: es ist ein Ordner, keine Datei.",
         "\"" + unsaved + "\" kann nicht gespeichert werden: im Ordner \"" + path("gone") + "\""},
        {Language::Dutch, "\"" + folder + "\" kan niet gelezen worden: het is een map, geen bestand.",
         "\"" + unsaved + "\" kan niet opgeslagen worden: in de map"},
        {Language::French, "Cannot read \"" + folder + "\": it is a folder, not a file.",
         "Cannot save \"" + unsaved + "\": cannot create a temporary file in the folder"},
    };
    for (const auto& c : cases) {
        setCurrentLanguage(c.language);
        auto read = readFilePrefix(folder, 100);
        auto saved = writeFileReplacing(unsaved, std::string_view("x"));
        // Back to English before the assertions, because a failing ASSERT leaves the test at once
        // and would pass the language on to later tests.
        setCurrentLanguage(Language::English);
        ASSERT_FALSE(read);
        ASSERT_FALSE(saved);
        EXPECT_EQ(read.error().message, c.read);
        // rfind from position 0 can match only at the start, so this compares the beginning of the
        // message.
        EXPECT_EQ(saved.error().message.rfind(c.save, 0), 0u) << saved.error().message;
        // The system's own reason stays in English in all four cases.
        EXPECT_NE(saved.error().message.find("No such file or directory"), std::string::npos);
    }
}

} // namespace
} // namespace ctl
