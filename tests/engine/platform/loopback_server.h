/*
 * Listens on a loopback socket and answers from a worker thread until the object is destroyed.
 * Control runs from serve() through handle(), which collects one whole request, to respond(),
 * which picks the reply by path. Each wait for input goes through waitReadable(), which also
 * watches a pipe; a byte written there by the destructor ends whatever wait the thread is in. The
 * test's thread shares only the port, fixed before the worker starts, and the atomic request
 * count.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 (a free port) for the client's tests. It serves one connection
// at a time from its own thread; each path is a behaviour (see respond()).
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace test {

class LoopbackServer {
public:
    static constexpr size_t kBigBody = 2 * 1024 * 1024;

    LoopbackServer() {
        // Close-on-exec keeps the socket from leaking into programs that the test process starts.
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 8) != 0)
            throw std::runtime_error("loopback server: cannot listen");
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (::pipe(stopPipe_) != 0) throw std::runtime_error("loopback server: no pipe");
        // Started last, because the thread uses the listening socket and the pipe at once.
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        // The byte is never read out, so the pipe stays readable and each later wait ends too,
        // whether the thread was accepting or in the middle of a request. The join has to come
        // before the closes, or the thread could poll descriptors that are already closed.
        char c = 1;
        (void)!::write(stopPipe_[1], &c, 1);
        thread_.join();
        ::close(listenFd_);
        ::close(stopPipe_[0]);
        ::close(stopPipe_[1]);
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int requests() const { return requests_; }

private:
    // Waits for `fd` to be readable; false when the server is being stopped.
    bool waitReadable(int fd) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        for (;;) {
            int n = ::poll(fds, 2, -1);
            // A signal can interrupt poll, so a failure is tried again and not taken as a stop.
            if (n < 0) continue;
            // Looked at first, so that stopping wins over a client that still has data to send.
            if (fds[1].revents) return false;
            // Any event counts, a hang-up as well; the recv that follows then reports the end of
            // the connection.
            if (fds[0].revents) return true;
        }
    }

    void serve() {
        while (waitReadable(listenFd_)) {
            int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            handle(client);
            ::close(client);
        }
    }

    void handle(int fd) {
        std::string request;
        size_t headEnd;
        // The blank line that ends the head may be split between two reads, so the search covers
        // all that has arrived and not just the latest piece.
        while ((headEnd = request.find("\r\n\r\n")) == std::string::npos) {
            if (!waitReadable(fd)) return;
            char buf[4096];
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        // Counted once the head is complete and before any reply, so a test can wait for a request
        // that is never answered.
        ++requests_;
        std::string head = request.substr(0, headEnd);
        // The last read of the head may have brought part of the body along; 4 skips the blank
        // line's "\r\n\r\n".
        std::string body = request.substr(headEnd + 4);
        size_t contentLength = 0;
        // 16 is the length of "Content-Length: ", and stoul stops at the line's end. Without the
        // header the length stays 0 and no body is awaited.
        if (auto p = head.find("Content-Length: "); p != std::string::npos)
            contentLength = std::stoul(head.substr(p + 16));
        while (body.size() < contentLength) {
            if (!waitReadable(fd)) return;
            char buf[4096];
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            body.append(buf, static_cast<size_t>(n));
        }
        // "GET /ok HTTP/1.1" loses its method here and its version on the next line, which leaves
        // "/ok".
        std::string path = head.substr(head.find(' ') + 1);
        path = path.substr(0, path.find(' '));
        respond(fd, path, head, body);
    }

    void send(int fd, const std::string& data) {
        size_t off = 0;
        while (off < data.size()) {
            // The kernel may take only part of the data, hence the offset. MSG_NOSIGNAL turns a
            // write to a closed connection into an error; the default signal would end the whole
            // test process.
            ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return;  // the client gave up, as it should for oversized answers
            off += static_cast<size_t>(n);
        }
    }

    // `extra` must be whole header lines, each ending in "\r\n", because the blank line that
    // closes the head follows it directly.
    void answer(int fd, const std::string& status, const std::string& body, const std::string& extra = "") {
        send(fd, "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                     "\r\nConnection: close\r\n" + extra + "\r\n" + body);
    }

    void respond(int fd, const std::string& path, const std::string& head, const std::string& body) {
        if (path == "/ok") {
            answer(fd, "200 OK", "hello from the loopback server");
        } else if (path == "/missing") {
            answer(fd, "404 Not Found", "no such page");
        } else if (path == "/redirect") {
            answer(fd, "302 Found", "", "Location: /ok\r\n");
        } else if (path == "/loop") {
            answer(fd, "302 Found", "", "Location: /loop\r\n");
        } else if (path == "/to-file") {
            answer(fd, "302 Found", "", "Location: file:///etc/passwd\r\n");
        } else if (path == "/not-http") {
            // Something else listening on the port: no status line at all.
            send(fd, "SSH-2.0-something else\r\n");
        } else if (path == "/big-declared") {
            answer(fd, "200 OK", std::string(kBigBody, 'x'));
        } else if (path == "/big-streamed") {
            // No length announced: only counting what arrives can stop it.
            send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(kBigBody, 'x'));
        } else if (path == "/echo") {
            std::string type;
            if (auto p = head.find("Content-Type: "); p != std::string::npos)
                type = head.substr(p + 14, head.find("\r\n", p) - p - 14);
            answer(fd, "200 OK", type + "|" + body);
        } else if (path == "/silent") {
            // Accepts and never answers; waits for the client to hang up.
            char buf[256];
            // Returning early would close the connection, and the client would see an ended reply
            // where the test needs silence.
            while (waitReadable(fd) && ::recv(fd, buf, sizeof buf, 0) > 0) {
            }
        } else {
            answer(fd, "500 Internal Server Error", "unknown test path");
        }
    }

    int listenFd_ = -1;
    int port_ = 0;
    int stopPipe_[2] = {-1, -1};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace test
