#include "host/sdl/key_translation.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace marquee {
namespace {

constexpr std::uint16_t kNone = KMOD_NONE;
constexpr std::uint16_t kShift = KMOD_LSHIFT;
constexpr std::uint16_t kCtrl = KMOD_LCTRL;
constexpr std::uint16_t kAlt = KMOD_LALT;
constexpr std::uint16_t kNum = KMOD_NUM;
constexpr std::uint16_t kCaps = KMOD_CAPS;

using Kind = KeyTranslation::Kind;

struct Case {
  SDL_Scancode scancode;
  std::uint16_t mods;
  Kind kind;
  int ascii;
  int scan;
};

KeyTranslation Expected(const Case& c) {
  return {c.kind, Key{static_cast<std::uint8_t>(c.ascii), static_cast<std::uint8_t>(c.scan)}, {}};
}

constexpr Kind kPress = Kind::Press;
constexpr Kind kText = Kind::AwaitText;
constexpr Kind kIgnore = Kind::Ignore;

TEST(TranslateKeyDown, GivesTheBiosPairs) {
  const std::vector<Case> cases = {
      // Character keys wait for their text; the pair shows what the US layout gives.
      {SDL_SCANCODE_A, kNone, kText, 'a', 30},
      {SDL_SCANCODE_A, kShift, kText, 'A', 30},
      {SDL_SCANCODE_A, kCaps, kText, 'A', 30},
      {SDL_SCANCODE_A, kCaps | kShift, kText, 'a', 30},
      {SDL_SCANCODE_1, kCaps, kText, '1', 2},
      {SDL_SCANCODE_1, kShift, kText, '!', 2},
      {SDL_SCANCODE_0, kNone, kText, '0', 11},
      {SDL_SCANCODE_MINUS, kNone, kText, '-', 12},
      {SDL_SCANCODE_MINUS, kShift, kText, '_', 12},
      {SDL_SCANCODE_EQUALS, kNone, kText, '=', 13},
      {SDL_SCANCODE_EQUALS, kShift, kText, '+', 13},
      {SDL_SCANCODE_Q, kNone, kText, 'q', 16},
      {SDL_SCANCODE_M, kShift, kText, 'M', 50},
      {SDL_SCANCODE_SLASH, kShift, kText, '?', 53},
      {SDL_SCANCODE_APOSTROPHE, kShift, kText, '"', 40},
      // Keys with a fixed character or none.
      {SDL_SCANCODE_ESCAPE, kNone, kPress, 27, 1},
      {SDL_SCANCODE_BACKSPACE, kNone, kPress, 8, 14},
      {SDL_SCANCODE_RETURN, kNone, kPress, 13, 28},
      {SDL_SCANCODE_RETURN, kShift, kPress, 13, 28},
      {SDL_SCANCODE_SPACE, kNone, kPress, 32, 57},
      {SDL_SCANCODE_SPACE, kShift, kPress, 32, 57},
      {SDL_SCANCODE_TAB, kNone, kPress, 9, 15},
      {SDL_SCANCODE_F1, kNone, kPress, 0, 59},
      {SDL_SCANCODE_F2, kNone, kPress, 0, 60},
      {SDL_SCANCODE_F10, kNone, kPress, 0, 68},
      {SDL_SCANCODE_F1, kShift, kPress, 0, 84},
      {SDL_SCANCODE_F4, KMOD_RSHIFT, kPress, 0, 87},
      {SDL_SCANCODE_F10, kShift, kPress, 0, 93},
      {SDL_SCANCODE_F1, kCtrl, kPress, 0, 94},
      {SDL_SCANCODE_F10, KMOD_RCTRL, kPress, 0, 103},
      {SDL_SCANCODE_F1, kAlt, kPress, 0, 104},
      {SDL_SCANCODE_F10, kAlt, kPress, 0, 113},
      {SDL_SCANCODE_HOME, kNone, kPress, 0, 71},
      {SDL_SCANCODE_UP, kNone, kPress, 0, 72},
      {SDL_SCANCODE_PAGEUP, kNone, kPress, 0, 73},
      {SDL_SCANCODE_LEFT, kNone, kPress, 0, 75},
      {SDL_SCANCODE_RIGHT, kNone, kPress, 0, 77},
      {SDL_SCANCODE_END, kNone, kPress, 0, 79},
      {SDL_SCANCODE_DOWN, kNone, kPress, 0, 80},
      {SDL_SCANCODE_PAGEDOWN, kNone, kPress, 0, 81},
      {SDL_SCANCODE_INSERT, kNone, kPress, 0, 82},
      {SDL_SCANCODE_DELETE, kNone, kPress, 0, 83},
      {SDL_SCANCODE_DELETE, kNum, kPress, 0, 83},  // the grey keys ignore NumLock
      {SDL_SCANCODE_HOME, kCtrl, kPress, 0, 119},
      {SDL_SCANCODE_END, kCtrl, kPress, 0, 117},
      // Alt and Ctrl with character keys come from the key itself.
      {SDL_SCANCODE_F, kAlt, kPress, 0, 33},
      {SDL_SCANCODE_F, KMOD_RALT, kPress, 0, 33},
      {SDL_SCANCODE_F, kAlt | kShift, kPress, 0, 33},
      {SDL_SCANCODE_D, kAlt, kPress, 0, 32},
      {SDL_SCANCODE_I, kAlt, kPress, 0, 23},
      {SDL_SCANCODE_J, kAlt, kPress, 0, 36},
      {SDL_SCANCODE_C, kAlt, kPress, 0, 46},
      {SDL_SCANCODE_C, kAlt | kCaps, kPress, 0, 46},
      {SDL_SCANCODE_1, kAlt, kPress, 0, 120},
      {SDL_SCANCODE_A, kCtrl, kPress, 1, 30},
      {SDL_SCANCODE_Z, kCtrl | kShift, kPress, 26, 44},
      // Ctrl with the punctuation keys that have a control character; Ctrl before Shift.
      {SDL_SCANCODE_MINUS, kCtrl, kPress, 31, 12},
      {SDL_SCANCODE_MINUS, kCtrl | kShift, kPress, 31, 12},
      {SDL_SCANCODE_LEFTBRACKET, kCtrl, kPress, 27, 26},
      {SDL_SCANCODE_RIGHTBRACKET, kCtrl, kPress, 29, 27},
      {SDL_SCANCODE_BACKSLASH, kCtrl, kPress, 28, 43},
      {SDL_SCANCODE_2, kCtrl, kPress, 0, 3},
      {SDL_SCANCODE_6, kCtrl, kPress, 30, 7},
      {SDL_SCANCODE_EQUALS, kCtrl, kIgnore, 0, 0},
      {SDL_SCANCODE_ESCAPE, kCtrl, kPress, 27, 1},
      {SDL_SCANCODE_BACKSPACE, kCtrl, kPress, 127, 14},
      {SDL_SCANCODE_RETURN, kCtrl, kPress, 10, 28},
      {SDL_SCANCODE_TAB, kShift, kPress, 0, 15},
      // Alt with Esc, Backspace and Enter exists only for the enhanced read: nothing.
      {SDL_SCANCODE_ESCAPE, kAlt, kIgnore, 0, 0},
      {SDL_SCANCODE_BACKSPACE, kAlt, kIgnore, 0, 0},
      {SDL_SCANCODE_RETURN, kAlt, kIgnore, 0, 0},
      {SDL_SCANCODE_MINUS, kAlt, kPress, 0, 130},
      {SDL_SCANCODE_EQUALS, kAlt, kPress, 0, 131},
      // Keypad: own scan codes; digits with NumLock (or Shift without it).
      {SDL_SCANCODE_KP_MINUS, kNone, kPress, '-', 74},
      {SDL_SCANCODE_KP_PLUS, kNone, kPress, '+', 78},
      {SDL_SCANCODE_KP_ENTER, kNone, kPress, 13, 28},
      {SDL_SCANCODE_KP_MULTIPLY, kNone, kPress, '*', 55},
      {SDL_SCANCODE_KP_DIVIDE, kNone, kPress, '/', 53},
      {SDL_SCANCODE_KP_DIVIDE, kShift, kPress, '/', 53},
      {SDL_SCANCODE_KP_DIVIDE, kCtrl, kIgnore, 0, 0},
      {SDL_SCANCODE_KP_MULTIPLY, kShift, kPress, '*', 55},
      {SDL_SCANCODE_KP_7, kNum, kPress, '7', 71},
      {SDL_SCANCODE_KP_7, kNone, kPress, 0, 71},
      {SDL_SCANCODE_KP_7, kNum | kShift, kPress, 0, 71},
      {SDL_SCANCODE_KP_7, kShift, kPress, '7', 71},
      {SDL_SCANCODE_KP_7, kCtrl, kPress, 0, 119},
      {SDL_SCANCODE_KP_8, kNum, kPress, '8', 72},
      {SDL_SCANCODE_KP_9, kNone, kPress, 0, 73},
      {SDL_SCANCODE_KP_4, kNum, kPress, '4', 75},
      {SDL_SCANCODE_KP_5, kNone, kPress, 0, 76},
      {SDL_SCANCODE_KP_6, kNone, kPress, 0, 77},
      {SDL_SCANCODE_KP_1, kNum, kPress, '1', 79},
      {SDL_SCANCODE_KP_1, kCtrl, kPress, 0, 117},
      {SDL_SCANCODE_KP_2, kNone, kPress, 0, 80},
      {SDL_SCANCODE_KP_3, kNum, kPress, '3', 81},
      {SDL_SCANCODE_KP_0, kNum, kPress, '0', 82},
      {SDL_SCANCODE_KP_0, kNone, kPress, 0, 82},
      {SDL_SCANCODE_KP_PERIOD, kNum, kPress, '.', 83},
      {SDL_SCANCODE_KP_PERIOD, kNone, kPress, 0, 83},
      // Nothing for modifiers, keys the BIOS does not report, and Alt with keypad digits.
      {SDL_SCANCODE_LSHIFT, kShift, kIgnore, 0, 0},
      {SDL_SCANCODE_RALT, kAlt, kIgnore, 0, 0},
      {SDL_SCANCODE_KP_7, kAlt | kNum, kIgnore, 0, 0},
      {SDL_SCANCODE_UP, kAlt, kIgnore, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateKeyDown(c.scancode, c.mods), Expected(c))
        << SDL_GetScancodeName(c.scancode) << " with modifiers 0x" << std::hex << c.mods;
  }
}

TEST(TranslateKeyDown, F9F11AndF12AreTheOperatorsWithAnyModifier) {
  struct OperatorCase {
    SDL_Scancode scancode;
    std::uint16_t mods;
    OperatorAction action;
  };
  const std::vector<OperatorCase> cases = {
      {SDL_SCANCODE_F11, kNone, ToggleFullscreen{}},
      {SDL_SCANCODE_F11, kShift, ToggleFullscreen{}},
      {SDL_SCANCODE_F11, kCtrl, ToggleFullscreen{}},
      {SDL_SCANCODE_F11, kAlt, ToggleFullscreen{}},
      {SDL_SCANCODE_F12, kNone, TakeScreenshot{}},
      {SDL_SCANCODE_F12, kShift, TakeScreenshot{}},
      {SDL_SCANCODE_F12, kCtrl, TakeScreenshot{}},
      {SDL_SCANCODE_F12, kAlt, TakeScreenshot{}},
      // F9 is the reading aids': Shift and Ctrl move the reading line up and down.
      {SDL_SCANCODE_F9, kNone, ToggleReadingAids{}},
      {SDL_SCANCODE_F9, kAlt, ToggleReadingAids{}},
      {SDL_SCANCODE_F9, kShift, MoveMarker{-1}},
      {SDL_SCANCODE_F9, KMOD_RSHIFT | kNum, MoveMarker{-1}},
      {SDL_SCANCODE_F9, kCtrl, MoveMarker{1}},
  };
  for (const OperatorCase& c : cases) {
    EXPECT_EQ(TranslateKeyDown(c.scancode, c.mods), (KeyTranslation{Kind::Operator, {}, c.action}))
        << SDL_GetScancodeName(c.scancode) << " with modifiers 0x" << std::hex << c.mods;
  }
}

// Feeds events as SDL delivers them and collects what comes out: pairs (any other
// input event would fail the test) and the operator's actions.
class CombinerTest : public ::testing::Test {
 protected:
  // Events at `time` (milliseconds); the window may look at SDL's queue any number of
  // times between two of them.
  void Down(SDL_Scancode s, std::uint16_t mods = kNone, bool repeat = false, Uint32 time = 0) {
    combiner.KeyDown(s, mods, repeat, time);
  }
  void Text(const char* utf8, Uint32 time = 0) { combiner.TextInput(utf8, time); }
  static Key K(int ascii, int scan) {
    return Key{static_cast<std::uint8_t>(ascii), static_cast<std::uint8_t>(scan)};
  }

  std::vector<Key> pairs;
  std::vector<OperatorAction> actions;
  KeyCombiner combiner{[this](const InputEvent& e) { pairs.push_back(std::get<KeyPress>(e).key); },
                       [this](const OperatorAction& a) { actions.push_back(a); }};
};

TEST_F(CombinerTest, CharacterKeysTakeTheirTextWithTheKeysScanCode) {
  Down(SDL_SCANCODE_A);
  Text("a");
  Down(SDL_SCANCODE_9, kShift);
  Text("(");
  EXPECT_EQ(pairs, (std::vector<Key>{K('a', 30), K('(', 10)}));
}

TEST_F(CombinerTest, OtherLayoutsKeepThePhysicalKeysScanCode) {
  Down(SDL_SCANCODE_Q);  // the key where a French layout has A
  Text("a");
  Down(SDL_SCANCODE_2);  // where it has é
  Text("\xC3\xA9");
  EXPECT_EQ(pairs, (std::vector<Key>{K('a', 16), K(130, 3)}));
}

TEST_F(CombinerTest, KeysThatGiveTheirPairAtOnceSwallowTheirText) {
  Down(SDL_SCANCODE_SPACE);
  Text(" ");
  Down(SDL_SCANCODE_F, kAlt);
  Text("f");
  Down(SDL_SCANCODE_KP_7, kNum);
  Text("7");
  Down(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(pairs, (std::vector<Key>{K(32, 57), K(0, 33), K('7', 71), K(27, 1)}));
}

TEST_F(CombinerTest, RepeatedKeysGiveOnePairEach) {
  Down(SDL_SCANCODE_X);
  Text("x");
  for (int i = 0; i < 3; ++i) {
    Down(SDL_SCANCODE_X, kNone, true);
    Text("x");
    }
  Down(SDL_SCANCODE_DOWN);
  Down(SDL_SCANCODE_DOWN, kNone, true);
  EXPECT_EQ(pairs, (std::vector<Key>{K('x', 45), K('x', 45), K('x', 45), K('x', 45), K(0, 80),
                                     K(0, 80)}));
}

TEST_F(CombinerTest, ADeadKeyGivesNothingAndTheAccentedLetterOnePair) {
  Down(SDL_SCANCODE_LEFTBRACKET);  // a dead circumflex: no text
  Down(SDL_SCANCODE_E);
  Text("\xC3\xAA");  // ê
  EXPECT_EQ(pairs, (std::vector<Key>{K(136, 18)}));
}

TEST_F(CombinerTest, TextWithoutAKeyUsesTheUsKeysOrScanCodeZero) {
  Text("a\xC3\xA9\xE2\x82\xAC");  // a, é, and € (which CP437 lacks)
  EXPECT_EQ(pairs, (std::vector<Key>{K('a', 30), K(130, 0)}));
}

TEST_F(CombinerTest, OnlyTheFirstCharacterOfATextBelongsToTheKey) {
  Down(SDL_SCANCODE_A);
  Text("ab");
  EXPECT_EQ(pairs, (std::vector<Key>{K('a', 30), K('b', 48)}));
}

TEST_F(CombinerTest, AKeyThatMakesNoTextSwallowsNone) {
  Down(SDL_SCANCODE_RETURN);
  Text("x");  // a text from an input method
  EXPECT_EQ(pairs, (std::vector<Key>{K(13, 28), K('x', 45)}));
}

// A key's text may come in a later look at SDL's queue than its key-down (an input
// method's, or a loaded machine's): it is still the key's, once.
TEST_F(CombinerTest, ATextThatComesLaterStillPairsWithItsKeyOnce) {
  Down(SDL_SCANCODE_SPACE, kNone, false, 100);
  Text(" ", 140);
  Down(SDL_SCANCODE_A, kNone, false, 200);
  Text("a", 260);
  Down(SDL_SCANCODE_2, kNone, false, 300);  // where a French layout has é
  Text("\xC3\xA9", 390);
  EXPECT_EQ(pairs, (std::vector<Key>{K(32, 57), K('a', 30), K(130, 3)}));
}

TEST_F(CombinerTest, TextThatIsNotTheKeysOwnIsTypedText) {
  Down(SDL_SCANCODE_SPACE, kNone, false, 100);
  Text("x", 120);                            // not a blank: an input method's
  Down(SDL_SCANCODE_SPACE, kNone, false, 200);
  Text(" ", 200 + KeyCombiner::kPairing + 1);  // long after: a blank of its own
  Down(SDL_SCANCODE_SPACE, kNone, false, UINT32_MAX - 10);
  Text(" ", 20);  // SDL's millisecond counter went round meanwhile
  EXPECT_EQ(pairs, (std::vector<Key>{K(32, 57), K('x', 45), K(32, 57), K(32, 57), K(32, 57)}));
}

TEST_F(CombinerTest, KeysWithoutTextReachTheProgramAtTheirKeyDown) {
  for (const auto& [scancode, key] : {std::pair{SDL_SCANCODE_F2, K(0, 60)}, std::pair{SDL_SCANCODE_DOWN, K(0, 80)},
                                     std::pair{SDL_SCANCODE_ESCAPE, K(27, 1)},
                                     std::pair{SDL_SCANCODE_SPACE, K(32, 57)}}) {
    pairs.clear();
    Down(scancode);
    EXPECT_EQ(pairs, std::vector<Key>{key}) << SDL_GetScancodeName(scancode);
  }
}

TEST_F(CombinerTest, TheWindowsOwnKeysAreActionsOnceAPressAndNeverPairs) {
  Down(SDL_SCANCODE_F11);
  Text("x");  // not that a text would come, but it must not leak
  Down(SDL_SCANCODE_F11, kNone, true);
  Down(SDL_SCANCODE_F12);
  Down(SDL_SCANCODE_F12, kNone, true);
  Down(SDL_SCANCODE_F9);
  Down(SDL_SCANCODE_F9, kNone, true);
  Down(SDL_SCANCODE_F9, kShift);
  Down(SDL_SCANCODE_F9, kShift, true);  // held, the reading line moves on
  Down(SDL_SCANCODE_F9, kCtrl, true);
  EXPECT_TRUE(pairs.empty());
  EXPECT_EQ(actions, (std::vector<OperatorAction>{ToggleFullscreen{}, TakeScreenshot{},
                                                  ToggleReadingAids{}, MoveMarker{-1},
                                                  MoveMarker{-1}, MoveMarker{1}}));
}

TEST_F(CombinerTest, KeysAfterAnActionStillGiveTheirPairs) {
  Down(SDL_SCANCODE_F12);
  Down(SDL_SCANCODE_A);
  Text("a");
  EXPECT_EQ(pairs, (std::vector<Key>{K('a', 30)}));
  EXPECT_EQ(actions, (std::vector<OperatorAction>{TakeScreenshot{}}));
}

TEST_F(CombinerTest, ModifiersAloneGiveNothing) {
  Down(SDL_SCANCODE_LSHIFT, kShift);
  Down(SDL_SCANCODE_LCTRL, kShift | kCtrl);
  EXPECT_TRUE(pairs.empty());
  EXPECT_TRUE(actions.empty());
}

}  // namespace
}  // namespace marquee
