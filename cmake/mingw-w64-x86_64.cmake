# Cross-build for 64-bit Windows with mingw-w64; the test executables run under Wine.
#   cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake [-DCMAKE_PREFIX_PATH=<Qt for mingw>]
# Without a Qt 5 for Windows in CMAKE_PREFIX_PATH only engine.dll and hooklet.dll are built.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The -posix compilers carry std::thread and std::mutex; the -win32 ones do not, and Qt for mingw is built with them.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Windows headers, libraries and packages come from the mingw folder and from the Qt SDKs named in CMAKE_PREFIX_PATH
# (a prefix outside the roots would not be searched at all); programs such as moc, rcc and sqlite3 are the build
# machine's.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# try_compile projects read this file again and need the same roots.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CMAKE_PREFIX_PATH)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
