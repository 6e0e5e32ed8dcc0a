// The string tables the game ships, the device's language from the locale environment, and what
// a missing text or a broken table does.

#include <gmock/gmock.h>

#include <cstdlib>
#include <optional>

#include "CampaignTest.h"
#include "game/campaign/OthersManager.h"
#include "platform/localization.h"

namespace grombolt::test {
namespace {

using ::testing::HasSubstr;

const std::filesystem::path kShippedTables = std::filesystem::path(GROMBOLT_CONTENT_DIR) / "strings";

// Keys to the texts the game shows: the world names, titles of the level screens.
const std::vector<std::string> kGameKeys = {"Desert", "Lava", "Snow", "Factory", "Grass", "Island", "Pier"};

void WriteText(const std::filesystem::path& file, std::string_view text) {
  WriteBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

TEST(Localization, EveryShippedTableReadsCleanlyAndHasATextForEveryKeyOfTheGame) {
  LogCapture log;
  Localization localization(kShippedTables, "en_US.UTF-8");

  // The message after << is built just when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  ASSERT_GE(localization.supportedLanguages().size(), 5u);
  EXPECT_EQ(localization.currentLanguage().code, "en");
  // Switching the language inside the loop leaves the list of languages alone, so walking it by
  // reference works.
  for (const Language& language : localization.supportedLanguages()) {
    ASSERT_TRUE(localization.SetLanguage(language.code));
    for (const std::string& key : kGameKeys) EXPECT_FALSE(localization.Get(key).empty()) << language.code << " " << key;
  }
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(Localization, SwitchingByCodeChangesTheTexts) {
  Localization localization(kShippedTables, "");
  ASSERT_TRUE(localization.SetLanguage("de"));
  EXPECT_EQ(localization.Get("Desert"), "Wüste");
  EXPECT_EQ(localization.currentLanguage().englishName, "German");

  // Starts after the valid switch, so the log holds what the refused code causes. The refusal
  // returns false and leaves German in place.
  LogCapture log;
  EXPECT_FALSE(localization.SetLanguage("xx"));
  EXPECT_EQ(localization.currentLanguage().code, "de");
  EXPECT_TRUE(log.Contains("No string table for the language \"xx\"; the language stays de"));
}

// Sets the three locale variables for the life of the object, then puts back what was there.
class LocaleEnvironment {
 public:
  // Null unsets a variable, while "" sets it to an empty value. The cases below need both, because
  // an environment can hold either.
  LocaleEnvironment(const char* all, const char* messages, const char* lang) {
    Set("LC_ALL", all);
    Set("LC_MESSAGES", messages);
    Set("LANG", lang);
  }
  ~LocaleEnvironment() {
    // A variable that did not exist before is unset again, not left empty. The environment belongs
    // to the whole process, so anything left behind would reach later tests.
    for (const auto& [name, value] : saved_) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

 private:
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied before setenv runs, because the pointer from getenv may not outlive
    // the change.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Localization, TheDevicesLanguageComesFromTheLocaleEnvironment) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    const char* device;
  };
  // LC_ALL beats LC_MESSAGES, which beats LANG, and an empty value is passed over like an unset
  // one. Of "pt_BR.UTF-8@euro" just "pt" counts. "POSIX" in LC_ALL ends the search, so the German
  // LANG is not consulted and the answer is empty, as it is for a language without a table.
  const Case cases[] = {
      {"fr_FR.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8", "French"},
      {nullptr, "de_DE.UTF-8", "ru_RU.UTF-8", "German"},
      {"", "", "ru_RU.UTF-8", "Russian"},
      {nullptr, nullptr, "pt_BR.UTF-8@euro", "Portuguese"},
      {nullptr, nullptr, "ja_JP", "Japanese"},
      {nullptr, nullptr, "tlh_QO", ""},
      {nullptr, nullptr, "C.UTF-8", ""},
      {"POSIX", nullptr, "de_DE", ""},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    LocaleEnvironment environment(c.all, c.messages, c.lang);
    Localization localization(kShippedTables, Localization::EnvironmentLocale());
    EXPECT_EQ(localization.deviceLanguage(), c.device) << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-")
                                                       << " " << (c.lang ? c.lang : "-");
  }
}

TEST(Localization, AMissingTextIsReportedOnceAndTakenFromTheDefaultLanguage) {
  ScratchFolder folder;
  WriteText(folder.path() / "en.json", R"({"englishName": "English", "nativeName": "English",
                                           "texts": {"Desert": "Desert", "Lava": "Lava"}})");
  WriteText(folder.path() / "de.json", R"({"englishName": "German", "nativeName": "Deutsch", "texts": {"Desert": "Wüste"}})");
  Localization localization(folder.path(), "de_AT");
  // Chosen by code, so the test does not rest on how "de_AT" is resolved.
  ASSERT_TRUE(localization.SetLanguage("de"));
  LogCapture log;

  EXPECT_EQ(localization.Get("Lava"), "Lava");
  EXPECT_EQ(localization.Get("Lava"), "Lava");
  // Found in neither table, so the key itself is the answer.
  EXPECT_EQ(localization.Get("Moon"), "Moon");

  // Three lookups leave two lines, since the repeated "Lava" is not reported again. Both name the
  // German file, the table of the current language, even where English supplied the text.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "[error] " + (folder.path() / "de.json").string() + ": no text for the key \"Lava\"",
                             "[error] " + (folder.path() / "de.json").string() + ": no text for the key \"Moon\""}));
}

TEST(Localization, ABrokenTableIsReportedWithItsFileAndLeftOut) {
  struct Case {
    const char* content;
    const char* message;
  };
  // The first text breaks off after 73 bytes, so the error sits at byte 74, just past its end. The
  // others are valid JSON of the wrong shape, and the message names the field, and for a text also
  // the key, that failed.
  const Case cases[] = {
      {R"({"englishName": "German", "nativeName": "Deutsch", "texts": {"Desert": "W)", ": byte 74: not JSON"},
      {R"(["German"])", ": expected an object with englishName, nativeName and texts"},
      {R"({"nativeName": "Deutsch", "texts": {}})", ": field \"englishName\": expected a non-empty string"},
      {R"({"englishName": "German", "nativeName": "Deutsch"})", ": field \"texts\": expected an object"},
      {R"({"englishName": "German", "nativeName": "Deutsch", "texts": {"Desert": 3}})",
       ": field \"texts\", key \"Desert\": expected a string"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    WriteText(folder.path() / "en.json", R"({"englishName": "English", "nativeName": "English", "texts": {"Desert": "Desert"}})");
    WriteText(folder.path() / "de.json", c.content);
    LogCapture log;

    Localization localization(folder.path(), "de_DE");

    // The device asks for German, but with that table left out English is the one language
    // remaining, and its texts are used.
    ASSERT_EQ(localization.supportedLanguages().size(), 1u) << c.content;
    EXPECT_EQ(localization.Get("Desert"), "Desert");
    ASSERT_EQ(log.lines().size(), 1u) << c.content;
    EXPECT_THAT(log.lines()[0], HasSubstr((folder.path() / "de.json").string() + c.message)) << c.content;
    EXPECT_THAT(log.lines()[0], HasSubstr("this language is left out")) << c.content;
  }
}

TEST(Localization, AWorldWithoutTheServiceAnswersWithTheKeys) {
  WorldSettings settings;
  World world(settings);
  LogCapture log;

  // Localization::Of gives a usable object even when nothing was installed, so callers need no
  // null check. It knows no languages and answers with the key.
  EXPECT_EQ(Localization::Of(world).Get("Desert"), "Desert");
  EXPECT_TRUE(Localization::Of(world).supportedLanguages().empty());
  EXPECT_TRUE(log.Contains("no string table is loaded: no text for the key \"Desert\""));

  settings.contentFolder = std::filesystem::path(GROMBOLT_CONTENT_DIR);
  World installed(settings);
  Localization& service = Localization::Install(installed);
  EXPECT_EQ(&Localization::Of(installed), &service);
  // Installing twice gives back the service already there, so references held elsewhere stay good.
  EXPECT_EQ(&Localization::Install(installed), &service);
}

TEST(Localization, TheSettingsManagerTakesTheShippedTablesInTheDevicesLanguage) {
  // Has to stand before the manager is added, because the locale is read then. LC_MESSAGES wins
  // over the English LANG, and "fr_CA" comes down to the table "fr".
  LocaleEnvironment environment(nullptr, "fr_CA.UTF-8", "en_US.UTF-8");
  // Declared before the world, so it is destroyed after it and the folder outlives whatever uses
  // it.
  ScratchFolder data;
  WorldSettings settings;
  settings.contentFolder = std::filesystem::path(GROMBOLT_CONTENT_DIR);
  settings.dataFolder = data.path();
  World world(settings);

  // No frame is run after this: adding the component is enough to install the service and choose
  // the language.
  OthersManager& manager = world.CreateObject("Settings").AddComponent<OthersManager>();

  ASSERT_EQ(manager.languageManager, &Localization::Of(world));
  EXPECT_EQ(manager.languageManager->currentLanguage().code, "fr");
  EXPECT_EQ(manager.languageManager->Get("Island"), "Île");
}

}  // namespace
}  // namespace grombolt::test
