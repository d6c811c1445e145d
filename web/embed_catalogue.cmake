# Writes a compiled catalogue into a script the page loads only for that language, also from the
# file system, where it cannot fetch a file: its bytes in hexadecimal, handed to the page.
#   cmake -DCODE=<en> -DCATALOGUE=<en.mo> -DOUTPUT=<catalogues/en.js> -P embed_catalogue.cmake
file(READ ${CATALOGUE} hex HEX)
file(WRITE ${OUTPUT}.new "// The page's texts in \"${CODE}\", compiled by msgfmt; written by embed_catalogue.cmake.\nStemningCatalogueLoaded(\"${CODE}\", \"${hex}\");\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
