#pragma once

#include <httplib.h>

#include <string>
#include <thread>

// The stand-in's one HTTP server, which the store, the identity provider and the advert network
// add their routes to before it starts.
class StandinServer {
public:
    StandinServer();
    ~StandinServer();

    httplib::Server& Routes() { return server; }
    // Listens on `host`:`port` (0: any free port) and answers the port; throws when it cannot.
    int Start(const std::string& host, int port);
    void Stop();

private:
    httplib::Server server;
    std::thread serving;
};
