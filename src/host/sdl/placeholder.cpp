// SDL front-end: see sdl_host.h
