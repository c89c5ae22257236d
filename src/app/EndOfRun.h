#pragma once
// The end of a run, in order, before main returns (the program's and the
// headless station's): the station's link threads joined with their
// connections (db/StationLink), the station number given back and its heartbeat
// joined, then the station's connection to the shop database closed. Qt's
// connections and the SQLite library's handles go with Qt after main, so
// nothing of the shop database may be left open for the program's exit
// handlers (a handle used there after Qt closed it hangs or crashes the
// ending process). Background jobs end inside the event loop
// (BackgroundJob::run stops and joins its work when the loop is told to
// quit), so none is left when this runs.
//
//     QApplication app(argc, argv);
//     SingleInstance instance;   // given up last
//     EndOfRun end;              // runs before instance and app go
//     ...
//     return app.exec();

class EndOfRun {
public:
    EndOfRun() = default;
    ~EndOfRun();
    EndOfRun(const EndOfRun &) = delete;
    EndOfRun &operator=(const EndOfRun &) = delete;
};
