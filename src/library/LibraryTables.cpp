// This shop's copy of the shared book library: the records downloaded from
// the library server, one per code, shared by the stations.
#include "db/Schema.h"

namespace {

const SchemaRegistration libraryTablesRegistration([] {
    TableDef library{QStringLiteral("STOREBKS")};
    library.date(QStringLiteral("CRDATE")).text(QStringLiteral("INTERBKBAR")).text(QStringLiteral("CLASSES"))
        .text(QStringLiteral("ARKS")).text(QStringLiteral("STOREBKBAR")).text(QStringLiteral("SHANGCODE"))
        .text(QStringLiteral("BKName")).text(QStringLiteral("ASERIES")).text(QStringLiteral("PENSTER"))
        .text(QStringLiteral("BKCONCERN"))
        // Volume and price as money columns, like the catalogue's 集數 and 定價.
        .money(QStringLiteral("PORGY")).money(QStringLiteral("MARKSPRICE"))
        .integer(QStringLiteral("REPERTORY")).text(QStringLiteral("BKCREATE"));
    // A code once: a download that meets a code the copy holds counts a repeat.
    library.uniqueIndex({QStringLiteral("INTERBKBAR")});
    library.index({QStringLiteral("CRDATE")});
    Schema::add(library);
});

}  // namespace
