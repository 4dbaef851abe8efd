# Empty dependencies file for marquee.
# This may be replaced when dependencies are built.
