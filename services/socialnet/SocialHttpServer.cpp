/*
 * Carries HTTP requests to SocialService and its answers back. The JsonHttpServer calls route,
 * which copies the request into a SocialRequest, lets the service handle it, and writes status,
 * body and content type to the response.
 */
#include "services/socialnet/SocialHttpServer.h"

#include <httplib.h>

#include <exception>

#include "services/socialnet/SocialAnswerEncode.h"

namespace zc::social {

namespace {

// The texts are matched to the fields of http::Refusals by position, so their order matters.
http::Refusals refusals() {
    return {encodeRefusal(SocialError::BodyTooLarge, "the body is longer than the service takes"),
            encodeRefusal(SocialError::NotFound, "no such route"),
            encodeRefusal(SocialError::StorageFailure, "the service failed; try again later"),
            encodeRefusal(SocialError::MalformedBody, "the request could not be read")};
}

}  // namespace

std::string publicBaseFor(const std::string& bindAddress, std::uint16_t port) {
    std::string host = bindAddress;
    if (host == "0.0.0.0") host = "127.0.0.1";
    if (host == "::") host = "::1";
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return "http://" + host + ":" + std::to_string(port);
}

SocialHttpServer::SocialHttpServer(const SocialService& service, Log::Sink log)
    : service_(service),
      log_(std::move(log)),
      server_(kMaxBodyBytes, refusals(),
              [this](const httplib::Request& request, httplib::Response& response) {
                  route(request, response);
              }) {}

void SocialHttpServer::route(const httplib::Request& request, httplib::Response& response) const {
    SocialRequest in;
    in.method = request.method;
    in.path = request.path;
    for (const auto& [key, value] : request.params) in.query.emplace_back(key, value);
    in.authorization = request.get_header_value("Authorization");
    in.body = request.body;
    in.address = request.remote_addr;
    in.peer = http::peerOf(request);
    SocialAnswer out;
    try {
        out = service_.handle(in);
    } catch (const std::exception& e) {
        // The exception's own text goes to the log alone; the client gets a fixed message with
        // status 503.
        if (log_) log_(LogLevel::Error, "social: a request from " + in.peer + " failed: " + e.what());
        out = {503, encodeRefusal(SocialError::StorageFailure, "the service failed; try again later")};
    }
    if (log_) log_(LogLevel::Debug, in.method + " from " + in.peer + " -> " + std::to_string(out.status));
    response.status = out.status;
    response.set_content(out.body, out.contentType);
}

}  // namespace zc::social
