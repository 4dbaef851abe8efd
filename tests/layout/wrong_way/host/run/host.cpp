// The front-end, which never knows the program's screens or its session.
#include "host/bridge/screen_exchange.h"
#include "editor/key_loop.h"
#include "session.h"
