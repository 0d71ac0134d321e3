#include "app/ui/single_instance.h"

bool SingleInstanceGuard::acquire() {
    // On Unix a segment outlives a crashed owner. Attaching and detaching once removes such an orphan (it goes
    // when its last attachment does), while the segment of a live instance keeps that instance's attachment.
    {
        QSharedMemory probe(key());
        if (probe.attach()) {
            probe.detach();
        }
    }
    return segment.create(1, QSharedMemory::ReadWrite);
}
