// The alert's text and label rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/alert_labels.h"
#include "screen/alert_text.h"

namespace {

struct TextCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
  // Counts characters as shown, after the escapes are taken out.
  int longest;
};

TEST(AlertText, LinesEscapesAndLongestLine) {
  // C:\\TONEBELL is 12 characters as given and 11 as shown. The NUL case passes its length, 6,
  // since a string built from the literal alone would already stop at the NUL.
  const std::vector<TextCase> cases = {
      {"one line", "Bonjour", {"Bonjour"}, 7},
      {"empty", "", {""}, 0},
      {"bars end lines", "ab|cde|f", {"ab", "cde", "f"}, 3},
      {"a last bar adds an empty line", "ab|", {"ab", ""}, 2},
      {"only a bar", "|", {"", ""}, 0},
      {"escaped bar is shown", "a\\|b", {"a|b"}, 3},
      {"two backslashes show one", "C:\\\\TONEBELL", {"C:\\TONEBELL"}, 11},
      {"escaped character counts as one", "\\a\\b|xyz", {"ab", "xyz"}, 3},
      {"backslash left last is dropped", "ab\\", {"ab"}, 2},
      {"blanks are kept", "  a  ", {"  a  "}, 5},
      {"a NUL ends the text", std::string("ab\0|cd", 6), {"ab"}, 2},
  };
  for (const TextCase& c : cases) {
    const AlertText parsed = parseAlertText(c.text);
    EXPECT_EQ(parsed.lines, c.lines) << c.name;
    EXPECT_EQ(parsed.longestLine, c.longest) << c.name;
  }
}

TEST(AlertText, OnlyTheFirstThousandCharactersCount) {
  // The b is character 1000 and the c the first one past the limit.
  const AlertText parsed = parseAlertText(std::string(999, 'a') + "bc");
  ASSERT_EQ(parsed.lines.size(), 1u);
  EXPECT_EQ(parsed.lines[0], std::string(999, 'a') + "b");

  // The cut falls between a backslash and the character it escapes.
  const AlertText cut = parseAlertText(std::string(999, 'a') + "\\|x");
  // The backslash is character 1000 and so the last one read; it is dropped like any backslash at
  // the end, which leaves 999.
  EXPECT_EQ(cut.lines, std::vector<std::string>{std::string(999, 'a')});
}

TEST(AlertText, AtMostOneHundredAndSeventySevenLines) {
  std::string text;
  // 600 characters stay below the limit of 1000, so it is the line limit that cuts here. The last
  // line kept is a full one, with no empty line after it.
  for (int i = 0; i < 300; ++i) text += "x|";
  const AlertText parsed = parseAlertText(text);
  EXPECT_EQ(parsed.lines.size(), kAlertLineLimit);
  EXPECT_EQ(parsed.lines.back(), "x");
}

// The last bar's empty line shows as the closing line break; the escaped bar stays a character.
TEST(AlertText, JoinedWithLineBreaks) { EXPECT_EQ(joinAlertLines(parseAlertText("a|b\\|c|")), "a\nb|c\n"); }

struct LabelCase {
  const char* name;
  std::string labels;
  std::vector<std::string> buttons;
  // Counts the characters as given, underscores included: _Oui is 4 although it shows 3. The
  // doubled ampersand is not counted: R&D stays 3.
  int longest;
  // False when all the labels that count are empty, the case in which the alert shows nothing and
  // gives -1.
  bool anyCharacter;
};

TEST(AlertLabels, ButtonsMnemonicsAndLongestLabel) {
  // On a button, & marks the next character as its mnemonic and && shows one ampersand. So an
  // underscore becomes &, and an ampersand in the label is doubled. In _& the underscore goes and
  // the ampersand is just shown. The ninth label is cut off before anyCharacter is worked out, so
  // its text does not make it true.
  const std::vector<LabelCase> cases = {
      {"the program's OK", " OK ", {" OK "}, 4, true},
      {"two buttons", "Oui|Non", {"Oui", "Non"}, 3, true},
      {"underscore marks the mnemonic", "_Oui|_Non", {"&Oui", "&Non"}, 4, true},
      {"underscore inside", "A_nnuler", {"A&nnuler"}, 8, true},
      {"an ampersand is shown as it is", "R&D", {"R&&D"}, 3, true},
      {"an underscore before an ampersand", "_&", {"&&"}, 2, true},
      {"a last underscore marks nothing", "Fin_", {"Fin"}, 4, true},
      {"empty", "", {""}, 0, false},
      {"only a bar", "|", {"", ""}, 0, false},
      {"an empty label among others", "|OK", {"", "OK"}, 2, true},
      {"nine make eight", "1|2|3|4|5|6|7|8|9", {"1", "2", "3", "4", "5", "6", "7", "8"}, 1, true},
      {"the ninth does not count", "||||||||longest", {"", "", "", "", "", "", "", ""}, 0, false},
      {"a NUL ends the labels", std::string("OK\0|Non", 7), {"OK"}, 2, true},
  };
  for (const LabelCase& c : cases) {
    const AlertLabels parsed = parseAlertLabels(c.labels);
    EXPECT_EQ(parsed.labels, c.buttons) << c.name;
    EXPECT_EQ(parsed.longestLabel, c.longest) << c.name;
    EXPECT_EQ(parsed.anyCharacter, c.anyCharacter) << c.name;
  }
}

TEST(AlertLabels, AsShownOnTheButtons) {
  // shown has the marks removed and the ampersand single. In __ the first underscore marks the
  // second, which is shown.
  EXPECT_EQ(parseAlertLabels("_Oui|R&D|Fin_|__").shown, (std::vector<std::string>{"Oui", "R&D", "Fin", "_"}));
}

TEST(AlertLabels, OnlyTheFirstTwoHundredFortyCharactersCount) {
  // The b is character 240 and the last one read, so longestLabel stops there too.
  const AlertLabels parsed = parseAlertLabels(std::string(239, 'a') + "bc");
  ASSERT_EQ(parsed.labels.size(), 1u);
  EXPECT_EQ(parsed.labels[0], std::string(239, 'a') + "b");
  EXPECT_EQ(parsed.longestLabel, 240);
}

}  // namespace
