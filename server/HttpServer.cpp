#include "server/HttpServer.h"

#include <httplib.h>

namespace Server {

HttpServer::HttpServer(std::shared_ptr<Backend> b, HttpServerSettings s)
    : gateway(std::move(b)), settings(std::move(s)), server(std::make_unique<httplib::Server>()) {
    auto& svr = *server;
    const size_t threads = settings.threads == 0 ? 1 : settings.threads;
    svr.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Without TCP_NODELAY kept-alive requests wait for delayed acknowledgements.
    svr.set_tcp_nodelay(true);
    svr.set_payload_max_length(settings.maxBodyBytes);
    svr.set_read_timeout(settings.readTimeoutSeconds, 0);
    svr.set_keep_alive_max_count(settings.keepAliveMaxCount);
    svr.set_keep_alive_timeout(settings.keepAliveTimeoutSeconds);

    // Every request goes to the routes as a library-independent exchange.
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        ServiceRequest call;
        call.method = req.method;
        const std::string& target = req.target.empty() ? req.path : req.target;
        auto q = target.find('?');
        call.path = target.substr(0, q);
        if (q != std::string::npos) call.query = target.substr(q + 1);
        for (const auto& [name, value] : req.headers) call.headers.emplace_back(name, value);
        call.body = req.body;
        ServiceReply r = gateway.Handle(call);
        res.status = r.status;
        for (const auto& [name, value] : r.headers) res.set_header(name, value);
        res.set_content(r.body, r.contentType.c_str());
    };
    svr.Get(".*", handle);
    svr.Post(".*", handle);
}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Start(std::string* error) {
    if (thread.joinable()) return true;
    if (settings.port == 0) {
        port = server->bind_to_any_port(settings.host.c_str());
    } else {
        port = server->bind_to_port(settings.host.c_str(), settings.port) ? settings.port : -1;
    }
    if (port <= 0) {
        if (error) *error = "cannot listen on " + settings.host + ":" + std::to_string(settings.port);
        port = 0;
        return false;
    }
    thread = std::thread([this] { server->listen_after_bind(); });
    return true;
}

void HttpServer::Stop() {
    if (!thread.joinable()) return;
    server->stop();
    thread.join();
}

std::string HttpServer::Address() const { return "http://" + settings.host + ":" + std::to_string(port); }

}  // namespace Server
