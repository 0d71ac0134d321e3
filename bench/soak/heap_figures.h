#pragma once
// What a process holds of its memory, to tell a leak from the allocator's keeping: the resident set, and the bytes
// its heap hands out now (in use) against what the heap holds from the system, over every arena. A leak grows what
// is in use; arenas that keep freed memory grow only what is held, and level off.

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quillet::soak {

struct HeapFigures {
    long in_use_kb = -1; // handed out by malloc and not freed, mmap'd blocks included
    long held_kb = -1;   // taken from the system by every arena, and the mmap'd blocks
};

// Read from malloc_info(): its last <system type="current"> and the totals after the arenas are the whole heap's.
// -1 in both when it cannot be read.
inline HeapFigures heap_figures() {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (out == nullptr) {
        std::fprintf(stderr, "cannot take the heap's figures: %s\n", std::strerror(errno));
        return {};
    }
    const bool read = malloc_info(0, out) == 0;
    std::fclose(out);
    HeapFigures figures;
    const std::string info = read ? std::string(text, size) : std::string();
    std::free(text);
    const std::size_t arenas_end = info.rfind("</heap>");
    if (arenas_end == std::string::npos) {
        std::fprintf(stderr, "malloc_info gave no heap\n");
        return figures;
    }
    const auto total = [&](const char* tag) -> long {
        const std::size_t at = info.find(tag, arenas_end);
        if (at == std::string::npos) {
            return -1;
        }
        const std::size_t value = info.find("size=\"", at);
        return value == std::string::npos ? -1 : std::atol(info.c_str() + value + 6);
    };
    const long fast_free = total("<total type=\"fast\"");
    const long rest_free = total("<total type=\"rest\"");
    const long mmapped = total("<total type=\"mmap\"");
    const long system = total("<system type=\"current\"");
    if (fast_free < 0 || rest_free < 0 || mmapped < 0 || system < 0) {
        std::fprintf(stderr, "malloc_info's totals were not where expected\n");
        return figures;
    }
    figures.held_kb = (system + mmapped) / 1024;
    figures.in_use_kb = (system - fast_free - rest_free + mmapped) / 1024;
    return figures;
}

} // namespace quillet::soak
