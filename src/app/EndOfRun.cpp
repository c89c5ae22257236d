/*
 * Ties shutdown to scope exit, so an early return runs it too.
 */
#include "app/EndOfRun.h"

#include "app/Startup.h"
#include "db/ShopDb.h"
#include "db/StationLink.h"

EndOfRun::~EndOfRun()
{
    StationLink::stop();
    Startup::releaseStationNumber();
    shopDb().close();
}
