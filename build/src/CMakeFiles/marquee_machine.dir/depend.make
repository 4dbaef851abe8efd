# Empty dependencies file for marquee_machine.
# This may be replaced when dependencies are built.
