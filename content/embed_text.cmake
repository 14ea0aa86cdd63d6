# Writes the text of IN to OUT as a C++ raw string literal.
file(READ ${IN} text)
file(WRITE ${OUT} "R\"embedded_text(${text})embedded_text\"\n")
