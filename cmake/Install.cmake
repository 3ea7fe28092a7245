# cmake --install: the program with its manuals, a launcher on the PATH, and
# the desktop entry, icon and document type that let a file manager open
# .lmr documents in Lumora.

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
