# Empty dependencies file for marquee_host.
# This may be replaced when dependencies are built.
