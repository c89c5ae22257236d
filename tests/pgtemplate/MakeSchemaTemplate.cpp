// The PostgreSQL database every test program's fresh databases are copied
// from, built once for a CTest run instead of once per test program:
//   tamrel-test-template NAME          (re)creates NAME with the shop's schema
//   tamrel-test-template NAME --drop   drops it again
// Without a PostgreSQL server to test on it does nothing (the tests skip
// then), unless TAMREL_TEST_REQUIRE_PG=1 asks for one.
#include "SchemaTemplate.h"
#include "TestShop.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: tamrel-test-template NAME [--drop]\n");
        return 2;
    }
    const QString name = args.at(1);
    DbConfig server;
    QString error;
    bool skip = false;
    if (!TestShop::pgServer(&server, &error, &skip)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return skip ? 0 : 1;
    }
    error = args.contains(QStringLiteral("--drop"))
        ? TestShop::adminExec(server, {QStringLiteral("DROP DATABASE IF EXISTS ") + name})
        : buildSchemaTemplate(server, name);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(error));
        return 1;
    }
    return 0;
}
