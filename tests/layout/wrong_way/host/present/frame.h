// A presentation that reaches up into the program's real-time run.
#pragma once
#include "host/present/other.h"
#include "host/run/real_time_host.h"
