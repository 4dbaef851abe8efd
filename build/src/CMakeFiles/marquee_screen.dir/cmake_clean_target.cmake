file(REMOVE_RECURSE
  "libmarquee_screen.a"
)
