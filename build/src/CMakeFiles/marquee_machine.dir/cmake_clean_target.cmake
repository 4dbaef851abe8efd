file(REMOVE_RECURSE
  "libmarquee_machine.a"
)
