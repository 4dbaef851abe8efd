// The machine, which knows no front-end.
#include "machine/video.h"
#include "host/snapshot/screen_snapshot.h"
