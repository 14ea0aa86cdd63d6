#pragma once
// A real HTTP server on 127.0.0.1 (a free port) for tests of what the game downloads and posts. It
// serves one connection at a time from its own thread: a handler gives each request's answer, or
// holds the connection open and silent until the server stops. Also finds a port nobody listens
// on, for refused connections.
//
//   testsupport::LoopbackHttpServer server(200, R"({"MainMenuB":"false"})");  // every request
//   client.get(server.url("/ads-config.json"), ...);
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackHttpServer {
public:
    struct Request {
        std::string path;
        std::string head;  // the request line and the headers
        std::string body;
    };
    struct Reply {
        std::string bytes;  // sent as they are, then the connection is closed
        bool hold = false;  // send nothing and keep the connection open until the server stops
    };
    using Handler = std::function<Reply(const Request&)>;
    enum class Mode { Answer, NeverAnswer };

    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listenFd_ < 0) throw std::runtime_error("loopback server: no socket");
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr = loopback();
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0)
            throw std::runtime_error("loopback server: cannot listen");
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (::pipe(stopPipe_) != 0) throw std::runtime_error("loopback server: no pipe");
        thread_ = std::thread([this] { serve(); });
    }
    // Every request answered with `status` and the JSON document `body`, or never answered.
    LoopbackHttpServer(int status, std::string body, Mode mode = Mode::Answer)
        : LoopbackHttpServer([status, body = std::move(body), mode](const Request&) {
              if (mode == Mode::NeverAnswer) return Reply{"", true};
              return Reply{answer(std::to_string(status) + " Status", body, "Content-Type: application/json\r\n")};
          }) {}
    ~LoopbackHttpServer() {
        char c = 1;
        (void)!::write(stopPipe_[1], &c, 1);
        thread_.join();
        for (int fd : held_) ::close(fd);
        ::close(listenFd_);
        ::close(stopPipe_[0]);
        ::close(stopPipe_[1]);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = "/ads-config.json") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Requests read so far (answered or held).
    int requests() const { return requests_; }

    // An HTTP/1.1 answer with its length and "Connection: close"; `status` as "200 OK".
    static std::string answer(const std::string& status, const std::string& body, const std::string& headers = "") {
        return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    // A loopback port with no listener: connecting to it is refused.
    static int unusedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr = loopback();
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    static sockaddr_in loopback() {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return addr;
    }

    // Waits for `fd` to be readable; false when the server is being stopped.
    bool waitReadable(int fd) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents) return false;
            if (fds[0].revents) return true;
        }
    }

    // Reads more of the request into `into`; false when the client hung up or the server stops.
    bool readMore(int fd, std::string& into) {
        if (!waitReadable(fd)) return false;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        into.append(buf, static_cast<size_t>(n));
        return true;
    }

    void serve() {
        while (waitReadable(listenFd_)) {
            const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            if (handle(client))
                held_.push_back(client);
            else
                ::close(client);
        }
    }

    // True when the handler holds the connection.
    bool handle(int fd) {
        std::string request;
        size_t headEnd;
        while ((headEnd = request.find("\r\n\r\n")) == std::string::npos)
            if (!readMore(fd, request)) return false;
        Request r;
        r.head = request.substr(0, headEnd);
        r.body = request.substr(headEnd + 4);
        size_t contentLength = 0;
        if (auto p = r.head.find("Content-Length: "); p != std::string::npos)
            contentLength = std::stoul(r.head.substr(p + 16));
        while (r.body.size() < contentLength)
            if (!readMore(fd, r.body)) return false;
        r.path = r.head.substr(r.head.find(' ') + 1);
        r.path = r.path.substr(0, r.path.find(' '));
        ++requests_;
        const Reply reply = handler_(r);
        if (reply.hold) return true;
        send(fd, reply.bytes);
        return false;
    }

    static void send(int fd, const std::string& data) {
        size_t off = 0;
        while (off < data.size()) {
            const ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return;  // the client gave up, as it should for oversized answers
            off += static_cast<size_t>(n);
        }
    }

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    int stopPipe_[2] = {-1, -1};
    std::atomic<int> requests_{0};
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace testsupport
