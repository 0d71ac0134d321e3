#include "app/ui/single_instance.h"

namespace {

// On Unix a segment outlives a crashed owner. Attaching and detaching once removes such an orphan (it goes when its
// last attachment does), while a live instance keeps its own attachment. True when the orphan is now gone.
bool clear_orphan() {
    QSharedMemory probe(SingleInstanceGuard::key());
    if (!probe.attach()) {
        return false;
    }
    probe.detach();
    QSharedMemory check(SingleInstanceGuard::key());
    if (check.attach()) {
        check.detach();
        return false;
    }
    return true;
}

} // namespace

bool SingleInstanceGuard::acquire() {
    clear_orphan();
    // A fresh key file can map to the key of another orphan, so a refusal is looked into a few times.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (segment.create(1, QSharedMemory::ReadWrite)) {
            return true;
        }
        if (segment.error() != QSharedMemory::AlreadyExists || !clear_orphan()) {
            return false;
        }
    }
    return false;
}
