#include "host/sdl/audio_library_messages.h"

#ifdef MARQUEE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace marquee {

#ifdef MARQUEE_HAVE_ALSA
namespace {
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

// The program and SDL share one libasound: SDL opens it by its soname, which finds the
// copy this program is linked with, so the handler set here is the one SDL's calls use.
void SilenceAudioLibraryMessages() { snd_lib_error_set_handler(&DropAlsaMessage); }
#else
void SilenceAudioLibraryMessages() {}
#endif

}  // namespace marquee
