/*
 * Gives a test a real TCP peer: the constructor listens on a free loopback port and starts one
 * thread, which takes connections one after another, reads the request head, counts it and then
 * replies or keeps the socket silent. The test builds its address from url() and may read
 * requests() at any time. The stop flag and the counter are shared between the running threads, so
 * both are atomic.
 */
#pragma once
// A real HTTP server on the loopback interface for tests of the configuration download: it
// answers every request with one status and body, or accepts and never answers. Also finds a
// port nobody listens on, for refused connections.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    enum class Mode { Answer, NeverAnswer };

    LoopbackHttpServer(int status, std::string body, Mode mode = Mode::Answer)
        : status_(status), body_(std::move(body)), mode_(mode) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) throw std::runtime_error("socket failed");
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so servers running side by side do not
        // collide; getsockname() below reads back the number.
        addr.sin_port = 0;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0)
            throw std::runtime_error("bind/listen failed");
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, because serve() uses the listening socket at once. Clients may connect
        // even before the thread runs, as the backlog holds them.
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackHttpServer() {
        // The thread must have ended before the sockets are closed, since it polls fd_ and adds to
        // held_ without a lock.
        stop_ = true;
        thread_.join();
        for (int c : held_) ::close(c);
        ::close(fd_);
    }
    // The thread holds `this` and the object owns its sockets, so a copy would close them twice.
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = "/ads-config.json") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }

    // A loopback port with no listener: connecting to it is refused.
    static int unusedPort() {
        // The socket is bound to get a number but never listens, and the number is read before the
        // socket is closed.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms limit lets the loop look at stop_ again; a plain accept() would block and
            // hold up the destructor's join.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            readRequest(c);
            // Counted before the reply goes out, so a client that has its answer already finds
            // itself in requests().
            ++requests_;
            if (mode_ == Mode::NeverAnswer) {
                held_.push_back(c);  // kept open and silent until the server stops
                continue;
            }
            const std::string reply =
                "HTTP/1.1 " + std::to_string(status_) + " Status\r\n" +
                "Content-Type: application/json\r\nContent-Length: " + std::to_string(body_.size()) +
                "\r\nConnection: close\r\n\r\n" + body_;
            size_t sent = 0;
            while (sent < reply.size()) {
                // send() may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a
                // client that has gone into an error return instead of a signal that would end the
                // test process.
                ssize_t n = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(c);
        }
    }
    void readRequest(int c) {
        std::string got;
        char buf[1024];
        // The blank line ends the request head. Searching all the text so far finds it even when
        // it is split between two reads.
        while (got.find("\r\n\r\n") == std::string::npos) {
            pollfd p{c, POLLIN, 0};
            // A client that stays silent for a second is given up on, so it cannot block the only
            // thread for ever.
            if (::poll(&p, 1, 1000) <= 0) return;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            got.append(buf, static_cast<size_t>(n));
        }
    }

    int status_;
    std::string body_;
    Mode mode_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::vector<int> held_;
    std::thread thread_;
};
