#pragma once
// Lets one copy of the program run at a time: the first copy holds a 1-byte shared-memory segment under a fixed
// key, and a later copy that cannot create it ends quietly.

#include <QSharedMemory>
#include <QString>

class SingleInstanceGuard {
public:
    static QString key() { return QStringLiteral("velkor_mouse_run_protect3"); }

    SingleInstanceGuard() : segment(key()) {}

    // true when this process is now the only running instance.
    bool acquire();
    void release() { segment.detach(); }

private:
    QSharedMemory segment;
};
