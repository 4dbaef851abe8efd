src/CMakeFiles/marquee_sdl.dir/host/sdl/placeholder.cpp.o: \
 /work/main/src/host/sdl/placeholder.cpp /usr/include/stdc-predef.h
