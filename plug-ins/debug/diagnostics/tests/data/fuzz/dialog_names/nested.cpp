// A string argument in nested parentheses, the last closed a line later.
DisplayContextualHelp(((("a")))
)
