# Makes the Windows program folder complete, as windeployqt would for a Widgets + Sql program: the Qt DLLs the
# program links, the plugins Qt loads at run time in their subfolders (the Windows platform, the Vista style the
# widgets are drawn with under the style sheets, the SQLite driver), Qt's own Russian texts in lang/, and with
# mingw the compiler's runtime DLLs that Qt and the program share.

set(quillet_qt_modules Core Gui Widgets Sql)
set(quillet_qt_plugins QWindowsIntegrationPlugin QWindowsVistaStylePlugin QSQLiteDriverPlugin)
set(quillet_mingw_runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)

# The file of an imported Qt target, in the one configuration a Qt SDK ships.
function(quillet_imported_file target out)
    get_target_property(configurations ${target} IMPORTED_CONFIGURATIONS)
    list(GET configurations 0 configuration)
    get_target_property(location ${target} IMPORTED_LOCATION_${configuration})
    if(NOT location)
        message(FATAL_ERROR "${target} names no file to deploy")
    endif()
    set(${out} "${location}" PARENT_SCOPE)
endfunction()

# Copies SOURCE into the program folder's SUBFOLDER (empty for the folder itself); appends the copy to the list LIST.
function(quillet_deploy_copy source subfolder list)
    get_filename_component(name "${source}" NAME)
    set(target_file "${QUILLET_PROGRAM_DIR}/${subfolder}${name}")
    add_custom_command(OUTPUT "${target_file}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${source}" "${target_file}"
        DEPENDS "${source}"
        COMMENT "Deploying ${subfolder}${name}")
    set(${list} ${${list}} "${target_file}" PARENT_SCOPE)
endfunction()

function(quillet_deploy_qt_beside program)
    set(deployed "")
    foreach(module IN LISTS quillet_qt_modules)
        quillet_imported_file(Qt5::${module} dll)
        quillet_deploy_copy("${dll}" "" deployed)
    endforeach()
    foreach(plugin IN LISTS quillet_qt_plugins)
        quillet_imported_file(Qt5::${plugin} dll)
        get_target_property(kind Qt5::${plugin} QT_PLUGIN_TYPE)
        quillet_deploy_copy("${dll}" "${kind}/" deployed)
    endforeach()

    # The SDK ships no translations. A .qm file is the same on every platform, and Debian's qttranslations5-l10n is
    # built from the same Qt release as the SDK (5.15.8), so its qtbase_ru.qm is copied as it stands.
    find_file(QUILLET_QTBASE_RU_QM qtbase_ru.qm PATHS /usr/share/qt5/translations NO_DEFAULT_PATH
        NO_CMAKE_FIND_ROOT_PATH)
    if(NOT QUILLET_QTBASE_RU_QM)
        message(FATAL_ERROR "qtbase_ru.qm not found in /usr/share/qt5/translations: install qttranslations5-l10n")
    endif()
    quillet_deploy_copy("${QUILLET_QTBASE_RU_QM}" "lang/" deployed)

    # The mingw compiler's runtime DLLs come with their symbols (libstdc++-6.dll is over 20 MB): stripped on the way.
    # An MSVC build relies on the Visual C++ runtime installed on the machine instead.
    if(NOT MINGW)
        set(quillet_mingw_runtime "")
    endif()
    foreach(name IN LISTS quillet_mingw_runtime)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
            OUTPUT_VARIABLE source OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${source}" OR NOT EXISTS "${source}")
            message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${name} is")
        endif()
        get_filename_component(source "${source}" REALPATH)
        set(target_file "${QUILLET_PROGRAM_DIR}/${name}")
        add_custom_command(OUTPUT "${target_file}"
            COMMAND "${CMAKE_STRIP}" --strip-unneeded -o "${target_file}" "${source}"
            DEPENDS "${source}"
            COMMENT "Deploying ${name}")
        list(APPEND deployed "${target_file}")
    endforeach()

    add_custom_target(${program}_deploy ALL DEPENDS ${deployed})
    add_dependencies(${program} ${program}_deploy)
endfunction()
