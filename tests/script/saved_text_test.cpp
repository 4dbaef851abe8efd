#include "script/saved_text.h"

#include <gtest/gtest.h>

namespace marquee {
namespace {

TEST(SavedText, TellsAChangedTextFromTheSavedOne) {
  TextBuffer text;
  SavedText saved;
  EXPECT_FALSE(saved.ChangedIn(text));  // the blank start
  text[kLastTextLine] = "x";
  EXPECT_TRUE(saved.ChangedIn(text));
  text[kLastTextLine] = "";
  EXPECT_FALSE(saved.ChangedIn(text));  // typed and erased again

  text[11] = "Hello";
  saved.Remember(text);
  EXPECT_FALSE(saved.ChangedIn(text));
  text[11] = "Hellp";
  EXPECT_TRUE(saved.ChangedIn(text));
  text[11] = "Hello";
  text[12] = " ";  // a blank line is all spaces, however it was written
  EXPECT_FALSE(saved.ChangedIn(text));
  text.Blank(1, kBufferEntries);
  EXPECT_TRUE(saved.ChangedIn(text));  // all erased is a change too
  saved.Remember(text);
  EXPECT_FALSE(saved.ChangedIn(text));
  // The frame entries outside the text lines are the editor's, not the text.
  text[kFirstTextLine - 1] = "frame";
  text[kLastTextLine + 1] = "frame";
  EXPECT_FALSE(saved.ChangedIn(text));
}

}  // namespace
}  // namespace marquee
