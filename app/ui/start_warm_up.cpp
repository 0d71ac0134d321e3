#include "app/ui/start_warm_up.h"

#include "app/ui/tavo.h"
#include "app/ui/window_background.h"

#include <QFont>
#include <QFontMetrics>
#include <QImageReader>
#include <QSqlDatabase>

namespace {

const char* const kConnection = "quillet-warm-up";

} // namespace

StartWarmUp::StartWarmUp() {
    // In the order the window needs them: its form reads pictures at once, it opens the database some 10 ms later and
    // paints its background last.
    loads.reset(QThread::create([] {
        // A picture named *.png is offered to every image plugin before the built-in reader takes it.
        init_pictures();
        QImageReader(QStringLiteral(":/bg/img/logo.png")).canRead();
        // The driver plugin and SQLite itself are loaded with the first connection, and stay loaded after this one.
        if (QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kConnection));
            QSqlDatabase::removeDatabase(QLatin1String(kConnection));
        }
        window_background();
    }));
    // The window measures text while its form is built and styled. Qt 5 measures text on any thread; the database
    // it fills is shared, behind Qt's own lock.
    fonts.reset(QThread::create([] { QFontMetrics(QFont()).height(); }));
    fonts->start();
    loads->start();
}

StartWarmUp::~StartWarmUp() {
    loads->wait();
    fonts->wait();
}
