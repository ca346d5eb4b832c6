// Key meanings from keysyms alone: the virtual-key codes and the
// Windows-1252 bytes typed, whatever charset XLookupString wrote in.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/display/x11/x11_keys.h"
#include "platform/display/virtual_keys.h"

namespace {

// One key press as the X side describes it, and the meaning expected from it. typed is the keysym
// with the modifiers applied, base and shifted are the key's two plain levels, and text is what
// the lookup wrote. A virtualKey of 0 means the key has no code of ours, a character of -1 that it
// types nothing.
struct KeyCase {
  // Becomes the test's suffix too, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  KeySym typed;
  KeySym base;
  KeySym shifted;
  std::string_view text;
  int virtualKey;
  int character;
};

// A case shows as its name, the same in every build, not as its bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// One instance for each row of the table below; no display is opened, as translateKey works from
// the values given.
class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, MeansWhatOurDesktopMeans) {
  const KeyCase& c = GetParam();
  const display::KeyMeaning meaning = display::translateKey(c.typed, c.base, c.shifted, c.text);
  EXPECT_EQ(meaning.virtualKey, c.virtualKey);
  EXPECT_EQ(meaning.character, c.character);
}

// Rows that pin a choice: azerty_digit_row gets '1' from the shifted level while typing '&';
// e_acute gives 0xE9 whether the text is one Latin-1 byte or two UTF-8 bytes; ctrl_letter takes
// its character 1 from the text. A keysym of 0x1000000 plus a code point is Unicode: U+0153 is
// 0x9C in Windows-1252, while U+0416 has no place there and gives -1. Delete yields -1 although
// its text holds 0x7F.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    ::testing::Values(
        KeyCase{"small_letter", XK_a, XK_a, XK_A, "a", 'A', 'a'},
        KeyCase{"capital_letter", XK_A, XK_a, XK_A, "A", 'A', 'A'},
        KeyCase{"ctrl_letter", XK_a, XK_a, XK_A, "\x01", 'A', 1},
        KeyCase{"digit", XK_5, XK_5, XK_percent, "5", '5', '5'},
        KeyCase{"azerty_digit_row", XK_ampersand, XK_ampersand, XK_1, "&", '1', '&'},
        KeyCase{"e_acute_latin1", XK_eacute, XK_eacute, XK_Eacute, "\xE9", 0, 0xE9},
        KeyCase{"e_acute_utf8_locale", XK_eacute, XK_eacute, XK_Eacute, "\xC3\xA9", 0, 0xE9},
        KeyCase{"euro", XK_EuroSign, XK_EuroSign, XK_EuroSign, "", 0, 0x80},
        KeyCase{"oe_ligature", XK_oe, XK_oe, XK_OE, "", 0, 0x9C},
        KeyCase{"unicode_keysym_in_code_page", 0x1000153, 0x1000153, 0x1000153, "", 0, 0x9C},
        KeyCase{"unicode_keysym_outside", 0x1000416, 0x1000416, 0x1000416, "", 0, -1},
        KeyCase{"return", XK_Return, XK_Return, NoSymbol, "\r", VK_RETURN, 13},
        KeyCase{"keypad_enter", XK_KP_Enter, XK_KP_Enter, NoSymbol, "\r", VK_RETURN, 13},
        KeyCase{"escape", XK_Escape, XK_Escape, NoSymbol, "\x1B", VK_ESCAPE, 27},
        KeyCase{"tab", XK_Tab, XK_Tab, XK_ISO_Left_Tab, "\t", VK_TAB, 9},
        KeyCase{"backspace", XK_BackSpace, XK_BackSpace, NoSymbol, "\b", VK_BACK, 8},
        KeyCase{"space", XK_space, XK_space, NoSymbol, " ", VK_SPACE, ' '},
        KeyCase{"delete_types_nothing", XK_Delete, XK_Delete, NoSymbol, "\x7F", VK_DELETE, -1},
        KeyCase{"ctrl_pause_is_break", XK_Break, XK_Pause, XK_Break, "", VK_CANCEL, -1},
        KeyCase{"pause", XK_Pause, XK_Pause, XK_Break, "", VK_PAUSE, -1},
        KeyCase{"f1", XK_F1, XK_F1, NoSymbol, "", VK_F1, -1},
        KeyCase{"f16", XK_F16, XK_F16, NoSymbol, "", VK_F16, -1},
        KeyCase{"left", XK_Left, XK_Left, NoSymbol, "", VK_LEFT, -1},
        KeyCase{"keypad_home", XK_KP_Home, XK_KP_Home, XK_KP_7, "", VK_HOME, -1},
        KeyCase{"page_down", XK_Next, XK_Next, NoSymbol, "", VK_NEXT, -1},
        KeyCase{"insert", XK_Insert, XK_Insert, NoSymbol, "", VK_INSERT, -1},
        KeyCase{"shift", XK_Shift_L, XK_Shift_L, NoSymbol, "", VK_SHIFT, -1},
        KeyCase{"right_control", XK_Control_R, XK_Control_R, NoSymbol, "", VK_CONTROL, -1},
        KeyCase{"alt", XK_Alt_L, XK_Alt_L, XK_Meta_L, "", VK_MENU, -1}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

}  // namespace
