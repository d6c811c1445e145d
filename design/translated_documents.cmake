# The guide and the manual in every language of po/LINGUAS. Both are written in Danish; po4a
# translates them paragraph by paragraph from the language's catalogue, keeping their markup.
# A paragraph a catalogue lacks stays Danish, as the program's texts do.
find_program(PO4A_TRANSLATE po4a-translate REQUIRED)
find_program(MSGGREP msggrep REQUIRED)
set(STEMNING_PO_FOLDER ${CMAKE_CURRENT_LIST_DIR}/po)
# The languages the program and the page offer besides Danish; a new one reconfigures the build.
file(STRINGS ${STEMNING_PO_FOLDER}/LINGUAS STEMNING_LANGUAGES REGEX "^[a-zA-Z_@]+$")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${STEMNING_PO_FOLDER}/LINGUAS)
set(STEMNING_GUIDE_PICTURES vindue.png savtak.png)

# Writes `output`, the document `master` of po4a's `format` in the language `code`, with the
# catalogue's entries for `source`, where the master stands in the sources. (po4a is given those
# alone: it does not read the contexts the program's own texts have.)
function(stemning_translate_document format source master code output)
    set(po ${STEMNING_PO_FOLDER}/${code}.po)
    get_filename_component(name ${output} NAME)
    set(entries ${CMAKE_CURRENT_BINARY_DIR}/${name}.${code}.po)
    add_custom_command(OUTPUT ${output}
        COMMAND ${MSGGREP} -N ${source} -o ${entries} ${po}
        COMMAND ${PO4A_TRANSLATE} -f ${format} -m ${master} -M UTF-8 -L UTF-8 -p ${entries} -l ${output} -k 0 > /dev/null
        DEPENDS ${master} ${po} VERBATIM)
endfunction()

# The guide in `folder`: Danish at its top, every other language in a folder of its code, with
# the pictures of the window in that language where data/guide/<code>/ has them. Sets
# `files_var` to the guide's files, relative to `folder`.
function(stemning_guide folder files_var)
    set(source ${PROJECT_SOURCE_DIR}/data/guide)
    set(files index.html ${STEMNING_GUIDE_PICTURES})
    foreach(file IN LISTS files)
        configure_file(${source}/${file} ${folder}/${file} COPYONLY)
    endforeach()
    foreach(code IN LISTS STEMNING_LANGUAGES)
        stemning_translate_document(xhtml data/guide/index.html ${source}/index.html ${code} ${folder}/${code}/index.html)
        list(APPEND files ${code}/index.html)
        foreach(picture IN LISTS STEMNING_GUIDE_PICTURES)
            set(own ${source}/${code}/${picture})
            if(NOT EXISTS ${own})
                set(own ${source}/${picture})
            endif()
            configure_file(${own} ${folder}/${code}/${picture} COPYONLY)
            list(APPEND files ${code}/${picture})
        endforeach()
    endforeach()
    set(${files_var} ${files} PARENT_SCOPE)
endfunction()
