file(REMOVE_RECURSE
  "libmarquee_sdl.a"
)
