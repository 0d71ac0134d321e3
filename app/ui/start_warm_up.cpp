#include "app/ui/start_warm_up.h"

#include "app/ui/tavo.h"

#include <QFont>
#include <QFontMetrics>
#include <QImageReader>

StartWarmUp::StartWarmUp() {
    thread.reset(QThread::create([] {
        // A picture named *.png is offered to every image plugin before the built-in reader takes it.
        init_pictures();
        QImageReader(QStringLiteral(":/bg/img/logo.png")).canRead();
        // Qt 5 measures text on any thread; the database it fills is shared, behind Qt's own lock.
        QFontMetrics(QFont()).height();
    }));
    thread->start();
}

StartWarmUp::~StartWarmUp() { thread->wait(); }
