# How the shipped binaries are compiled and linked (QUILLET_PACKAGE_FLAGS, on in the main and mingw presets, whose
# builds the packages are made from): hardened, and free of the build's own paths so that two builds of one commit in
# two folders give the same bytes.
#
# On Linux the hardening is Debian's own, as dpkg-buildflags gives it with every feature on: _FORTIFY_SOURCE, the
# strong stack protector, format-string errors, RELRO with immediate binding; Debian's compiler makes position
# independent executables by default. For Windows: ASLR with high-entropy addresses, DEP and the strong stack
# protector, whose runtime (libssp) is linked in so the program folder needs no DLL more; and no link time in a PE
# header: the packaging step writes the commit's time there.
option(QUILLET_PACKAGE_FLAGS "Compile and link as the packages ship: hardened, without the build's paths" OFF)
if(NOT QUILLET_PACKAGE_FLAGS)
    return()
endif()

# Source files are named from the source folder, generated ones from a folder called "build", whatever the folders'
# real names: in __FILE__, in debug information and in the debug symbols shipped beside the packages. GCC tries the
# last map first, so the build folder (often inside the source folder) wins for what lies in it. (The Windows
# stage's Qt SDK lies in each build folder, so its headers are named the same from either build, and its import
# libraries' paths, by which the linker orders the import table, are spelled the same.)
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")

if(MINGW)
    add_compile_options(-fstack-protector-strong)
    add_link_options(LINKER:--dynamicbase,--nxcompat,--high-entropy-va LINKER:--no-insert-timestamp)
    # After every object, and by its file name: the compiler's own -lssp would take the import library of
    # libssp-0.dll.
    string(APPEND CMAKE_C_STANDARD_LIBRARIES " -l:libssp.a")
    string(APPEND CMAKE_CXX_STANDARD_LIBRARIES " -l:libssp.a")
    return()
endif()

find_program(QUILLET_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT QUILLET_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "QUILLET_PACKAGE_FLAGS needs dpkg-buildflags (Debian package dpkg-dev)")
endif()
# quillet_debian_flags(VARIABLE OUT): that flag variable of Debian's, as a list. Its own path map is left out: it
# would name the folder cmake runs in, where the maps above name the two folders that matter.
function(quillet_debian_flags variable out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
            "${QUILLET_DPKG_BUILDFLAGS}" --get ${variable}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${variable} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()
quillet_debian_flags(CPPFLAGS cppflags)
quillet_debian_flags(CFLAGS cflags)
quillet_debian_flags(CXXFLAGS cxxflags)
quillet_debian_flags(LDFLAGS ldflags)
add_compile_options(${cppflags} "$<$<COMPILE_LANGUAGE:C>:${cflags}>" "$<$<COMPILE_LANGUAGE:CXX>:${cxxflags}>")
add_link_options(${ldflags})
