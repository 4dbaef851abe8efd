file(REMOVE_RECURSE
  "libmarquee_program.a"
)
