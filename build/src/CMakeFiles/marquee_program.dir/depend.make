# Empty dependencies file for marquee_program.
# This may be replaced when dependencies are built.
