include(QuilletWarnings)

# Sanitizers instrument everything, the code of others included.
option(QUILLET_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QUILLET_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz targets (tests/fuzz, clang only): every target of ours gets libFuzzer's coverage feedback and the two
# sanitizers, so a fault deep in a parser is found where it happens.
option(QUILLET_FUZZ "Build the libFuzzer targets" OFF)
if(QUILLET_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

option(QUILLET_SANITIZE_THREADS "Build with ThreadSanitizer" OFF)
if(QUILLET_SANITIZE_THREADS)
    add_compile_options(-fsanitize=thread)
    add_link_options(-fsanitize=thread)
endif()

# Only what a library exports by name is visible from it.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
