file(REMOVE_RECURSE
  "libmarquee_host.a"
)
