#pragma once
// The backend's routes (server/Gateway.h) over HTTP with cpp-httplib.
#include <memory>
#include <string>
#include <thread>

#include "server/Backend.h"
#include "server/Gateway.h"

namespace httplib {
class Server;
}

namespace Server {

struct HttpServerSettings {
    std::string host = "127.0.0.1";
    int port = 0;                        // 0: a free port (see Port())
    size_t threads = 16;                 // worker pool
    size_t maxBodyBytes = 1 << 20;       // larger request bodies answer 413
    int readTimeoutSeconds = 30;
    int keepAliveMaxCount = 100000;      // requests per kept-alive connection
    int keepAliveTimeoutSeconds = 2;     // an idle kept-alive connection closes after this (also bounds Stop)
};

class HttpServer {
public:
    HttpServer(std::shared_ptr<Backend> backend, HttpServerSettings settings);
    ~HttpServer();   // stops
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts serving on a thread of its own; false with a reason when the address is taken.
    bool Start(std::string* error = nullptr);
    // Stops accepting, lets running requests finish, joins. Safe to call twice.
    void Stop();

    int Port() const { return port; }
    std::string Address() const;   // "http://127.0.0.1:8080"
    const Gateway& Routes() const { return gateway; }   // its counts of signed and refused calls

private:
    Gateway gateway;
    HttpServerSettings settings;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
};

}  // namespace Server
