# Empty dependencies file for marquee_sdl.
# This may be replaced when dependencies are built.
