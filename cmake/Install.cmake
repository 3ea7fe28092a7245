# cmake --install: the program with its manuals, a launcher on the PATH with
# its manual page, the copyright and change log, and the desktop entry, icon
# and document type that let a file manager open .lmr documents in Lumora.

include(GNUInstallDirs)

# Help opens the manual beside the executable, so the program and its manuals
# share a private folder and the PATH gets a link to the program.
set(LUMORA_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/lumora)

# Qt comes from the system, so the installed program needs no run path of its
# own (qt_standard_project_setup would otherwise ask for one).
set_target_properties(lumora PROPERTIES INSTALL_RPATH "")
install(TARGETS lumora RUNTIME DESTINATION ${LUMORA_PROGRAM_DIR})
install(FILES ${PROJECT_BINARY_DIR}/manual_eng.pdf ${PROJECT_BINARY_DIR}/manual_chs.pdf
    DESTINATION ${LUMORA_PROGRAM_DIR})

file(RELATIVE_PATH LUMORA_LINK_TARGET
    /${CMAKE_INSTALL_BINDIR} /${LUMORA_PROGRAM_DIR}/lumora)
install(CODE "
    set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bindir}\")
    message(STATUS \"Installing: \${bindir}/lumora -> ${LUMORA_LINK_TARGET}\")
    file(CREATE_LINK \"${LUMORA_LINK_TARGET}\" \"\${bindir}/lumora\" SYMBOLIC)
")

# The manual page and the change log are compressed as Debian's policy asks:
# gzip at its best, without a name or time stamp, so every build of the same
# text gives the same bytes.
configure_file(${PROJECT_SOURCE_DIR}/packaging/lumora.1.in ${PROJECT_BINARY_DIR}/lumora.1 @ONLY)
set(LUMORA_COMPRESSED_DOCS "")
foreach(text ${PROJECT_BINARY_DIR}/lumora.1 ${PROJECT_SOURCE_DIR}/packaging/changelog)
    get_filename_component(name ${text} NAME)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${name}.gz
        COMMAND gzip -9 -n -c ${text} > ${PROJECT_BINARY_DIR}/${name}.gz
        DEPENDS ${text}
        VERBATIM)
    list(APPEND LUMORA_COMPRESSED_DOCS ${PROJECT_BINARY_DIR}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${LUMORA_COMPRESSED_DOCS})

install(FILES ${PROJECT_BINARY_DIR}/lumora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The folder is named after the package, in lower case like the program.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumora)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/lumora.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lumora-mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME lumora.xml)
install(FILES ${PROJECT_SOURCE_DIR}/images/lumora.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
install(FILES ${PROJECT_SOURCE_DIR}/images/lumora.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/mimetypes RENAME application-x-lumora.png)

# A direct install (no DESTDIR staging for a package) refreshes the desktop's
# caches so the new type and entry take effect at once; packages leave that
# to their install triggers.
install(CODE "
    if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
        find_program(LUMORA_UPDATE_MIME update-mime-database)
        if(LUMORA_UPDATE_MIME)
            execute_process(COMMAND \${LUMORA_UPDATE_MIME} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/mime\")
        endif()
        find_program(LUMORA_UPDATE_DESKTOP update-desktop-database)
        if(LUMORA_UPDATE_DESKTOP)
            execute_process(COMMAND \${LUMORA_UPDATE_DESKTOP} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
        endif()
    endif()
")

# Everything the rules above install, for a build that makes only the
# package.
add_custom_target(package_contents)
add_dependencies(package_contents lumora manuals compressed_docs)
