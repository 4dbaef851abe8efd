# Empty dependencies file for marquee_screen.
# This may be replaced when dependencies are built.
