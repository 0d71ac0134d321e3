// Restores two backups in turn, without end, on the database of a config folder; its test kills it at random
// moments. restore_loop CONFIG_FOLDER BACKUP_A BACKUP_B
#include "app/store/backup_file.h"
#include "app/store/database.h"

#include <QCoreApplication>
#include <QSqlDatabase>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: restore_loop CONFIG_FOLDER BACKUP_A BACKUP_B\n");
        return 2;
    }
    const QString config = QString::fromLocal8Bit(argv[1]);
    const QString backups[] = {QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
    QSqlDatabase db;
    if (quillet::store::open_database(db, config) != 0) {
        return 1;
    }
    // Told once, so the test knows the killing can begin.
    std::fputs("running\n", stdout);
    std::fflush(stdout);
    for (unsigned round = 0;; ++round) {
        quillet::store::restore_backup(db, config, backups[round % 2]);
    }
}
