# Images and translation catalogues, compiled into lumora_core.

file(GLOB LUMORA_IMAGES CONFIGURE_DEPENDS
    RELATIVE ${PROJECT_SOURCE_DIR}/images ${PROJECT_SOURCE_DIR}/images/*.png)
list(TRANSFORM LUMORA_IMAGES PREPEND ${PROJECT_SOURCE_DIR}/images/)
qt_add_resources(lumora_core "lumora_images"
    PREFIX "/images"
    BASE ${PROJECT_SOURCE_DIR}/images
    FILES ${LUMORA_IMAGES})

set(LUMORA_TS_FILES
    ${PROJECT_SOURCE_DIR}/i18n/lumora_en.ts
    ${PROJECT_SOURCE_DIR}/i18n/lumora_zh_CN.ts)
set_source_files_properties(${LUMORA_TS_FILES}
    PROPERTIES OUTPUT_LOCATION ${PROJECT_BINARY_DIR}/i18n)
qt_add_lrelease(lumora_core
    TS_FILES ${LUMORA_TS_FILES}
    QM_FILES_OUTPUT_VARIABLE LUMORA_QM_FILES)

# Qt 6's qt_zh_CN.qm only names other catalogues and cannot be loaded from
# resources, so the base catalogue itself is compiled in under the name the
# program looks for.
find_file(QTBASE_ZH_CN_QM qtbase_zh_CN.qm
    PATHS /usr/share/qt6/translations ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}
    NO_DEFAULT_PATH)
if(NOT QTBASE_ZH_CN_QM)
    message(FATAL_ERROR "qtbase_zh_CN.qm not found: install qt6-translations-l10n")
endif()
configure_file(${QTBASE_ZH_CN_QM} ${PROJECT_BINARY_DIR}/i18n/qt/qt_zh_CN.qm COPYONLY)

qt_add_resources(lumora_core "lumora_i18n"
    PREFIX "/i18n"
    BASE ${PROJECT_BINARY_DIR}/i18n
    FILES ${LUMORA_QM_FILES} ${PROJECT_BINARY_DIR}/i18n/qt/qt_zh_CN.qm)
