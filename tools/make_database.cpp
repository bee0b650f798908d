// Creates the program's database from its schema script, unless the file
// exists already: an existing database is never overwritten.

#include "common/Database.h"
#include "db/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_database PATH\n");
        return 2;
    }
    const QString path = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    try {
        if (common::createShippedDatabase(path))
            std::printf("Created %s\n", qPrintable(QDir::toNativeSeparators(path)));
        else
            std::printf("%s exists already; left unchanged\n", qPrintable(QDir::toNativeSeparators(path)));
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
