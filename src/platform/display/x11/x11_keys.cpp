/*
 * Works out a virtual-key code and a typed byte from one key event, by two separate searches. The
 * code is looked up from up to three keysyms of the key, the byte only from the keysym typed and
 * its text. Either may be missing without the other, so a key can have a code and type nothing. No
 * state is kept between calls.
 */
#include "platform/display/x11/x11_keys.h"

// The typographic keysyms are in groups keysym.h leaves out unless asked.
#define XK_PUBLISHING
#define XK_TECHNICAL
#include <X11/keysym.h>

#include "platform/cp1252.h"
#include "platform/display/virtual_keys.h"

namespace display {
namespace {

struct VirtualKeyEntry {
  KeySym keysym;
  int virtualKey;
};

// Left and right modifiers share one code, as do the keypad's navigation keys and their twins on
// the main keyboard.
constexpr VirtualKeyEntry kVirtualKeys[] = {
    {XK_BackSpace, VK_BACK},    {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},     {XK_KP_Enter, VK_RETURN},   {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},       {XK_KP_Space, VK_SPACE},    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},     {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},        {XK_Alt_R, VK_MENU},        {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},       {XK_Pause, VK_PAUSE},       {XK_Break, VK_CANCEL},
    {XK_Prior, VK_PRIOR},       {XK_KP_Prior, VK_PRIOR},    {XK_Next, VK_NEXT},
    {XK_KP_Next, VK_NEXT},      {XK_End, VK_END},           {XK_KP_End, VK_END},
    {XK_Home, VK_HOME},         {XK_KP_Home, VK_HOME},      {XK_Left, VK_LEFT},
    {XK_KP_Left, VK_LEFT},      {XK_Up, VK_UP},             {XK_KP_Up, VK_UP},
    {XK_Right, VK_RIGHT},       {XK_KP_Right, VK_RIGHT},    {XK_Down, VK_DOWN},
    {XK_KP_Down, VK_DOWN},      {XK_Insert, VK_INSERT},     {XK_KP_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},     {XK_KP_Delete, VK_DELETE},
};

// Keysyms outside Latin-1 for the characters of 0x80-0x9F; XLookupString
// writes nothing for them.
struct ByteEntry {
  KeySym keysym;
  unsigned char byte;
};

// A character without an entry here can still arrive as a Unicode keysym, which characterOf
// handles last.
constexpr ByteEntry kHighBytes[] = {
    {XK_EuroSign, 0x80},
    {XK_singlelowquotemark, 0x82},
    {XK_function, 0x83},
    {XK_doublelowquotemark, 0x84},
    {XK_ellipsis, 0x85},
    {XK_dagger, 0x86},
    {XK_doubledagger, 0x87},
    {XK_Scaron, 0x8A},
    {XK_OE, 0x8C},
    {XK_Zcaron, 0x8E},
    {XK_leftsinglequotemark, 0x91},
    {XK_rightsinglequotemark, 0x92},
    {XK_leftdoublequotemark, 0x93},
    {XK_rightdoublequotemark, 0x94},
    {XK_enfilledcircbullet, 0x95},
    {XK_endash, 0x96},
    {XK_emdash, 0x97},
    {XK_trademark, 0x99},
    {XK_scaron, 0x9A},
    {XK_oe, 0x9C},
    {XK_zcaron, 0x9E},
    {XK_Ydiaeresis, 0x9F},
};

// Letters give the capital's code in either case, so XK_c and XK_C are both 'C'. The ranges work
// by subtraction because these keysyms are consecutive. 0 means no code, which sends translateKey
// on to its next keysym.
int virtualKeyOf(KeySym keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return int('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return int('A' + (keysym - XK_A));
  if (keysym >= XK_0 && keysym <= XK_9) return int('0' + (keysym - XK_0));
  if (keysym >= XK_F1 && keysym <= XK_F16) return VK_F1 + int(keysym - XK_F1);
  for (const VirtualKeyEntry& entry : kVirtualKeys)
    if (entry.keysym == keysym) return entry.virtualKey;
  return 0;
}

int unicodeToByte(char32_t c) {
  // In these ranges Windows-1252 and Unicode agree. Only 0x80-0x9F differs and needs the search
  // below, where U+20AC comes back as 0x80.
  if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return int(c);
  for (unsigned byte = 0x80; byte < 0xA0; ++byte)
    if (platform::cp1252ToUnicode(static_cast<unsigned char>(byte)) == c) return int(byte);
  return -1;
}

// The order matters: with Ctrl+C the text is byte 3 while the keysym is still the letter, so the
// text is asked before the keysym.
int characterOf(KeySym typed, std::string_view text) {
  // Delete types 127 in X but nothing on our desktop.
  if (typed == XK_Delete || typed == XK_KP_Delete) return -1;
  // ASCII as written, control codes of Ctrl+letter included.
  if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80)
    return static_cast<unsigned char>(text[0]);
  // Latin-1 keysyms are their own code, whatever charset the locale gave text.
  if (typed >= 0xA0 && typed <= 0xFF) return int(typed);
  for (const ByteEntry& entry : kHighBytes)
    if (entry.keysym == typed) return entry.byte;
  constexpr KeySym kUnicodeKeysym = 0x01000000;
  // Such a keysym is 0x01000000 plus the code point: 0x010020AC is U+20AC, the euro sign. A code
  // point outside Windows-1252 gives -1.
  if ((typed & 0xFF000000) == kUnicodeKeysym) return unicodeToByte(char32_t(typed & 0x00FFFFFF));
  return -1;
}

}  // namespace

KeyMeaning translateKey(KeySym typed, KeySym base, KeySym shifted, std::string_view text) {
  // Returning here keeps Break from typing a character, whatever text came with it.
  if (typed == XK_Break) return {VK_CANCEL, -1};
  int virtualKey = virtualKeyOf(typed);
  // Shift+2 on a US keyboard types '@', which has no code; the base keysym 2 supplies it, and the
  // character stays '@'.
  if (virtualKey == 0) virtualKey = virtualKeyOf(base);
  // Digits typed with Shift on some layouts keep their digit code.
  if (virtualKey == 0) virtualKey = virtualKeyOf(shifted);
  return {virtualKey, characterOf(typed, text)};
}

}  // namespace display
