// The menu table and the rules by which a chosen label names its command.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/menu_dispatch.h"
#include "app/menu_table.h"

namespace {

TEST(MenuTable, HoldsTheDefinitionUpToItsEndMarker) {
  // The labels are read only after make has succeeded, hence ASSERT and not EXPECT.
  ASSERT_TRUE(MenuTable::make());
  // "&Aide" occurs twice, in slots 4 and 5, and slot 3 is empty though more labels follow, so an
  // empty label does not mean the end of the table.
  const char* expected[] = {" &G\xE9n\xE9ral", "&Lecture", "&Fin", "", "&Aide", "&Aide", "A &Propos"};
  for (int slot = 0; slot < MenuTable::kSlotCount; ++slot)
    EXPECT_EQ(MenuTable::label(slot), slot < 7 ? expected[slot] : "") << "slot " << slot;
  // Slots outside the range give an empty label on either side.
  EXPECT_EQ(MenuTable::label(-1), "");
  EXPECT_EQ(MenuTable::label(MenuTable::kSlotCount), "");
}

TEST(MenuDispatch, NameIsTheLabelTrimmedOfBlanksWithoutItsFirstAmpersand) {
  struct Case {
    const char* label;
    const char* name;
  };
  // Trimming comes before the ampersand goes: " & Fin" is trimmed to "& Fin" and then becomes "
  // Fin", keeping its inner blank. The other order would give "Fin" and so name a command.
  const Case cases[] = {
      {"&Lecture", "Lecture"},
      {" &G\xE9n\xE9ral", "G\xE9n\xE9ral"},
      {"A &Propos", "A Propos"},
      {"&&Fin", "&Fin"},         // only the first of two goes
      {"Fi&n&", "Fin&"},
      {"  Fin  ", "Fin"},        // blanks at both ends
      {"A  Propos", "A  Propos"},  // blanks inside stay
      {" & Fin", " Fin"},        // trimmed before the "&" goes
      {"\tFin", "\tFin"},        // only code 32 is a blank
      {"&", ""},
      {"   ", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(menuCommandName(c.label), c.name) << '"' << c.label << '"';
}

TEST(MenuDispatch, CommandOfALabel) {
  struct Case {
    const char* label;
    MenuCommand command;
  };
  // The whole name must match exactly, after trimming and the loss of one ampersand, wherever that
  // stood. "&&Fin" leaves "&Fin" and " & Fin" leaves " Fin", so neither is a command.
  const Case cases[] = {
      {"&Lecture", MenuCommand::CardPlayback},
      {"Lecture", MenuCommand::CardPlayback},  // no ampersand at all
      {" &Fin  ", MenuCommand::Quit},
      {"&Aide", MenuCommand::HelpScreen},
      {"A &Propos", MenuCommand::AboutBox},
      {"A Pro&pos", MenuCommand::AboutBox},
      {"&&Fin", MenuCommand::None},
      {"fin", MenuCommand::None},  // case counts
      {"LECTURE", MenuCommand::None},
      {"A propos", MenuCommand::None},
      {" & Fin", MenuCommand::None},
      {"Fin.", MenuCommand::None},
      {"Aid", MenuCommand::None},
      {"*/", MenuCommand::None},
      {"", MenuCommand::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(menuCommandOf(c.label), c.command) << '"' << c.label << '"';
}

TEST(MenuDispatch, EachItemOfTheTableNamesItsCommand) {
  ASSERT_TRUE(MenuTable::make());
  EXPECT_EQ(menuCommandOf(MenuTable::label(1)), MenuCommand::CardPlayback);
  EXPECT_EQ(menuCommandOf(MenuTable::label(2)), MenuCommand::Quit);
  EXPECT_EQ(menuCommandOf(MenuTable::label(5)), MenuCommand::HelpScreen);
  EXPECT_EQ(menuCommandOf(MenuTable::label(6)), MenuCommand::AboutBox);
  // Only the label decides, not the slot. Slot 4 has the same text as the item in slot 5 and would
  // give HelpScreen too, so slot 0 serves as the example of a title.
  EXPECT_EQ(menuCommandOf(MenuTable::label(0)), MenuCommand::None) << "a title";
}

// The dispatch's table against the menu table: each command is run by a
// label the menu holds, so that a label renamed on one side only fails here.
TEST(MenuDispatch, EveryCommandIsNamedByALabelOfTheMenu) {
  ASSERT_TRUE(MenuTable::make());
  std::set<std::string> names;
  for (int slot = 0; slot < MenuTable::kSlotCount; ++slot) names.insert(menuCommandName(MenuTable::label(slot)));
  std::set<MenuCommand> commands;
  for (const NamedCommand& entry : menuCommands()) {
    SCOPED_TRACE(std::string(entry.name));
    EXPECT_NE(entry.command, MenuCommand::None);
    EXPECT_TRUE(commands.insert(entry.command).second) << "a command named twice";
    EXPECT_TRUE(names.contains(std::string(entry.name))) << "no label of the menu table gives this name";
  }
}

}  // namespace
