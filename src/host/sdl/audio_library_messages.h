// SDL's ALSA audio driver loads libasound, whose default error handler writes a line to
// standard error for every failed step of opening a device. On a machine without a
// sound card that is eight lines at every start, about a condition the program handles
// (beeps are then dropped). The program says itself what matters, so ALSA's own
// messages are turned off before SDL's audio starts.
#pragma once

namespace marquee {

// Replaces libasound's error handler with one that drops the messages. Has no effect
// in a build without ALSA.
void SilenceAudioLibraryMessages();

}  // namespace marquee
