// The schema check on whatever file stands at the database's place (a restored backup, another program's file):
// any bytes, opened read-only as SQLite, checked, and left exactly as they were.
#include "app/store/schema_check.h"
#include "tests/fuzz/fuzz_support.h"

#include <QSqlDatabase>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quillet::fuzz::ensure_application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillet;
    const QByteArray bytes = fuzz::bytes_of(data, size);
    const QString path = fuzz::write_input(QStringLiteral("checked.sqlite"), bytes);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("checked"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            const store::SchemaVerdict verdict = store::check_database_schema(db);
            fuzz::broken(verdict.sound() == (verdict.fault == store::SchemaFault::none), "a verdict says one thing");
            fuzz::broken(verdict == store::check_database_schema(db), "a second check says the same");
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("checked"));
    fuzz::broken(fuzz::read_whole(path) == bytes, "the check changes nothing in the file");
    return 0;
}
