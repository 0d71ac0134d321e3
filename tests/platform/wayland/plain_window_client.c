/* A Wayland client with one plain window, for the foreground tests: built twice under two names, so that the
 * compositor shows windows of two different executables. The window's app_id and title are the name it was built
 * under (QUILLET_TEST_CLIENT_NAME); it draws one colour and stays until it is killed or the compositor goes. It
 * prints "mapped" on standard output once its first frame is on the screen. */
#define _GNU_SOURCE
#include "xdg-shell-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

/* The window keeps this size whatever the compositor suggests. With four bytes a pixel a row is
   1280 bytes and the whole buffer 256000. */
enum { width = 320, height = 200 };

/* These are static because the listeners get NULL as their data. on_global fills the first three;
   main makes the surface and the buffer once it has them. */
static struct wl_compositor* compositor;
static struct wl_shm* shm;
static struct xdg_wm_base* wm_base;
static struct wl_surface* surface;
static struct wl_buffer* buffer;
/* Set by on_surface_configure; main's first dispatch loop runs until then. */
static int configured;

static void on_global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                      uint32_t version) {
    (void)data;
    (void)version;
    /* A global is matched by its interface name. One that is not announced leaves its pointer
       NULL, which main checks before it uses any of them. */
    if (strcmp(interface, wl_compositor_interface.name) == 0) {
        compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
    } else if (strcmp(interface, wl_shm_interface.name) == 0) {
        shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
        wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    }
}

/* Nothing is done here, but libwayland needs a function in the slot to deliver the event. */
static void on_global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};

static void on_ping(void* data, struct xdg_wm_base* base, uint32_t serial) {
    (void)data;
    /* The pong must carry the ping's serial, or the compositor may take the client for hung. */
    xdg_wm_base_pong(base, serial);
}

static const struct xdg_wm_base_listener wm_base_listener = {on_ping};

static void on_surface_configure(void* data, struct xdg_surface* xdg_surface, uint32_t serial) {
    (void)data;
    /* xdg-shell wants the configure acknowledged before the commit that answers it, and no buffer
       attached before the first one. A later configure commits the same buffer again. */
    xdg_surface_ack_configure(xdg_surface, serial);
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage(surface, 0, 0, width, height);
    wl_surface_commit(surface);
    configured = 1;
}

static const struct xdg_surface_listener surface_listener = {on_surface_configure};

static void on_toplevel_configure(void* data, struct xdg_toplevel* toplevel, int32_t w, int32_t h,
                                  struct wl_array* states) {
    (void)data;
    (void)toplevel;
    (void)w;
    (void)h;
    (void)states;
}

static void on_toplevel_close(void* data, struct xdg_toplevel* toplevel) {
    (void)data;
    (void)toplevel;
    exit(0);
}

/* Events that later versions added stay NULL here; wm_base is bound at version 1, so they are not
   sent. */
static const struct xdg_toplevel_listener toplevel_listener = {.configure = on_toplevel_configure,
                                                               .close = on_toplevel_close};

static struct wl_buffer* make_buffer(uint32_t colour) {
    const int stride = width * 4;
    const int size = stride * height;
    const int fd = memfd_create("quillet-test-client", MFD_CLOEXEC);
    /* A new memfd is empty. Without the ftruncate, writing to the mapping would raise SIGBUS. */
    if (fd < 0 || ftruncate(fd, size) != 0) {
        perror("test client: memfd");
        exit(1);
    }
    uint32_t* pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        perror("test client: mmap");
        exit(1);
    }
    for (int i = 0; i < width * height; ++i) {
        pixels[i] = colour;
    }
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    struct wl_buffer* made = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    /* The buffer keeps the pool's memory alive, so pool and descriptor can go at once. */
    wl_shm_pool_destroy(pool);
    close(fd);
    return made;
}

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "test client: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    /* The round trip returns after the registry's first announcements have run through on_global. */
    wl_display_roundtrip(display);
    if (compositor == NULL || shm == NULL || wm_base == NULL) {
        fprintf(stderr, "test client: the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
        return 1;
    }
    xdg_wm_base_add_listener(wm_base, &wm_base_listener, NULL);
    buffer = make_buffer(QUILLET_TEST_CLIENT_COLOUR);
    surface = wl_compositor_create_surface(compositor);
    struct xdg_surface* xdg_surface = xdg_wm_base_get_xdg_surface(wm_base, surface);
    xdg_surface_add_listener(xdg_surface, &surface_listener, NULL);
    struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg_surface);
    xdg_toplevel_add_listener(toplevel, &toplevel_listener, NULL);
    xdg_toplevel_set_app_id(toplevel, QUILLET_TEST_CLIENT_NAME);
    xdg_toplevel_set_title(toplevel, QUILLET_TEST_CLIENT_NAME);
    /* This commit has no buffer: it asks for the first configure, whose handler attaches one. */
    wl_surface_commit(surface);
    while (!configured && wl_display_dispatch(display) >= 0) {
    }
    /* Returns once the compositor has handled the commit made in the configure handler, so
       "mapped" is not printed too early. */
    wl_display_roundtrip(display);
    printf("mapped\n");
    /* Standard output is fully buffered on a pipe; without the flush a waiting test would not see
       the line. */
    fflush(stdout);
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
