#include "server/HttpServer.h"

#include <httplib.h>

#include "server/platform/PlatformServer.h"
#include "wire/platform/Endpoints.h"

namespace Server {

HttpServer::HttpServer(std::shared_ptr<Backend> b, HttpServerSettings s, std::shared_ptr<Platform::PlatformServer> p)
    : backend(std::move(b)), platform(std::move(p)), settings(std::move(s)), server(std::make_unique<httplib::Server>()) {
    auto& svr = *server;
    const size_t threads = settings.threads == 0 ? 1 : settings.threads;
    svr.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Without TCP_NODELAY kept-alive requests wait for delayed acknowledgements.
    svr.set_tcp_nodelay(true);
    svr.set_payload_max_length(settings.maxBodyBytes);
    svr.set_read_timeout(settings.readTimeoutSeconds, 0);
    svr.set_keep_alive_max_count(settings.keepAliveMaxCount);
    svr.set_keep_alive_timeout(settings.keepAliveTimeoutSeconds);

    svr.Post(R"(/2015-03-31/functions/([^/]+)/invocations)",
             [this](const httplib::Request& req, httplib::Response& res) {
                 FunctionReply r = backend->Invoke(req.matches[1].str(), req.body, req.get_param_value("Qualifier"));
                 res.status = r.status;
                 if (r.functionError) res.set_header("X-Amz-Function-Error", "Unhandled");
                 res.set_content(r.body, "application/json");
             });
    if (platform)
        svr.Post(ZeltoExternals::Oskel::BackendPath, [this](const httplib::Request& req, httplib::Response& res) {
            std::string reply;
            res.status = platform->Handle(req.body, reply);
            if (res.status == 200) res.set_content(reply, "application/x-thrift");
        });
    auto statics = [this](const httplib::Request& req, httplib::Response& res) {
        StaticReply r = backend->Static(req.method, req.path, req.body);
        res.status = r.status;
        res.set_content(r.body, r.contentType.c_str());
    };
    svr.Get(".*", statics);
    svr.Post(".*", statics);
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
