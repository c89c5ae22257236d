#include "app/EndOfRun.h"

#include "app/Startup.h"
#include "db/ShopDb.h"

EndOfRun::~EndOfRun()
{
    Startup::releaseStationNumber();
    shopDb().close();
}
