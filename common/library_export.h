#pragma once
// Marks a function a library exports by its plain, undecorated name with the C calling convention.

#if defined(_WIN32)
#define QUILLET_EXPORT extern "C" __declspec(dllexport)
#define QUILLET_CDECL __cdecl
#else
#define QUILLET_EXPORT extern "C" __attribute__((visibility("default")))
#define QUILLET_CDECL
#endif
